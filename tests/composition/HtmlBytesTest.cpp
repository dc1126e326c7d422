#include "composition/html/HtmlBytes.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace composition {
namespace {

using namespace std::literals;

std::string printable(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char hex[12];
            std::snprintf(hex, sizeof hex, "<U+%04X>", unsigned(c));
            out += hex;
        }
    }
    return out;
}

TEST(HtmlBytes, ReadsTheBytesAsBrowsersDo)
{
    const std::string filler(1024, ' ');
    const std::string lateMeta = filler + "<meta charset=iso-8859-15>\xA4";
    const struct
    {
        std::string_view bytes;
        std::string_view declared;
        HtmlEncoding encoding;
        std::u16string_view text;
    } cases[] = {
        // The two readings Qt got wrong: a meta cannot make UTF-8 bytes UTF-16, nor can a NUL.
        {"<meta charset=\"utf-16\"><p>Gr\xC3\xBC\xC3\x9F"
         "e",
         {},
         HtmlEncoding::Utf8,
         u"<meta charset=\"utf-16\"><p>Grüße"},
        {"a\0b\1c"sv, {}, HtmlEncoding::Utf8, u"a\0b\1c"sv},
        {"<p>a\0b\0c\0"sv, {}, HtmlEncoding::Utf8, u"<p>a\0b\0c\0"sv},
        // A byte order mark comes first, over a meta and over the type's charset, and is no character.
        {"\xEF\xBB\xBF<meta charset=latin1>\xC3\xA4", {}, HtmlEncoding::Utf8, u"<meta charset=latin1>ä"},
        {"\xFF\xFE<\0p\0>\0\xE4\0"sv, {}, HtmlEncoding::Utf16LE, u"<p>ä"},
        {"\xFE\xFF\0<\0p\0>\0\xE4"sv, "latin1", HtmlEncoding::Utf16BE, u"<p>ä"},
        {"\xFF\xFE"
         "a\0b"sv,
         {},
         HtmlEncoding::Utf16LE,
         u"a\uFFFD"},
        // The type's charset, "text/html;charset=...", is the offering program's own word.
        {"a\0\xE4\0"sv, "utf-16", HtmlEncoding::Utf16LE, u"aä"},
        {"\xC3\xA4", " Latin1 ", HtmlEncoding::Windows1252, u"Ã¤"},
        {"\xC3\xA4", "no-such-charset", HtmlEncoding::Utf8, u"ä"},
        // Valid UTF-8 is UTF-8, whatever a meta says.
        {"<meta charset=windows-1252>\xE2\x82\xAC", {}, HtmlEncoding::Utf8, u"<meta charset=windows-1252>€"},
        {"\xF0\x9F\x98\x80", {}, HtmlEncoding::Utf8, u"\U0001F600"},
        // Otherwise the meta's 8-bit encoding; Latin-1 and ASCII are Windows-1252, as in a browser.
        {"<meta charset=iso-8859-1>\x80\xE4", {}, HtmlEncoding::Windows1252, u"<meta charset=iso-8859-1>€ä"},
        {"<META CHARSET=' US-ASCII '>\x93", {}, HtmlEncoding::Windows1252, u"<META CHARSET=' US-ASCII '>“"},
        {"<meta charset=iso-8859-15>\xA4\xBD\xE4", {}, HtmlEncoding::Iso8859_15, u"<meta charset=iso-8859-15>€œä"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-15\">\xA4",
         {},
         HtmlEncoding::Iso8859_15,
         u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-15\">€"},
        // A meta naming UTF-16 or UTF-8 on bytes that are no UTF-8: UTF-8, each broken sequence one U+FFFD.
        {"<meta charset=utf-16>\xE4", {}, HtmlEncoding::Utf8, u"<meta charset=utf-16>\uFFFD"},
        {"<meta charset=utf-8>a\xE2\x82z\xC0\x80", {}, HtmlEncoding::Utf8, u"<meta charset=utf-8>a\uFFFDz\uFFFD\uFFFD"},
        // What is no declaration: content without http-equiv, a meta in a comment, in another tag's attribute,
        // past the first 1024 bytes, or naming an encoding the reader does not know (a later meta counts then).
        {"<meta content=\"text/html; charset=iso-8859-15\">\xA4",
         {},
         HtmlEncoding::Windows1252,
         u"<meta content=\"text/html; charset=iso-8859-15\">¤"},
        {"<!-- <meta charset=iso-8859-15> -->\xA4",
         {},
         HtmlEncoding::Windows1252,
         u"<!-- <meta charset=iso-8859-15> -->¤"},
        {"<p title='<meta charset=iso-8859-15>'>\xA4",
         {},
         HtmlEncoding::Windows1252,
         u"<p title='<meta charset=iso-8859-15>'>¤"},
        {lateMeta, {}, HtmlEncoding::Windows1252, {}},
        {"<meta charset=koi8-r><meta charset=l9>\xA4",
         {},
         HtmlEncoding::Iso8859_15,
         u"<meta charset=koi8-r><meta charset=l9>€"},
        // No declaration at all: Windows-1252, its five undefined bytes the C1 controls of their value.
        {"<p>Gr\xFC\xDF"
         "e\x81",
         {},
         HtmlEncoding::Windows1252,
         u"<p>Grüße\u0081"},
        {"ab\xC3", {}, HtmlEncoding::Windows1252, u"abÃ"},
        {"\xED\xA0\x80", {}, HtmlEncoding::Windows1252, u"í\u00A0€"},
    };
    for (const auto &c : cases) {
        const std::string shown(c.bytes.substr(0, 60));
        EXPECT_EQ(htmlEncoding(c.bytes, c.declared), c.encoding) << shown;
        if (!c.text.empty()) {
            EXPECT_EQ(printable(decodeHtmlBytes(c.bytes, c.declared)), printable(c.text)) << shown;
        }
    }
}

