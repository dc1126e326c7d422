#include "composition/PlainText.h"

#include "tests/composition/CompositionTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace composition {
namespace {

using namespace testsupport;

std::vector<FormattedChar> utf16Chars(std::u16string_view text, std::size_t maxChars)
{
    RichTextBuilder chars(maxChars);
    appendPlainText(chars, text, kRed);
    return chars.take().chars;
}

std::u16string utf16(std::u32string_view text)
{
    std::u16string units;
    for (const char32_t c : text) {
        if (c >= 0x10000) {
            units += char16_t(0xD800 + ((c - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += char16_t(c);
        }
    }
    return units;
}

std::vector<FormattedChar> redChars(std::string_view bytes)
{
    std::vector<FormattedChar> chars;
    for (const char ch : bytes)
        chars.push_back({static_cast<unsigned char>(ch), kRed, {}});
    return chars;
}

TEST(PlainText, BannerByteOfACodePoint)
{
    struct Case
    {
        char32_t codePoint;
        std::optional<unsigned char> byte;
    };
    const Case cases[] = {
        {U'a', 'a'},
        {U' ', ' '},
        {U'\t', '\t'},
        {U'~', '~'},
        {0x7F, 0x7F}, // the palette's DEL
        {0xA0, 0xA0},
        {0xE4, 0xE4},
        {0xFF, 0xFF},
        {0x20AC, 0x80},
        {0x0178, 0x9F},
        {0x0142, '?'},
        {0x2192, '?'},
        {0x1F600, '?'},
        {0xFFFD, '?'},
        {0x110000, '?'},
        {0x00, std::nullopt},
        {0x01, std::nullopt},
        {0x1B, std::nullopt}, // C0 controls
        {0x80, std::nullopt},
        {0x81, std::nullopt},
        {0x85, std::nullopt},
        {0x9F, std::nullopt},   // C1 controls
        {0xFFFC, std::nullopt}, // the object replacement character that stands for a picture
        {U'\r', std::nullopt},
        {U'\n', std::nullopt},
        {0x2028, std::nullopt},
        {0x2029, std::nullopt}, // breaks
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(unsigned(c.codePoint));
        EXPECT_EQ(bannerByte(c.codePoint), c.byte);
    }
    // The bytes a banner holds: the tab, the line break, and every byte from the space up but the five that
    // Windows-1252 leaves undefined (which stand for C1 controls). The delete character is one: the palette has it.
    constexpr unsigned char kUndefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        SCOPED_TRACE(byte);
        const bool undefined = std::find(std::begin(kUndefined), std::end(kUndefined), byte) != std::end(kUndefined);
        const bool held = byte == '\t' || byte == '\n' || (byte >= 0x20 && !undefined);
        EXPECT_EQ(isBannerByte(static_cast<unsigned char>(byte)), held);
    }
}

// The README's rule "No characters without ink".
TEST(PlainText, FormatCharactersAreLeftOut)
{
    struct Case
    {
        char32_t codePoint;
        bool format;
    };
    const Case cases[] = {
        {0x200B, true}, // zero-width space
        {0x200C, true},
        {0x200D, true}, // the zero-width non-joiner and joiner
        {0x200E, true},
        {0x200F, true}, // left-to-right and right-to-left marks
        {0x061C, true}, // Arabic letter mark
        {0x202A, true},
        {0x202E, true}, // the bidi embeddings and overrides
        {0x2066, true},
        {0x2069, true}, // the bidi isolates
        {0x2060, true}, // word joiner
        {0xFEFF, true}, // byte order mark
        {0x180E, true},
        {0xFFF9, true},
        {0xE0001, true},
        {0xE007F, true}, // tags
        {0x00AD, false}, // the soft hyphen is a character of the code page, which the palette offers
        {0x2010, false},
        {0x2028, false}, // a line break, not a format character
        {0x2065, false}, // unassigned, between the joiners and the isolates
        {0x0308, false},
        {U'a', false},
        {0xFFFD, false},
        {0xE0000, false},
        {0xE0080, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(unsigned(c.codePoint));
        EXPECT_EQ(isFormatCharacter(c.codePoint), c.format);
        if (c.format) {
            EXPECT_EQ(bannerByte(c.codePoint), std::nullopt);
        }
    }
    EXPECT_EQ(bannerByte(0xAD), 0xAD);

    // Every reader of plain text, and a code, leaves them out, and says so; a joiner stands between a letter and a
    // mark after it, as in NFC.
    const std::u32string text = U"a\u200Bb\u200Ec\uFEFFd\u202Be\u2067f\u00ADg u\u200D\u0308";
    RichTextBuilder builder;
    appendPlainText(builder, std::u16string_view(utf16(text)), kRed);
    const RichText read = builder.take();
    EXPECT_EQ(read.chars, redChars("abcdef\xADg u?"));
    EXPECT_TRUE(read.formatLeftOut);
    const CodeText code = codeText(utf16(text), 100);
    EXPECT_EQ(code.bytes, "abcdef\xADg u");
    EXPECT_TRUE(code.formatLeftOut);
    EXPECT_TRUE(code.leftOut); // the lone mark
    RichTextBuilder plain;
    appendPlainText(plain, U"ab", kRed);
    EXPECT_FALSE(plain.take().formatLeftOut);
}

TEST(PlainText, CharactersOfPlainText)
{
    struct Case
    {
        const char *what;
        std::u32string text;
        std::size_t maxChars;
        std::string expected; // Windows-1252, '\n' for kLineBreak
    };
    const Case cases[] = {
        {"empty", U"", 10, ""},
        {"CR LF is one break", U"a\r\nb", 10, "a\nb"},
        {"lone CR and lone LF", U"a\rb\nc", 10, "a\nb\nc"},
        {"LF CR is two breaks", U"\n\r", 10, "\n\n"},
        {"CR CR LF is two breaks", U"\r\r\n", 10, "\n\n"},
        {"Unicode separators", U"a\u2028b\u2029c", 10, "a\nb\nc"},
        {"controls vanish, tab stays", U"a\u0001\t\u0085\uFFFCb", 10, "a\tb"},
        {"outside Windows-1252", U"\u0142\u20AC\U0001F600", 10, "?\x80?"},
        {"stops at the limit", U"abc\r\ndef", 4, "abc\n"},
        {"a CR LF at the limit is one character", U"ab\r\n", 3, "ab\n"},
        // Decomposed text, as some systems and web pages write it, is the letter Windows-1252 has.
        {"decomposed letters compose", U"Mu\u0308ller A\u030A e\u0301\u0301 \u212B", 20, "M\xFCller \xC5 \xE9? \xC5"},
        {"a mark with nothing to compose with", U"\u0308x\u0142\u0308\r\n\u0301", 20, "?x??\n?"},
        {"a composed letter past the limit composes in place", U"abu\u0308", 3, "ab\xFC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plainTextChars(c.text, kRed, c.maxChars), redChars(c.expected));
        // The clipboard's text as the toolkit holds it, read without a copy: the same characters.
        EXPECT_EQ(utf16Chars(utf16(c.text), c.maxChars), redChars(c.expected));
    }
}

TEST(PlainText, Utf16ReadsSurrogatesAsTheToolkitDoes)
{
    struct Case
    {
        const char *what;
        std::u16string text;
        std::size_t maxChars;
        std::string expected;
    };
    const Case cases[] = {
        {"a pair is one character", u"a\xD83D\xDE00" u"b", 10, "a?b"},
        {"a high surrogate alone", u"a\xD83D" u"b", 10, "a?b"},
        {"a low surrogate alone", u"a\xDE00" u"b", 10, "a?b"},
        {"a high surrogate at the end", u"ab\xD83D", 10, "ab?"},
        {"two highs, then a low", u"\xD83D\xD83D\xDE00", 10, "??"},
        {"a pair past the limit", u"ab\xD83D\xDE00", 2, "ab"},
        {"a mark after a pair composes with nothing", u"\xD83D\xDE00\x0308", 10, "??"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf16Chars(c.text, c.maxChars), redChars(c.expected));
    }
}

TEST(PlainText, PlainTextWritesCrLf)
{
    EXPECT_EQ(plainText(banner({{"a\nb", kBlack}, {"\n", kRed, B}, {"\x80\t", kBlack}})), "a\r\nb\r\n\x80\t");
    EXPECT_EQ(plainText({}), "");
    // What plain text reads back is what was written: the same bytes, high ones included, and the same breaks.
    const std::vector<FormattedChar> chars = banner({{"x\n\ny\x80\xE4\x9F\xFF\t\n~", kBlack}});
    std::u32string text;
    for (const char byte : plainText(chars))
        text += toUnicode(static_cast<unsigned char>(byte));
    EXPECT_EQ(plainTextChars(text, kBlack), chars);
}

TEST(PlainText, CodeTextLeavesOutWhatWindows1252LacksInsteadOfReplacingIt)
{
    const struct
    {
        const char *name;
        std::u32string text;
        std::size_t maxBytes;
        CodeText expected;
    } cases[] = {
        {"Code", U"~rA~k", 100, {"~rA~k", false, false}},
        {"HighCharacters", U"\u20AC\u00E4\u0178", 100, {"\x80\xE4\x9F", false, false}},
        {"OutsideTheCodePage", U"a\u0142b\U0001F600c", 100, {"abc", true, false}},
        {"AQuestionMarkStays", U"?", 100, {"?", false, false}},
        {"ControlCharacters", {U'a', 0, U'b', 0x85, U'c', 0x1B}, 100, {"abc", true, false}},
        {"TabIsACharacter", U"a\tb", 100, {"a\tb", false, false}},
        {"LineBreaks", U"a\r\nb\rc\nd\u2028e", 100, {"a\nb\nc\nd\ne", false, false}},
        {"CutAtTheBound", U"abcdef", 3, {"abc", false, true}},
        {"LeftOutCostsNoRoom", U"\u0142\u0142abc", 3, {"abc", true, false}},
        {"NothingWhenFull", U"a", 0, {"", false, true}},
        // Decomposed letters compose; one the code page lacks goes as a whole, as its precomposed form would.
        {"DecomposedLettersCompose", U"~rMu\u0308ller A\u030A", 100, {"~rM\xFCller \xC5", false, false}},
        {"ComposedOutsideTheCodePage", U"ac\u030Cb\u03A9\u0301\u0301d", 100, {"abd", true, false}},
        {"ALoneMark", U"\u0308a\r\n\u0308", 100, {"a\n", true, false}},
        {"AMarkAtTheBoundComposesInPlace", U"abu\u0308", 3, {"ab\xFC", false, false}},
        {"AMarkAfterTheBound", U"abu\u0308c", 3, {"ab\xFC", false, true}},
        {"FormatCharactersAreNoOtherLoss", U"a\u200Bb", 100, {"ab", false, false, true}},
    };
    for (const auto &c : cases) {
        // The code field reads the toolkit's UTF-16 as it stands; both forms read alike.
        for (const CodeText &code : {codeText(c.text, c.maxBytes), codeText(utf16(c.text), c.maxBytes)}) {
            EXPECT_EQ(code.bytes, c.expected.bytes) << c.name;
            EXPECT_EQ(code.leftOut, c.expected.leftOut) << c.name;
            EXPECT_EQ(code.truncated, c.expected.truncated) << c.name;
            EXPECT_EQ(code.formatLeftOut, c.expected.formatLeftOut) << c.name;
        }
    }
}

} // namespace
} // namespace composition
