#pragma once

#include "composition/Types.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace composition::testsupport {

// What tests ask of Windows-1252 text that the program itself never needs.

// Whether the code page has a character for the code point.
bool isRepresentable(char32_t codePoint);
// Whether a byte can be a character of a banner: a byte bannerByte() gives, or kLineBreak.
bool isBannerByte(unsigned char byte);

// UTF-8 text in and out, so that tests can write Windows-1252 text as UTF-8. Anything that is not well-formed UTF-8
// (a stray or missing continuation byte, an overlong form, a surrogate) gives one '?' per byte.
std::string utf8FromCp1252(std::string_view bytes);
std::string cp1252FromUtf8(std::string_view utf8);
// UTF-8 test text as the UTF-16 the clipboard hands on; only the characters of the Basic Multilingual Plane.
std::u16string utf16(std::string_view utf8);

// A run of characters in one format. Its colour is always written out: a banner's characters are black, while text
// read from outside without a colour of its own is kAuto, and a default would hide which of the two a test means.
struct TextRun
{
    // A constructor, not an aggregate, so that a run without its colour does not compile.
    TextRun(std::string text_, TColor colour_, unsigned styles_ = 0)
        : text(std::move(text_))
        , colour(colour_)
        , styles(styles_)
    {
    }
    std::string text;
    TColor colour;
    unsigned styles;
};
// The characters of runs whose text is Windows-1252 bytes, as a banner holds them.
std::vector<FormattedChar> banner(const std::vector<TextRun> &runs);
// The characters of runs whose text is written in UTF-8, '\n' for kLineBreak.
std::vector<FormattedChar> fromUtf8(const std::vector<TextRun> &runs);

} // namespace composition::testsupport
