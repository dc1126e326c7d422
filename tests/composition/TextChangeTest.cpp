#include "composition/TextChange.h"

#include "tests/composition/CompositionTestSupport.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace composition {

static void PrintTo(const TextChange &c, std::ostream *os)
{
    *os << "{start " << c.start << ", removed " << c.removed << ", inserted " << c.inserted << "}";
}

namespace {

using namespace testsupport;

TEST(TextChange, FindsTheOneStretchThatDiffers)
{
    const struct
    {
        const char *name;
        std::vector<FormattedChar> from;
        std::vector<FormattedChar> to;
        TextChange expected;
    } cases[] = {
        {"Same", banner({{"abc"}}), banner({{"abc"}}), {3, 0, 0}},
        {"FromEmpty", {}, banner({{"abc"}}), {0, 0, 3}},
        {"ToEmpty", banner({{"abc"}}), {}, {0, 3, 0}},
        {"AppendedAtTheEnd", banner({{"abc"}}), banner({{"abcd"}}), {3, 0, 1}},
        {"TypedInTheMiddle", banner({{"abcd"}}), banner({{"abXcd"}}), {2, 0, 1}},
        {"Replaced", banner({{"abcd"}}), banner({{"aXYd"}}), {1, 2, 2}},
        // The shared end may not overlap the shared start.
        {"RepeatedCharacter", banner({{"aa"}}), banner({{"aaa"}}), {2, 0, 1}},
        {"RepeatedCharacterRemoved", banner({{"aaa"}}), banner({{"a"}}), {1, 2, 0}},
        // A change of colour alone is a change.
        {"Recoloured", banner({{"ab"}, {"c"}}), banner({{"a"}, {"b", kRed}, {"c"}}), {1, 1, 1}},
        {"Restyled", banner({{"ab"}}), banner({{"a"}, {"b", kBlack, B}}), {1, 1, 1}},
    };
    for (const auto &c : cases) {
        const TextChange change = textChange(c.from, c.to);
        EXPECT_EQ(change, c.expected) << c.name;
        // Applying the change gives the new text.
        std::vector<FormattedChar> applied = c.from;
        applied.erase(applied.begin() + long(change.start), applied.begin() + long(change.start + change.removed));
        applied.insert(applied.begin() + long(change.start), c.to.begin() + long(change.start),
                       c.to.begin() + long(change.start + change.inserted));
        EXPECT_EQ(applied, c.to) << c.name;
    }
}

} // namespace
} // namespace composition
