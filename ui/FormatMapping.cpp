/*
 * Translates between Qt character formats and a banner character's colour and four styles, both
 * ways. The automatic colour clWindowText is the absence of a foreground: reading a format without
 * one yields it, and setting it clears the foreground, so a round trip keeps the field's default
 * colour.
 */
#include "ui/FormatMapping.h"

#include <QFont>
#include <QTextCharFormat>

namespace ui {

using composition::TColor;
using composition::TFontStyles;

TColor toTColor(const QTextCharFormat &format)
{
    // A NoBrush foreground counts as no colour of its own too.
    if (!format.hasProperty(QTextFormat::ForegroundBrush) || format.foreground().style() == Qt::NoBrush)
        return composition::clWindowText;
    const QColor c = format.foreground().color();
    // Only red, green and blue are kept; any alpha is dropped.
    return composition::rgb(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

TFontStyles toStyles(const QTextCharFormat &format)
{
    unsigned bits = 0;
    // Anything from DemiBold up reads as bold, so semibold text becomes bold; setStyles writes it
    // back at QFont's bold weight.
    if (format.fontWeight() >= QFont::DemiBold)
        bits |= composition::fsBold;
    if (format.fontItalic())
        bits |= composition::fsItalic;
    if (format.fontUnderline())
        bits |= composition::fsUnderline;
    if (format.fontStrikeOut())
        bits |= composition::fsStrikeOut;
    return TFontStyles(bits);
}

QColor toQColor(TColor color)
{
    return QColor(composition::redOf(color), composition::greenOf(color), composition::blueOf(color));
}

void setColor(QTextCharFormat &format, TColor color)
{
    if (color == composition::clWindowText)
        format.clearForeground();
    else
        format.setForeground(toQColor(color));
}

void setStyles(QFont &font, TFontStyles styles)
{
    font.setBold(styles.has(composition::fsBold));
    font.setItalic(styles.has(composition::fsItalic));
    font.setUnderline(styles.has(composition::fsUnderline));
    font.setStrikeOut(styles.has(composition::fsStrikeOut));
}

void setStyles(QTextCharFormat &format, TFontStyles styles)
{
    // Only the four styles are set on the font, so only they reach the format.
    QFont flags;
    setStyles(flags, styles);
    // FontPropertiesSpecifiedOnly merges just what was set on flags, all four styles on or off,
    // leaving the format's family, size and colour as they were.
    format.setFont(flags, QTextCharFormat::FontPropertiesSpecifiedOnly);
}

} // namespace ui