// A reader that reads no further than so many code units gets that start of the text, whatever the encoding.
TEST(HtmlBytes, StopsAtTheUnitsAsked)
{
    const struct
    {
        std::string_view bytes;
        std::u16string_view start;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "ab\xC3\xA4\xF0\x9F\x98\x80z",
         u"ab"},
        {"\xFF\xFE"
         "a\0b\0c\0"sv,
         u"ab"},
        {"<p>\xE4\xE4\xE4", u"<p"},
    };
    for (const auto &c : cases) {
        const std::u16string whole = decodeHtmlBytes(c.bytes);
        for (std::size_t units = 0; units <= whole.size() + 1; ++units) {
            const std::u16string cut = decodeHtmlBytes(c.bytes, {}, units);
            EXPECT_EQ(cut, whole.substr(0, cut.size())) << c.bytes << " in " << units;
            // A character of two units may go one past.
            EXPECT_TRUE(cut.size() >= std::min(units, whole.size()) && cut.size() <= units + 1) << units;
        }
        EXPECT_EQ(decodeHtmlBytes(c.bytes, {}, 2), c.start) << c.bytes;
    }
}

TEST(HtmlBytes, KnowsTheLabelsBrowsersKnow)
{
    const struct
    {
        std::string_view label;
        std::optional<HtmlEncoding> encoding;
    } cases[] = {
        {"utf8", HtmlEncoding::Utf8},
        {"UTF-8", HtmlEncoding::Utf8},
        {"unicode", HtmlEncoding::Utf16LE},
        {"utf-16be", HtmlEncoding::Utf16BE},
        {"cp1252", HtmlEncoding::Windows1252},
        {"ISO_8859-1:1987", HtmlEncoding::Windows1252},
        {"ascii", HtmlEncoding::Windows1252},
        {"\tl1\n", HtmlEncoding::Windows1252},
        {"csisolatin9", HtmlEncoding::Iso8859_15},
        {"latin9", std::nullopt},
        {"windows-1250", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(encodingForLabel(c.label), c.encoding) << c.label;
}

} // namespace
} // namespace composition
