#pragma once

#include "composition/Types.h"

namespace composition {

// The banner colour a player would take a colour for, so that pasted text shows only colours the code carries:
//  - a colour whose strongest and weakest parts differ by less than kGreyDistance (black, white, the greys and
//    anything near black) becomes black;
//  - any other colour becomes the banner colour of its strongest part, red, green or blue, which is the nearest in
//    hue. Of two equally strong parts the later in the circle red, green, blue wins: yellow becomes green, cyan
//    blue and magenta red.
// The four banner colours come out as they go in, and so does the automatic colour, clWindowText.
TColor nearestBannerColour(TColor color);

// Out of 255: RGB(0,100,0), the game's green, is 100 apart, a mid grey 0 and RGB(60,0,0) 60.
inline constexpr int kGreyDistance = 64;

} // namespace composition
