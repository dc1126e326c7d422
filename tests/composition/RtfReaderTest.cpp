/*
 * Tests the RTF reader in four ways: on files saved by two word processors; on hand-written RTF
 * covering formatting, colour tables, Unicode escapes, destinations and paragraph marks; on
 * malformed and oversized input; and on the character limit. Expected text is written as UTF-8
 * runs, converted by fromUtf8 and compared through describe, so a mismatch shows text and format
 * together. The bad-input cases also check that output stays within kMaxPreviewChars, holds no NUL
 * or CR, and sets only the four low style bits.
 */
#include "composition/rtf/RtfReader.h"

#include "composition/Cp1252.h"
#include "tests/composition/CompositionTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace composition {
namespace {

using namespace std::string_literals;

using namespace testsupport;

std::string readFixture(const std::string &name)
{
    // The file is opened in binary so its bytes, line endings included, reach the reader
    // unchanged. A missing file fails the test through EXPECT_TRUE and yields an empty string.
    std::ifstream in(std::string(SKRIVOLANT_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files written by LibreOffice and AbiWord. LibreOffice's colour table starts with an automatic entry and holds the
// HTML palette; AbiWord's has an explicit black at index 0 and drops black to "no colour" on import.
TEST(RtfReader, ReadsFilesOfRealWriters)
{
    const TColor red = rgb(128, 0, 0), green = rgb(0, 100, 0), blue = rgb(0, 0, 255), black = rgb(0, 0, 0);
    struct Case
    {
        const char *file;
        std::vector<TextRun> runs;
    };
    // Where both writers saved the same document, the expected runs differ in whether black stays
    // explicit or becomes kAuto, and in the spacing of the image-and-table file.
    const Case cases[] = {
        {"a-red-then-black.lo.rtf", {{"A", red}, {"BC", black}}},
        {"a-red-then-black.abiword.rtf", {{"A", red}, {"BC", kAuto}}},
        {"b-bold-then-regular.lo.rtf", {{"ab", black, B}, {"c", black}}},
        {"e-hallo-umlauts.lo.rtf", {{"H", green, I}, {"a", blue, U}, {"llo ÄÖÜß€", black}}},
        {"e-hallo-umlauts.abiword.rtf", {{"H", green, I}, {"a", blue, U}, {"llo ÄÖÜß€", kAuto}}},
        {"g-image-and-table.lo.rtf", {{"one  two", black}, {"\ncell", red}}},
        {"g-image-and-table.abiword.rtf", {{"one two\ncell", kAuto}}},
        {"h-outside-cp1252.lo.rtf", {{"Z??Z", black}}},
        {"h-outside-cp1252.abiword.rtf", {{"Z??Z", kAuto}}},
        {"l-heading-bold-off.lo.rtf", {{"A", blue, B}, {"b", kAuto}}},
        {"l-heading-bold-off.abiword.rtf", {{"A", blue, B}, {"b", kAuto}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string rtf = readFixture(c.file);
        // ASSERT stops this case instead of comparing the output of a file that is not recognised
        // as RTF.
        ASSERT_TRUE(looksLikeRtf(rtf));
        const RichText result = readRtf(rtf);
        EXPECT_EQ(describe(result.chars), describe(fromUtf8(c.runs)));
        EXPECT_FALSE(result.truncated);
    }
}

TEST(RtfReader, ReadsFormattingAndText)
{
    const TColor red = rgb(128, 0, 0), blue = rgb(0, 0, 255);
    // The empty first entry is the automatic one, so \cf1 selects the red at index 1 and \cf0
    // stays automatic.
    const std::string redTable = R"({\colortbl;\red128\green0\blue0;})";
    struct Case
    {
        const char *name;
        std::string rtf;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"groups restore formatting",
         R"({\rtf1 a{\b b{\i c}d}e})",
         {{"a", kAuto}, {"b", kAuto, B}, {"c", kAuto, B | I}, {"d", kAuto, B}, {"e", kAuto}}},
        {"plain resets colour and styles",
         R"({\rtf1)" + redTable + R"(\cf1\b\i\ul\strike a\plain b})",
         {{"a", red, B | I | U | S}, {"b", kAuto}}},
        {"pard keeps character formatting", R"({\rtf1\b a\pard b})", {{"ab", kAuto, B}}},
        {"cf out of range or automatic",
         R"({\rtf1)" + redTable + R"(\cf1 a\cf2 b\cf1 c\cf0 d\cf-1 e})",
         {{"a", red}, {"b", kAuto}, {"c", red}, {"de", kAuto}}},
        {"table without automatic entry, clamped",
         R"({\rtf1{\colortbl\red0\green0\blue0;\red300\green-5\blue0;\blue255;}\cf0 a\cf1 b\cf2 c})",
         {{"a", rgb(0, 0, 0)}, {"b", rgb(255, 0, 0)}, {"c", blue}}},
        // Some writers end the table's last entry with the group's brace alone.
        {"last colour entry closed by the brace",
         R"({\rtf1{\colortbl;\red128\green0\blue0;\red0\green0\blue255}\cf1 a\cf2 b\cf3 c})",
         {{"a", red}, {"b", blue}, {"c", kAuto}}},
        {"toggle parameters",
         R"({\rtf1\b1 a\b0 b\i2 c\i0 d\strike e\strike0\striked1 f\striked0 g})",
         {{"a", kAuto, B}, {"b", kAuto}, {"c", kAuto, I}, {"d", kAuto}, {"e", kAuto, S}, {"f", kAuto, S}, {"g", kAuto}}},
        {"underline kinds, ulc is a colour",
         R"({\rtf1\ulc0 a\ul b\ulnone c\uldb d\ul0 e\ulw f\ulc1 g\plain h})",
         {{"a", kAuto}, {"b", kAuto, U}, {"c", kAuto}, {"d", kAuto, U}, {"e", kAuto}, {"fg", kAuto, U}, {"h", kAuto}}},
        {"associated-font words are not b and i", R"({\rtf1\ab\ai\afs48 a})", {{"a", kAuto}}},
        {"style references are not applied", R"({\rtf1{\stylesheet{\s1\b\cf1 Heading;}}\s1 a})", {{"a", kAuto}}},
        {"hex bytes", R"({\rtf1\ansi a\'e4\'80\'C4})", {{"aä€Ä", kAuto}}},
        {"raw 8-bit bytes", "{\\rtf1 \xe4\x80}", {{"ä€", kAuto}}},
        {"uc1 default skips one fallback", R"({\rtf1 \u228\'e4x\u8364?y})", {{"äx€y", kAuto}}},
        {"uc0 has no fallback", R"({\rtf1\uc0\u228 x\u322 y})", {{"äx?y", kAuto}}},
        // Decomposed text composes with the letter before it: "u" and a combining diaeresis are "ü".
        {"decomposed letters compose", R"({\rtf1 Mu\u776?ller \u65\'41\u778?\u8491?})", {{"Müller ÅÅ", kAuto}}},
        {"a mark composes only with a letter right before it", R"({\rtf1 u\par\u776?})", {{"u\n?", kAuto}}},
        {"uc2 skips hex bytes and control words", R"({\rtf1\uc2\u228\'3f\'3fx\u228\'3f\tab y})", {{"äxäy", kAuto}}},
        {"a brace ends the fallback", R"({\rtf1\uc2\u228{\b x}})", {{"ä", kAuto}, {"x", kAuto, B}}},
        {"uc belongs to the group", R"({\rtf1{\uc0}\u228?x})", {{"äx", kAuto}}},
        {"negative u counts from 65536", R"({\rtf1 a\u-4064?b\u-1?c})", {{"a?b?c", kAuto}}},
        {"surrogate pair is one character", R"({\rtf1 a\u-10179?\u-8704?b})", {{"a?b", kAuto}}},
        {"lone surrogates", R"({\rtf1 a\u-10179?b\u-8704?c\u-10179?\u-10179?d})", {{"a?b?c??d", kAuto}}},
        {"escaped symbols", R"({\rtf1 \\\{\}\~\-\_})", {{"\\{}\u00a0-", kAuto}}},
        {"typographic symbols", R"({\rtf1\lquote a\rquote\emdash\endash\bullet})", {{"‘a’—–•", kAuto}}},
        {"line and tab", R"({\rtf1 a\line b\tab c})", {{"a\nb\tc", kAuto}}},
        {"one space delimits a control word", R"({\rtf1\b  a})", {{" a", kAuto, B}}},
        {"CR and LF are no text", "{\\rtf1 a\r\nb\n\rc}", {{"abc", kAuto}}},
        {"empty paragraphs at the end", R"({\rtf1 a\par\par b\par\par\par})", {{"a\n\nb", kAuto}}},
        {"empty paragraph at the start", R"({\rtf1\par a\par})", {{"\na", kAuto}}},
        {"backslash newline is a paragraph", "{\\rtf1 a\\\nb}", {{"a\nb", kAuto}}},
        {"section and page end paragraphs", R"({\rtf1 a\sect b\page c})", {{"a\nb\nc", kAuto}}},
        {"table cells are paragraphs", R"({\rtf1 a\cell b\cell\row\pard c\par})", {{"a\nb\nc", kAuto}}},
        {"a break takes the next formatting", R"({\rtf1{\b a\par}\i b})", {{"a", kAuto, B}, {"\nb", kAuto, I}}},
        {"ansicpg1251 makes upper bytes unknown", "{\\rtf1\\ansi\\ansicpg1251 a\\'e4\xe4\\'41\\u228?b}", {{"a??Aäb", kAuto}}},
        {"mac charset", R"({\rtf1\mac a\'8a})", {{"a?", kAuto}}},
        {"ansicpg1252 declared", R"({\rtf1\ansi\ansicpg1252 \'e4})", {{"ä", kAuto}}},
        {"nonshppict skipped", R"({\rtf1 a{\nonshppict fallback{\pict\wmetafile8 0102}}b})", {{"ab", kAuto}}},
        {"starred destination skipped", R"({\rtf1 a{\*\unknown text{\b more}\par}b})", {{"ab", kAuto}}},
        {"named destinations skipped",
         R"({\rtf1{\fonttbl{\f0 Arial;}}{\info{\title t}}{\header h}{\footnote f}{\pntext 1.}{\listtext 2.}a})",
         {{"a", kAuto}}},
        {"field result kept, instruction skipped",
         R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}{\field{\fldinst PAGE}{\fldrslt 1}}})",
         {{"link1", kAuto}}},
        {"hidden text", R"({\rtf1 a{\v hidden}b\v c\plain d})", {{"abd", kAuto}}},
        {"bin skips raw bytes", R"({\rtf1 a\bin4 {}\xb})", {{"ab", kAuto}}},
    };
    // None of these cases is expected to be cut off, so truncated must stay false.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RichText result = readRtf(c.rtf);
        EXPECT_EQ(describe(result.chars), describe(fromUtf8(c.runs)));
        EXPECT_FALSE(result.truncated);
    }
}

TEST(RtfReader, SurvivesBadInput)
{
    // Builds the large inputs below by concatenation; reserving first means the repeated appends
    // never reallocate.
    const auto repeat = [](std::string_view part, std::size_t count) {
        std::string s;
        s.reserve(part.size() * count);
        for (std::size_t i = 0; i < count; ++i)
            s += part;
        return s;
    };
    struct Case
    {
        const char *name;
        std::string rtf;
        std::optional<std::string> text; // UTF-8; only soundness is checked without it
        bool truncated = false;
    };
    // The million open or balanced groups test nesting depth, the million colour entries test
    // table size, and the ten megabytes of text hit the character cap, the only case expecting
    // truncated. Text after the stray closing braces and after the huge bin count is dropped. With
    // the huge fallback count, abc is skipped until the brace ends the fallback, leaving A and d.
    const Case cases[] = {
        {"truncated text", R"({\rtf1 ab)", "ab"},
        {"truncated hex byte", R"({\rtf1\'4)", ""},
        {"hex byte with one digit", R"({\rtf1 a\'4g})", "ag"},
        {"backslash at the end", "{\\rtf1 a\\", "a"},
        {"control word at the end", R"({\rtf1 a\b)", "a"},
        {"only closing braces", "}}}}", ""},
        {"unclosed groups", R"({\rtf1{{{a})", "a"},
        {"stray closing braces end the document", R"({\rtf1 a}}}b)", "a"},
        {"huge colour index", R"({\rtf1{\colortbl;\red1\green2\blue3;}\cf99999999999999999999 a})", "a"},
        {"huge unicode value", R"({\rtf1\u99999999999?a\u-99999999999?b})", "?a?b"},
        {"huge fallback count", R"({\rtf1\uc99999999999\u65 abc{d}})", "Ad"},
        {"huge bin count", R"({\rtf1 a\bin999999999999 bcd})", "a"},
        {"negative bin count", R"({\rtf1 a\bin-5 b})", "ab"},
        {"overlong control word", "{\\rtf1 a\\" + std::string(1000, 'x') + "1234 b}", "ab"},
        {"NUL and control bytes", "{\\rtf1 a\0b\x01\x1f\tc\\'00\\'0d\\'0a\\u0?\\u13?\\u10?d\x7f}"s, "ab\tcd\x7f"},
        {"a million open groups", repeat("{", 1'000'000) + "a", "a"},
        {"a million balanced groups", repeat("{", 1'000'000) + "a" + repeat("}", 1'000'000) + "b", "a"},
        {"a million colour entries", "{\\rtf1{\\colortbl" + repeat("\\red1;", 1'000'000) + "}\\cf999999 a}", "a"},
        {"a million stars", "{\\rtf1 a" + repeat("{\\*", 1'000'000), "a"},
        {"ten megabytes of text", "{\\rtf1 " + std::string(10'000'000, 'x') + "}", std::string(kMaxPreviewChars, 'x'),
         true},
        {"ten megabytes of paragraph marks", "{\\rtf1 a" + repeat("\\par", 2'500'000) + "}", "a"},
        {"ten megabytes of skipped picture", "{\\rtf1 a{\\pict " + std::string(10'000'000, 'f') + "}b}", "ab"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RichText result = readRtf(c.rtf);
        // These soundness checks hold for every case, with or without expected text: size within
        // the preview limit, no NUL or carriage return, and no style bit above the low four.
        EXPECT_LE(result.chars.size(), kMaxPreviewChars);
        for (const FormattedChar &fc : result.chars) {
            ASSERT_NE(fc.ch, '\0');
            ASSERT_NE(fc.ch, '\r');
            ASSERT_EQ(fc.styles.bits & ~0x0Fu, 0u);
        }
        EXPECT_EQ(result.truncated, c.truncated);
        if (c.text) {
            std::string bytes;
            for (const FormattedChar &fc : result.chars)
                bytes += char(fc.ch);
            // The reader's Windows-1252 bytes are turned back into UTF-8 to compare with the
            // expected text.
            EXPECT_EQ(utf8FromCp1252(bytes), *c.text);
        }
    }
}

// The deepest tracked state is shared by all deeper groups; it comes back when the last of them closes.
TEST(RtfReader, FormattingInsideOverlyDeepGroupsDoesNotLeakOut)
{
    // 2000 groups open inside the rtf1 group and 1999 close. That puts y back in the first of the
    // 2000, 1999 levels above where \b was set, so y must come out without bold.
    const std::string rtf = "{\\rtf1 " + std::string(2000, '{') + "\\b x" + std::string(1999, '}') + "y}";
    const RichText result = readRtf(rtf);
    EXPECT_EQ(describe(result.chars), describe(fromUtf8({{"x", kAuto, B}, {"y", kAuto}})));
}

TEST(RtfReader, StopsAtTheCharacterLimit)
{
    struct Case
    {
        std::string rtf;
        std::size_t maxChars;
        std::string text;
        bool truncated;
    };
    // abc, a break and d need five characters. With four, d does not fit and the waiting break
    // goes with it, so the text is abc and truncated. The skipped \* destination's text costs no
    // room.
    const Case cases[] = {
        {R"({\rtf1 abc})", 3, "abc", false},
        {R"({\rtf1 abcd})", 3, "abc", true},
        {R"({\rtf1 abc\par\par})", 3, "abc", false},
        // The breaks before d would fit, d would not: no line break is left dangling at the end.
        {R"({\rtf1 abc\par d})", 4, "abc", true},
        {R"({\rtf1 abc\par d})", 5, "abc\nd", false},
        {R"({\rtf1{\*\x abcdef}ab})", 2, "ab", false},
        {R"({\rtf1 a})", 0, "", true},
        {R"({\rtf1\par\par})", 0, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rtf + " / " + std::to_string(c.maxChars));
        // The limit is passed explicitly here, unlike the other tests, which use the reader's
        // default.
        const RichText result = readRtf(c.rtf, c.maxChars);
        std::string bytes;
        for (const FormattedChar &fc : result.chars)
            bytes += char(fc.ch);
        EXPECT_EQ(bytes, c.text);
        EXPECT_EQ(result.truncated, c.truncated);
    }
}

TEST(RtfReader, RecognisesRtf)
{
    // Spaces, CR, LF and tab may come before the opening. Any other character before it, a prefix
    // shorter than {\rtf, or upper-case letters make the text not RTF.
    EXPECT_TRUE(looksLikeRtf("{\\rtf1\\ansi}"));
    EXPECT_TRUE(looksLikeRtf(" \r\n\t{\\rtf"));
    EXPECT_FALSE(looksLikeRtf(""));
    EXPECT_FALSE(looksLikeRtf("   "));
    EXPECT_FALSE(looksLikeRtf("{\\rt"));
    EXPECT_FALSE(looksLikeRtf("x{\\rtf1}"));
    EXPECT_FALSE(looksLikeRtf("<html>{\\rtf1}"));
    EXPECT_FALSE(looksLikeRtf("{\\RTF1}"));
}

} // namespace
} // namespace composition
