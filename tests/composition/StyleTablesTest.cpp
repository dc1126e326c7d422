#include "composition/StyleTables.h"

#include "tests/composition/CompositionTestSupport.h"

#include <gtest/gtest.h>

namespace composition {
namespace {

using namespace testsupport;

TEST(StyleTables, EveryInputForEveryButton)
{
    struct Row
    {
        unsigned current;
        unsigned bold;      // FETT
        unsigned italic;    // KURSIV
        unsigned underline; // UNTERSTR.
    };
    // Written out by hand for all 16 sets: the buttons are not toggles, and a set with strike-out matches
    // only the fallback even when the rest of it would match a row.
    const Row rows[] = {
        {0, B, I, U},         {B, B, B | I, B | U},     {I, B | I, I, I | U},     {B | I, B, I, B | I | U},
        {U, B | U, I | U, U}, {B | U, B, B | I | U, U}, {I | U, B | I | U, I, U}, {B | I | U, B, I, U},
        {S, B, I, U},         {S | B, B, I, U},         {S | I, B, I, U},         {S | B | I, B, I, U},
        {S | U, B, I, U},     {S | B | U, B, I, U},     {S | I | U, B, I, U},     {S | B | I | U, B, I, U},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("current set " + std::to_string(row.current));
        const TFontStyles current(row.current);
        EXPECT_EQ(applyBold(current).bits, row.bold);
        EXPECT_EQ(applyItalic(current).bits, row.italic);
        EXPECT_EQ(applyUnderline(current).bits, row.underline);
    }
}

} // namespace
} // namespace composition
