#pragma once

// The window's fonts: the Windows families the window definitions name, or their installed stand-ins.

#include <QFont>
#include <QString>

namespace ui {

// The window definitions name fonts by their Windows family; where those are missing the metric-compatible
// Liberation families stand in. The substitutes serve any font that names the Windows family itself.
void registerFontSubstitutes();

// The window's fonts, in the Windows family or its installed stand-in. Heights are given in pixels at 96 dpi, as
// the window definitions state them.
QFont msSansSerif(int pixelHeight);
QFont timesNewRoman(int pixelHeight);

} // namespace ui
