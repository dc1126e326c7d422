/*
 * Pins down the palette's lines: how many there are, the code each begins and ends with, and their
 * lengths. Together the lines must list the codes from 255 down to 32 in falling order, skipping
 * only the eight in the absent set, with no CR or LF inside a line.
 */
#include "composition/Palette.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace composition {
namespace {

int code(char c) { return static_cast<unsigned char>(c); }

TEST(Palette, LinesStartEndAndCount)
{
    struct Expected
    {
        int first;
        int last;
        std::size_t count;
    };
    // Each count is its range less the absent codes in it. The third line runs 184 to 138, which
    // is 47 codes, seven of them absent, giving 40. The six counts sum to 216.
    const Expected expected[] = {{255, 217, 39}, {216, 185, 32}, {184, 138, 40},
                                 {137, 96, 41},  {95, 65, 31},   {64, 32, 33}};
    const std::vector<std::string> lines = paletteLines();
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        ASSERT_FALSE(lines[i].empty());
        EXPECT_EQ(code(lines[i].front()), expected[i].first);
        EXPECT_EQ(code(lines[i].back()), expected[i].last);
        EXPECT_EQ(lines[i].size(), expected[i].count);
    }
}

TEST(Palette, HoldsEveryCodeFromTheSpaceUpExceptTheAbsentOnesInFallingOrder)
{
    const std::set<int> absent = {129, 141, 142, 143, 144, 157, 158, 160};
    std::vector<int> all;
    for (const std::string &line : paletteLines()) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        for (const char c : line)
            all.push_back(code(c));
    }
    std::vector<int> expected;
    for (int c = 255; c >= 32; --c)
        if (!absent.contains(c))
            expected.push_back(c);
    // One comparison covers the total of 216, the strict fall, 127 being present and the eight gaps.
    EXPECT_EQ(all, expected);
    EXPECT_EQ(all.size(), 216u);
}

TEST(Palette, ThirdAndFourthLinesStepOverTheGaps)
{
    const std::vector<std::string> lines = paletteLines();
    ASSERT_EQ(lines.size(), 6u);
    // The first 22 codes of the third line, 184 down to 163, hold no absent code, so the tail
    // compared here is where the gaps fall. The fourth line's first ten codes run from 137 past
    // the absent 129 into 127.
    EXPECT_EQ(lines[2].substr(22), "\xA2\xA1\x9F\x9C\x9B\x9A\x99\x98\x97\x96\x95\x94\x93\x92\x91\x8C\x8B\x8A");
    EXPECT_EQ(lines[3].substr(0, 10), "\x89\x88\x87\x86\x85\x84\x83\x82\x80\x7F");
}

} // namespace
} // namespace composition
