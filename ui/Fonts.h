#pragma once

#include <QFont>
#include <QString>

namespace ui {

// The window definitions name fonts by their Windows family; where those are missing the metric-compatible
// Liberation families stand in, registered once at start-up.
void registerFontSubstitutes();

// Heights are given in pixels at 96 dpi, as the window definitions state them.
QFont msSansSerif(int pixelHeight);
QFont timesNewRoman(int pixelHeight);

} // namespace ui
