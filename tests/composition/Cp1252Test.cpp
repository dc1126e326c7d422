#include "composition/Cp1252.h"

#include "tests/composition/TextTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace composition {
namespace {

using namespace testsupport;

TEST(Cp1252, Utf8OfAByteTakesOneTwoOrThreeBytes)
{
    EXPECT_EQ(toUtf8('A'), "A");
    EXPECT_EQ(toUtf8(0xE4), "\xC3\xA4");     // ä
    EXPECT_EQ(toUtf8(0x80), "\xE2\x82\xAC"); // €
    EXPECT_EQ(toUtf8(0x81), "\xC2\x81");     // undefined, its C1 control
}

// Every byte in which Windows-1252 differs from Latin-1, with the character it stands for.
TEST(Cp1252, BytesThatDifferFromLatin1)
{
    struct Entry
    {
        unsigned char byte;
        char32_t codePoint;
    };
    const Entry table[] = {
        {0x80, 0x20AC}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026}, {0x86, 0x2020}, {0x87, 0x2021},
        {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8E, 0x017D}, {0x91, 0x2018},
        {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC},
        {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9E, 0x017E}, {0x9F, 0x0178},
    };
    for (const Entry &e : table) {
        SCOPED_TRACE(int(e.byte));
        EXPECT_EQ(char32_t(toUnicode(e.byte)), e.codePoint);
        EXPECT_EQ(fromUnicode(e.codePoint), e.byte);
        EXPECT_TRUE(isRepresentable(e.codePoint));
        // The C1 control of the same value is not the character Windows-1252 puts there.
        EXPECT_EQ(fromUnicode(e.byte), kReplacement);
    }
}

TEST(Cp1252, UndefinedBytesStandForTheirC1Control)
{
    for (const unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        SCOPED_TRACE(int(byte));
        EXPECT_EQ(char32_t(toUnicode(byte)), char32_t(byte));
        EXPECT_EQ(fromUnicode(byte), byte);
    }
}

TEST(Cp1252, Latin1RangesMapToThemselves)
{
    for (unsigned c = 0; c < 0x100; ++c) {
        if (c >= 0x80 && c <= 0x9F)
            continue;
        SCOPED_TRACE(c);
        EXPECT_EQ(char32_t(toUnicode(static_cast<unsigned char>(c))), char32_t(c));
        EXPECT_EQ(fromUnicode(c), c);
    }
}

TEST(Cp1252, UnrepresentableCodePointsGiveAQuestionMark)
{
    for (const char32_t cp : {char32_t(0x0100), char32_t(0x0080), char32_t(0x20AD), char32_t(0x2212), char32_t(0xFFFD),
                              char32_t(0x1F600), char32_t(0x10FFFF)}) {
        SCOPED_TRACE(unsigned(cp));
        EXPECT_EQ(fromUnicode(cp), '?');
        EXPECT_FALSE(isRepresentable(cp));
    }
}

TEST(Cp1252, Utf8RoundTripsEveryByte)
{
    std::string all;
    for (unsigned c = 0; c < 0x100; ++c)
        all += char(c);
    EXPECT_EQ(cp1252FromUtf8(utf8FromCp1252(all)), all);
}

TEST(Cp1252, Utf8Conversions)
{
    struct Case
    {
        std::string utf8;
        std::string cp1252;
    };
    const Case cases[] = {
        {"", ""},
        {"Hallo", "Hallo"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE4\xF6\xFC\xDF"}, // äöüß, two bytes each
        {"\xE2\x82\xAC", "\x80"},                                 // €, three bytes
        {"\xE2\x80\x9E"
         "a\xE2\x80\x9C",
         "\x84"
         "a\x93"},                        // „a“
        {"\xC5\x92\xC5\xBD", "\x8C\x8E"}, // ŒŽ
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(cp1252FromUtf8(c.utf8), c.cp1252);
        EXPECT_EQ(utf8FromCp1252(c.cp1252), c.utf8);
    }
}

TEST(Cp1252, OneQuestionMarkPerUnrepresentableCharacter)
{
    // A valid multi-byte character outside the code page is one character, not one per byte.
    EXPECT_EQ(cp1252FromUtf8("a\xF0\x9F\x98\x80"
                             "b"),
              "a?b");                               // an emoji, four bytes
    EXPECT_EQ(cp1252FromUtf8("\xE2\x88\x92"), "?"); // minus sign, three bytes
    EXPECT_EQ(cp1252FromUtf8("\xC4\x80"), "?");     // Ā, two bytes
}

TEST(Cp1252, BrokenUtf8GivesQuestionMarksAndKeepsTheRest)
{
    struct Case
    {
        std::string utf8;
        std::string cp1252;
    };
    const Case cases[] = {
        {"\x80", "?"}, // stray continuation byte
        {"a\xBF"
         "b",
         "a?b"},                           // stray continuation byte inside text
        {"\xFF", "?"},                     // byte that never starts a sequence
        {"\xF8\x88\x80\x80\x80", "?????"}, // five-byte form, not UTF-8 at all
        {"a\xC3", "a?"},                   // cut short at the end
        {"\xC3"
         "A",
         "?A"},                       // lead byte followed by no continuation
        {"\xC3\xA4\xC3", "\xE4?"},    // a good character survives the bad one after it
        {"\xC0\x80", "??"},           // overlong NUL
        {"\xC1\xBF", "??"},           // overlong DEL
        {"\xE0\x80\xAF", "???"},      // overlong slash, three bytes
        {"\xF0\x80\x81\x81", "????"}, // overlong A, four bytes
        {"\xED\xA0\x80", "???"},      // high surrogate
        {"\xED\xBF\xBF", "???"},      // low surrogate
        {"\xF4\x90\x80\x80", "????"}, // past U+10FFFF
        {"\xED\x9F\xBF", "?"},        // U+D7FF, just below the surrogates: a character outside the code page
        {"\xE0\xA0\x80", "?"},        // U+0800, the shortest three-byte form
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.utf8);
        const std::string out = cp1252FromUtf8(c.utf8);
        EXPECT_EQ(out, c.cp1252);
    }
}

} // namespace
} // namespace composition
