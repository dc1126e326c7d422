/*
 * Converts between Qt character formats and text and the banner's colour, style flags and
 * Windows-1252 bytes. A format without a foreground of its own stands for clWindowText, and
 * setColor clears the foreground for it, so the automatic colour survives a round trip.
 */
#include "ui/CharFormat.h"

#include "composition/Cp1252.h"
#include "composition/PlainText.h"

#include <QFont>
#include <QList>
#include <QTextCharFormat>
#include <string>

namespace ui {

using composition::TColor;
using composition::TFontStyles;

TColor toTColor(const QTextCharFormat &format)
{
    if (!format.hasProperty(QTextFormat::ForegroundBrush) || format.foreground().style() == Qt::NoBrush)
        return composition::clWindowText;
    const QColor c = format.foreground().color();
    // Alpha is dropped; only the three channels reach the banner colour.
    return composition::rgb(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

TFontStyles toStyles(const QTextCharFormat &format)
{
    unsigned bits = 0;
    // Any weight from DemiBold up reads as bold, while setStyles writes only Bold or Normal.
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

void setStyles(QTextCharFormat &format, TFontStyles styles)
{
    format.setFontWeight(styles.has(composition::fsBold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(styles.has(composition::fsItalic));
    format.setFontUnderline(styles.has(composition::fsUnderline));
    format.setFontStrikeOut(styles.has(composition::fsStrikeOut));
}

QChar toQChar(unsigned char byte) { return QChar(composition::toUnicode(byte)); }

QString toQString(std::string_view bytes)
{
    QString text;
    // Each byte becomes exactly one character, so the reserve is exact.
    text.reserve(qsizetype(bytes.size()));
    for (const char byte : bytes)
        text += toQChar(static_cast<unsigned char>(byte));
    return text;
}

std::vector<composition::FormattedChar> plainTextChars(QStringView text, TColor color, std::size_t maxChars)
{
    // toUcs4 joins surrogate pairs, so a character outside the BMP is passed on as one code point.
    const QList<uint> ucs4 = text.toUcs4();
    return composition::plainTextChars(std::u32string(ucs4.begin(), ucs4.end()), color, maxChars);
}

} // namespace ui
