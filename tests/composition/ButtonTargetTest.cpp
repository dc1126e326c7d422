/*
 * Checks which characters a button acts on: a non-empty selection clamped to the text, otherwise
 * the one character just before the insert position, otherwise nothing.
 */
#include "composition/ButtonTarget.h"

#include <climits>
#include <gtest/gtest.h>
#include <optional>

namespace composition {
namespace {

TEST(ButtonTarget, SelectionOrLastPickedCharacter)
{
    struct Case
    {
        const char *what;
        int insertPos;
        int selectionStart;
        int selectionLength;
        int textLength;
        std::optional<CharRange> target;
    };
    // insertPos counts from one, so 5 targets index 4 and 10 the last of ten; 0, negatives and
    // anything past textLength mean nothing usable is picked. The INT_MAX row expects start plus
    // length to be clamped to {5, 5} without overflowing.
    const Case cases[] = {
        {"selection wins over a valid insert position", 7, 2, 3, 10, CharRange{2, 3}},
        {"selection without any insert position", 0, 2, 3, 10, CharRange{2, 3}},
        {"selection running past the text is clamped", 3, 8, 5, 10, CharRange{8, 2}},
        {"selection starting before the text is clamped", 3, -2, 4, 10, CharRange{0, 2}},
        {"selection wholly past the text acts on nothing", 3, 12, 3, 10, std::nullopt},
        {"huge selection does not overflow", 0, 5, INT_MAX, 10, CharRange{5, 5}},
        {"no selection, nothing picked yet", 0, 4, 0, 10, std::nullopt},
        {"negative insert position", -1, 4, 0, 10, std::nullopt},
        {"last picked character", 5, 9, 0, 10, CharRange{4, 1}},
        {"first character", 1, 0, 0, 10, CharRange{0, 1}},
        {"last character of the text", 10, 0, 0, 10, CharRange{9, 1}},
        {"picked character since deleted", 11, 0, 0, 10, std::nullopt},
        {"text emptied after picking", 1, 0, 0, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<CharRange> target =
            buttonTarget(c.insertPos, c.selectionStart, c.selectionLength, c.textLength);
        // Presence is compared first, so the start and length checks run only when both sides hold
        // a range.
        ASSERT_EQ(target.has_value(), c.target.has_value());
        if (target) {
            EXPECT_EQ(target->start, c.target->start);
            EXPECT_EQ(target->length, c.target->length);
        }
    }
}

} // namespace
} // namespace composition
