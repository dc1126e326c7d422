/*
 * Checks that textChange reduces two formatted texts to the one stretch where they differ: a
 * start, a count removed from the old text and a count inserted from the new. Each case compares
 * the result with the expected numbers, then rebuilds the new text by erasing and inserting at
 * those positions. A change that gives the right text from the wrong numbers, or the right numbers
 * in the wrong places, fails one of the two checks.
 */
#include "composition/TextChange.h"

#include "tests/composition/CompositionTestSupport.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace composition {

// gtest finds PrintTo by argument-dependent lookup in TextChange's namespace, so a failed
// comparison prints the three fields rather than raw bytes.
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
        // When nothing differs, start is the full length: "Same" expects {3, 0, 0} for "abc".
        TextChange expected;
    } cases[] = {
        {"Same", banner({{"abc", kBlack}}), banner({{"abc", kBlack}}), {3, 0, 0}},
        {"FromEmpty", {}, banner({{"abc", kBlack}}), {0, 0, 3}},
        {"ToEmpty", banner({{"abc", kBlack}}), {}, {0, 3, 0}},
        {"AppendedAtTheEnd", banner({{"abc", kBlack}}), banner({{"abcd", kBlack}}), {3, 0, 1}},
        {"TypedInTheMiddle", banner({{"abcd", kBlack}}), banner({{"abXcd", kBlack}}), {2, 0, 1}},
        {"Replaced", banner({{"abcd", kBlack}}), banner({{"aXYd", kBlack}}), {1, 2, 2}},
        // The shared end may not overlap the shared start.
        {"RepeatedCharacter", banner({{"aa", kBlack}}), banner({{"aaa", kBlack}}), {2, 0, 1}},
        {"RepeatedCharacterRemoved", banner({{"aaa", kBlack}}), banner({{"a", kBlack}}), {1, 2, 0}},
        // A change of colour alone is a change.
        {"Recoloured", banner({{"ab", kBlack}, {"c", kBlack}}), banner({{"a", kBlack}, {"b", kRed}, {"c", kBlack}}), {1, 1, 1}},
        {"Restyled", banner({{"ab", kBlack}}), banner({{"a", kBlack}, {"b", kBlack, B}}), {1, 1, 1}},
    };
    for (const auto &c : cases) {
        const TextChange change = textChange(c.from, c.to);
        EXPECT_EQ(change, c.expected) << c.name;
        // Applying the change gives the new text.
        std::vector<FormattedChar> applied = c.from;
        // Removes the old stretch, then inserts the same start and count from the new text. For
        // "Replaced", "bc" goes at 1 and "XY" comes in, giving "aXYd".
        applied.erase(applied.begin() + long(change.start), applied.begin() + long(change.start + change.removed));
        applied.insert(applied.begin() + long(change.start), c.to.begin() + long(change.start),
                       c.to.begin() + long(change.start + change.inserted));
        EXPECT_EQ(applied, c.to) << c.name;
    }
}

} // namespace
} // namespace composition
