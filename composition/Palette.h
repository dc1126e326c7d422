#pragma once

#include <string>
#include <vector>

namespace composition {

// The six lines of the character palette, each a string of Windows-1252 bytes in falling order of their codes,
// from 255 down to the space. Left out are the five bytes Windows-1252 leaves undefined, Ž, ž and the no-break
// space: 129, 141, 142, 143, 144, 157, 158 and 160.
std::vector<std::string> paletteLines();

} // namespace composition
