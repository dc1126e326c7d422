#pragma once

// The one crossing between Qt's text and formats and the banner's bytes, colours and styles.

#include "composition/RichText.h"
#include "composition/Types.h"

#include <QChar>
#include <QColor>
#include <QString>
#include <QStringView>
#include <span>
#include <string_view>
#include <vector>

class QTextCharFormat;

namespace ui {

// Between the toolkit's character formats and a banner character's colour and styles.
// A format without a colour of its own reads as the automatic colour, clWindowText.
composition::TColor toTColor(const QTextCharFormat &format);
composition::TFontStyles toStyles(const QTextCharFormat &format);
QColor toQColor(composition::TColor color);
// clWindowText takes the format's own colour away; the styles are set all four.
void setColor(QTextCharFormat &format, composition::TColor color);
void setStyles(QTextCharFormat &format, composition::TFontStyles styles);

// The one crossing between the toolkit's Unicode text and the banner's Windows-1252 bytes, line breaks included:
// character by character, by the rules of composition/Cp1252.h and composition/PlainText.h. In a field's text a
// line break is the paragraph separator that ends a block.
QString toQString(std::string_view bytes); // each byte as it is, so CR LF stays two characters
QString toFieldText(std::span<const composition::FormattedChar> chars);
QString toFieldText(std::string_view bytes);                           // line breaks by the plain-text rule
QString toHtmlText(std::span<const composition::FormattedChar> chars); // escaped, a line break as <br>
// A character of a field's text as its banner byte: kLineBreak for any line break, '?' where the code page has none.
unsigned char fieldByte(QChar c);
// Text from outside (typed, pasted as plain text, a banner code) as banner characters in one format.
void appendPlainText(composition::RichTextBuilder &text, QStringView plain, composition::TColor color);
std::vector<composition::FormattedChar> plainTextChars(QStringView text, composition::TColor color);
// Text of a document Qt laid out from HTML, in one format: the line separator a <br> becomes is a line break, a CR
// that pre-wrap leaves in the text is none, everything else goes through composition::bannerByte().
void appendLaidOutText(std::vector<composition::FormattedChar> &chars, QStringView text, composition::TColor color,
                       composition::TFontStyles styles);

} // namespace ui
