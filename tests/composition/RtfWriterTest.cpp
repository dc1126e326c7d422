#include "composition/rtf/RtfWriter.h"

#include "composition/Cp1252.h"
#include "composition/PlainText.h"
#include "composition/rtf/RtfReader.h"
#include "tests/composition/CompositionTestSupport.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace composition {
namespace {

using namespace testsupport;

using Chars = std::vector<FormattedChar>;

// Runs of equal formatting with every byte in hex, so that a failure shows which byte or attribute got lost.
std::string describe(const Chars &chars)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < chars.size();) {
        const FormattedChar &first = chars[i];
        describeFormat(out, first);
        out << ']';
        for (; i < chars.size() && chars[i].color == first.color && chars[i].styles == first.styles; ++i) {
            const unsigned char c = chars[i].ch;
            if (c > 0x20 && c < 0x7F)
                out << c;
            else
                out << "<" << std::hex << int(c) << std::dec << ">";
        }
    }
    return out.str();
}

void expectRoundTrip(const Chars &chars)
{
    const std::string rtf = writeRtf(chars);
    // What the clipboard offers as RTF is only taken as RTF when it starts like RTF.
    EXPECT_TRUE(looksLikeRtf(rtf)) << rtf;
    const RichText back = readRtf(rtf, chars.size() + 1);
    EXPECT_EQ(describe(back.chars), describe(chars)) << rtf;
    EXPECT_FALSE(back.truncated);
}

TEST(RtfWriter, RoundTripsTrickyText)
{
    const TColor red = kRed, green = kGreen, blue = kBlue, black = kBlack;
    struct Case
    {
        const char *name;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"only a line break", {{"\n", black}}},
        {"line break at the very end", {{"ab\n", red}}},
        {"several line breaks at the end", {{"a\n\n\n", kAuto}}},
        {"line break first", {{"\nz", blue, B}}},
        {"space first", {{" a", kAuto}}},
        {"spaces after a line break and a tab", {{"a\n  b\t c", kAuto}}},
        {"tab at the end", {{"a\t", green}}},
        {"escapes", {{"\\{}\\\\}{", kAuto}}},
        {"backslash before a letter", {{"\\b\\par\\u65", kAuto}}},
        {"letter and digit right after a format switch", {{"a", red, B}, {"b", kAuto}, {"1", red}, {"2", kAuto, S}, {"3", kAuto}}},
        {"Windows-1252 above ASCII", {{"ÄÖÜßäöü€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ", black}}},
        {"Latin-1 edges", {{"\u00A0¡ÿþ", kAuto, I}}},
        {"fallback byte followed by a question mark", {{"ä?€?", kAuto}}},
        {"each style alone and off again",
         {{"a", kAuto, B}, {"b", kAuto}, {"c", kAuto, I}, {"d", kAuto}, {"e", kAuto, U}, {"f", kAuto}, {"g", kAuto, S}, {"h", kAuto}}},
        {"all styles at once, then one by one off",
         {{"a", red, B | I | U | S}, {"b", red, I | U | S}, {"c", red, U | S}, {"d", red, S}, {"e", red}}},
        {"automatic and explicit black stay apart", {{"a", kAuto}, {"b", black}, {"c", kAuto}, {"d", black}}},
        {"colour back to automatic", {{"a", red}, {"b", kAuto}, {"c", green}, {"d", kAuto, B}}},
        {"look-alikes of the banner colours",
         {{"a", rgb(255, 0, 0)}, {"b", red}, {"c", rgb(0, 128, 0)}, {"d", green}, {"e", rgb(0, 0, 254)}, {"f", blue}}},
        {"white and near black", {{"a", rgb(255, 255, 255)}, {"b", rgb(0, 0, 1)}, {"c", black}}},
        {"formats on line breaks", {{"a", red, B}, {"\n", green, U}, {"\n", kAuto}, {"b", blue, I}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRoundTrip(fromUtf8(c.runs));
    }
}

TEST(RtfWriter, RoundTripsManyColours)
{
    // Far more colours than any palette, so that colour-table indices run into three digits.
    Chars chars;
    for (unsigned i = 0; i < 300; ++i)
        chars.push_back({static_cast<unsigned char>('a' + i % 26), rgb(i % 256, (i * 7) % 256, i / 2), {}});
    expectRoundTrip(chars);
}

TEST(RtfWriter, RoundTripsEveryByte)
{
    // Each byte a banner can hold, alone between letters and once with a format change right before it.
    for (unsigned byte = 0x20; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const unsigned char c = static_cast<unsigned char>(byte);
        if (!testsupport::isBannerByte(c))
            continue;
        expectRoundTrip(
            {{'a', kAuto, {}}, {c, kAuto, {}}, {'b', kAuto, {}}, {c, kRed, TFontStyles(B)}, {c, kAuto, {}}});
    }
}

// Random text in random formats from a fixed seed: the banner bytes of 0x20..0xFF, tabs, line breaks anywhere (the last
// character included), the characters RTF must escape, every style set and colours from the banner's, their
// look-alikes, automatic and arbitrary RGB.
TEST(RtfWriter, RoundTripsRandomText)
{
    std::mt19937 random(20240611);
    auto pick = [&random](unsigned n) { return unsigned(std::uniform_int_distribution<unsigned>(0, n - 1)(random)); };
    const TColor colours[] = {kAuto, kBlack, kRed, kGreen, kBlue, rgb(255, 0, 0), rgb(0, 128, 0), rgb(1, 2, 3)};
    const unsigned char special[] = {'\t', kLineBreak, '\\', '{', '}', ' ', '?', '0'};

    for (int round = 0; round < 2000; ++round) {
        const std::size_t length = pick(60);
        Chars chars;
        TColor color = kAuto;
        TFontStyles styles;
        for (std::size_t i = 0; i < length; ++i) {
            if (pick(4) == 0) {
                color = pick(5) == 0 ? rgb(std::uint8_t(pick(256)), std::uint8_t(pick(256)), std::uint8_t(pick(256)))
                                     : colours[pick(std::size(colours))];
                styles = TFontStyles(pick(16));
            }
            const unsigned char c = pick(3) == 0 ? special[pick(std::size(special))]
                                                 : static_cast<unsigned char>(0x20 + pick(0x100 - 0x20));
            if (testsupport::isBannerByte(c))
                chars.push_back({c, color, styles});
        }
        if (!chars.empty() && pick(4) == 0)
            chars.back().ch = kLineBreak;
        SCOPED_TRACE("round " + std::to_string(round));
        expectRoundTrip(chars);
        if (testing::Test::HasFailure())
            break;
    }
}

} // namespace
} // namespace composition
