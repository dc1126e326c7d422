#pragma once

// The artwork compiled into the program: the title picture and the application icon.

#include <QPixmap>

namespace ui {

// The title picture, a plain 24-bit bitmap compiled into the program uncompressed. Its rows are shown as they lie in
// the resource, which spares the start-up Qt's image reader: that took 2.1 million instructions more, about 2 % of
// the start-up's (bench/startup.sh). Anything but such a bitmap still goes through the reader.
QPixmap titlePicture();

// Gives every window of the program its icon, also compiled in. Call once, after the application object exists.
void setApplicationIcon();

} // namespace ui
