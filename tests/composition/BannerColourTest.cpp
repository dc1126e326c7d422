#include "composition/BannerColour.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace composition {
namespace {

TEST(BannerColour, EachColourBecomesTheOneAPlayerWouldTakeItFor)
{
    struct Case
    {
        const char *what;
        TColor color;
        TColor banner;
    };
    const Case cases[] = {
        // What a banner copied from the game holds pastes back exactly.
        {"black", kBlack, kBlack},
        {"the game's red", kRed, kRed},
        {"the game's green", kGreen, kGreen},
        {"the game's blue", kBlue, kBlue},
        {"automatic colour", clWindowText, clWindowText},
        // Word processors' and web pages' colours.
        {"pure red", rgb(255, 0, 0), kRed},
        {"HTML green", rgb(0, 128, 0), kGreen},
        {"pure green", rgb(0, 255, 0), kGreen},
        {"navy", rgb(0, 0, 128), kBlue},
        {"maroon a shade off the game's red", rgb(128, 0, 1), kRed},
        {"orange", rgb(255, 165, 0), kRed},
        {"dark red of an office palette", rgb(201, 33, 30), kRed},
        {"brown", rgb(165, 42, 42), kRed},
        {"sky blue", rgb(135, 206, 235), kBlue},
        {"pale pink", rgb(255, 192, 203), kBlack},
        {"light pink, just coloured enough", rgb(255, 191, 191), kRed},
        // Greys and near-black.
        {"white", rgb(255, 255, 255), kBlack},
        {"mid grey", rgb(128, 128, 128), kBlack},
        {"dark grey", rgb(64, 64, 64), kBlack},
        {"warm grey", rgb(150, 120, 100), kBlack},
        {"near-black red", rgb(63, 0, 0), kBlack},
        {"dark red, just coloured enough", rgb(64, 0, 0), kRed},
        {"near-black blue", rgb(0, 0, 40), kBlack},
        {"the preview's own background", rgb(196, 160, 116), kRed},
        // Two equally strong parts: the later in red, green, blue, red.
        {"yellow", rgb(255, 255, 0), kGreen},
        {"olive", rgb(128, 128, 0), kGreen},
        {"cyan", rgb(0, 255, 255), kBlue},
        {"teal", rgb(0, 128, 128), kBlue},
        {"magenta", rgb(255, 0, 255), kRed},
        {"purple", rgb(128, 0, 128), kRed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nearestBannerColour(c.color), c.banner);
    }
}

// Every RGB value, sampled on a grid that includes both ends of each channel: the result is always one of the
// four banner colours, and a colour already a banner colour stays.
TEST(BannerColour, EveryColourComesOutAsABannerColour)
{
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                const TColor banner = nearestBannerColour(rgb(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)));
                char where[32];
                std::snprintf(where, sizeof where, "RGB(%d,%d,%d)", r, g, b);
                SCOPED_TRACE(where);
                ASSERT_TRUE(banner == kBlack || banner == kRed || banner == kGreen || banner == kBlue);
                EXPECT_EQ(nearestBannerColour(banner), banner);
            }
}

} // namespace
} // namespace composition
