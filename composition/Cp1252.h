#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace composition {

// Windows-1252 is Latin-1 except for 0x80..0x9F, where it holds typographic characters.
// The five bytes that code page leaves undefined map to the C1 control of the same value, as Windows does.
char16_t toUnicode(unsigned char byte);

// The byte for a code point, or '?' when Windows-1252 has no such character:
// the replacement the platform's own code-page conversion uses.
inline constexpr unsigned char kReplacement = '?';
unsigned char fromUnicode(char32_t codePoint);
bool isRepresentable(char32_t codePoint);

// What a banner can hold, whichever way text arrives: every Windows-1252 character (the delete character too, which
// the palette offers), the tab and the line break, but no other control character and none of the five bytes the
// code page leaves undefined.
bool isBannerByte(unsigned char byte);
// The same for text from outside, before it is mapped: control characters, C1 ones included, carry nothing the game
// could show. Line breaks are the caller's to handle.
bool isBannerCodePoint(char32_t codePoint);

// UTF-8 text in and out, for the places where bytes meet the toolkit or a test.
std::string utf8FromCp1252(std::string_view bytes);
std::string cp1252FromUtf8(std::string_view utf8);

} // namespace composition
