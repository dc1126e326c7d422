#pragma once

#include <string>
#include <string_view>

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

} // namespace composition::testsupport
