#pragma once

// Between the toolkit's fonts and character formats and a banner character's colour and styles.

#include "composition/Types.h"

#include <QColor>

class QFont;
class QTextCharFormat;

namespace ui {

// A format without a colour of its own reads as the automatic colour, clWindowText.
composition::TColor toTColor(const QTextCharFormat &format);
composition::TFontStyles toStyles(const QTextCharFormat &format);
QColor toQColor(composition::TColor color);
// clWindowText takes the format's own colour away.
void setColor(QTextCharFormat &format, composition::TColor color);
// The styles are set all four, each on or off.
void setStyles(QFont &font, composition::TFontStyles styles);
void setStyles(QTextCharFormat &format, composition::TFontStyles styles);

} // namespace ui
