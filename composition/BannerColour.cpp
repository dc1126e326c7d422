#include "composition/BannerColour.h"

#include <algorithm>

namespace composition {

TColor nearestBannerColour(TColor color)
{
    if (color == clWindowText || color == kBlack || color == kRed || color == kGreen || color == kBlue)
        return color;
    // Any other value with the high bit set would be a system colour; the paste readers never produce one.
    const int r = redOf(color), g = greenOf(color), b = blueOf(color);
    if (std::max({r, g, b}) - std::min({r, g, b}) < kGreyDistance)
        return kBlack;
    if (r > g && r >= b)
        return kRed;
    if (g >= r && g > b)
        return kGreen;
    return kBlue;
}

} // namespace composition
