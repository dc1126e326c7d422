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

// UTF-8 text in and out, for tests and tools that write Windows-1252 text as UTF-8. Anything that is not well-formed
// UTF-8 (a stray or missing continuation byte, an overlong form, a surrogate) gives one '?' per byte.
std::string utf8FromCp1252(std::string_view bytes);
std::string cp1252FromUtf8(std::string_view utf8);

} // namespace composition
