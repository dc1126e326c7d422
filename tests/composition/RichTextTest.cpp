/*
 * Drives RichTextBuilder through scripted steps and checks the characters and the truncation flag
 * it yields. Paragraph breaks and blank-line characters are held back and written only when a
 * later ordinary character arrives, and each such break takes that character's format. The
 * maxChars limit counts only what is written. Truncation is reported both by the builder and by
 * the RichText that take returns.
 */
#include "composition/RichText.h"

#include "tests/composition/CompositionTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace composition {
namespace {

using namespace testsupport;

// One step of a reader: a character ('c', a break inside a paragraph among them), a paragraph break ('P'), or a
// character of a blank line ('w').
struct Step
{
    char kind;
    FormattedChar c{};
};

TEST(RichTextBuilder, WritesBreaksAndBlankLinesOnlyBeforeMoreText)
{
    const FormattedChar a{'a', kRed, TFontStyles(B)}, b{'b', kBlue, TFontStyles(I)}, space{' ', kGreen, {}};
    const FormattedChar lineBreak{kLineBreak, kRed, TFontStyles(B)};
    struct Case
    {
        const char *what;
        std::vector<Step> steps;
        std::size_t maxChars;
        std::vector<FormattedChar> expected;
        bool truncated;
    };
    // In "more waits than ever fits", three breaks wait before b with room for only two
    // characters, so nothing is written and the text counts as truncated. In "no room, only
    // breaks", nothing ever has to be written, so the text is not truncated.
    const Case cases[] = {
        {"a paragraph break takes the next format",
         {{'c', a}, {'P'}, {'c', b}},
         10,
         {a, {kLineBreak, kBlue, TFontStyles(I)}, b},
         false},
        {"breaks at the end are dropped", {{'c', a}, {'P'}, {'P'}}, 10, {a}, false},
        {"a break inside a paragraph is a character", {{'c', a}, {'c', lineBreak}}, 10, {a, lineBreak}, false},
        {"a blank line keeps its own format",
         {{'c', a}, {'P'}, {'w', space}, {'P'}, {'c', b}},
         10,
         {a, {kLineBreak, kBlue, TFontStyles(I)}, space, {kLineBreak, kBlue, TFontStyles(I)}, b},
         false},
        {"a blank line at the end is dropped", {{'c', a}, {'P'}, {'w', space}}, 10, {a}, false},
        {"exactly full", {{'c', a}, {'c', b}}, 2, {a, b}, false},
        {"one too many", {{'c', a}, {'c', b}, {'c', a}}, 2, {a, b}, true},
        // The break would fit, the character after it would not: no break is left dangling at the end.
        {"what waits goes only with the next character", {{'c', a}, {'P'}, {'c', b}}, 2, {a}, true},
        {"more waits than ever fits", {{'P'}, {'P'}, {'P'}, {'c', b}}, 2, {}, true},
        {"nothing is taken once truncated", {{'c', a}, {'c', b}, {'c', a}, {'P'}, {'c', a}}, 1, {a}, true},
        {"no room", {{'c', a}}, 0, {}, true},
        {"no room, only breaks", {{'P'}, {'P'}}, 0, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichTextBuilder builder(c.maxChars);
        for (const Step &step : c.steps) {
            // Any kind other than 'P' or 'w' is an ordinary append, which also carries a line
            // break inside a paragraph.
            if (step.kind == 'P')
                builder.breakParagraph();
            else if (step.kind == 'w')
                builder.appendWaiting(step.c);
            else
                builder.append(step.c);
        }
        // The flag is read before take, so it is checked on the builder as well as on the result.
        EXPECT_EQ(builder.truncated(), c.truncated);
        const RichText text = builder.take();
        EXPECT_EQ(text.chars, c.expected);
        EXPECT_EQ(text.truncated, c.truncated);
    }
}

} // namespace
} // namespace composition
