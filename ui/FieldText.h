#pragma once

// The one crossing between the toolkit's Unicode text and the banner's Windows-1252 bytes, line breaks included:
// character by character, by the rules of composition/Cp1252.h and composition/PlainText.h. In a field's text a
// line break is the paragraph separator that ends a block.

#include "composition/RichText.h"
#include "composition/Types.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <span>
#include <string_view>
#include <vector>

namespace ui {

// The toolkit's text as the UTF-16 the readers in composition/ take, without a copy.
std::u16string_view utf16View(QStringView text);
QString toQString(std::string_view bytes); // each byte as it is, so CR LF stays two characters
QString toFieldText(std::span<const composition::FormattedChar> chars);
QString toFieldText(std::string_view bytes);                           // line breaks by the plain-text rule
// A character of a field's text as its banner byte: kLineBreak for any line break, '?' where the code page has none.
unsigned char fieldByte(QChar c);
// Text from outside (typed, pasted as plain text, a banner code) as banner characters in one format.
void appendPlainText(composition::RichTextBuilder &text, QStringView plain, composition::TColor color);
std::vector<composition::FormattedChar> plainTextChars(QStringView text, composition::TColor color);

} // namespace ui
