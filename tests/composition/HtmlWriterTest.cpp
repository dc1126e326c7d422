/*
 * Checks the HTML writer two ways: against one exact expected document, and through the HTML
 * reader. For the second, whatever writeHtml produces from banner characters must read back
 * through readHtml, after conversion to UTF-16, as the same characters with the same formats.
 */
#include "composition/html/HtmlWriter.h"

#include "composition/html/HtmlReader.h"
#include "tests/composition/CompositionTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace composition {
namespace {

using namespace testsupport;

TEST(HtmlWriter, WritesEveryStyleOfARunAndEscapesTheText)
{
    // Three runs cover an explicit colour, the automatic colour, an RGB colour and every style
    // bit, with markup characters and a line break in the text.
    const auto chars = banner({{"a<&", kRed, B}, {"\"\n>", kAuto, U | S}, {"\xE4", rgb(0x12, 0xAB, 0xEF), I}});
    // Every span names all three style properties even when they are off, while the automatic
    // colour gets no colour property at all. The line break becomes <br>, and the single high byte
    // comes out as a two-byte UTF-8 sequence.
    EXPECT_EQ(writeHtml(chars),
              "<html><body><p style=\"white-space:pre-wrap\">"
              "<span style=\"color:#800000;font-weight:bold;font-style:normal;text-decoration:none\">a&lt;&amp;</span>"
              "<span style=\"font-weight:normal;font-style:normal;text-decoration:underline line-through\">"
              "&quot;<br>&gt;</span>"
              "<span style=\"color:#12abef;font-weight:normal;font-style:italic;text-decoration:none\">\xC3\xA4</span>"
              "</p></body></html>");
}

TEST(HtmlWriter, ReadsBackAsItWasWritten)
{
    const struct
    {
        const char *name;
        std::vector<FormattedChar> chars;
    } cases[] = {
        {"styles and colours", banner({{"Rot", kRed, B | I}, {" und ", kAuto}, {"gr\xFCn", kGreen, U | S}})},
        {"spaces, tabs and line breaks", banner({{"  a\t\tb  \n\n c ", kBlue}})},
        {"markup characters", banner({{"<b>&amp;\"'</b>", kBlack, S}})},
        {"the code page's upper half", banner({{"\x80\x8A\x9F\xA0\xAD\xFF", kAuto, U}})},
    };
    for (const auto &c : cases) {
        const HtmlText read = readHtml(utf16(writeHtml(c.chars)));
        EXPECT_EQ(describe(read.text.chars), describe(c.chars)) << c.name;
    }
}

} // namespace
} // namespace composition
