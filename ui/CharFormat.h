#pragma once

#include "composition/Types.h"

#include <QChar>
#include <QColor>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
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

// The one crossing between the toolkit's Unicode text and the banner's Windows-1252 bytes: character by character,
// by the rules of composition/Cp1252.h and composition/PlainText.h.
QChar toQChar(unsigned char byte);
QString toQString(std::string_view bytes);
// Text from outside (typed, pasted as plain text, a banner code) as banner characters in one format.
std::vector<composition::FormattedChar> plainTextChars(QStringView text, composition::TColor color,
                                                       std::size_t maxChars = SIZE_MAX);

} // namespace ui
