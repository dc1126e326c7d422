#pragma once

#include <cstdint>
#include <string>

namespace composition {

// Windows-1252 is Latin-1 except for 0x80..0x9F, where it holds typographic characters.
// The five bytes that code page leaves undefined map to the C1 control of the same value, as Windows does.
char16_t toUnicode(unsigned char byte);
// The same character written in UTF-8, for texts that reach the window as UTF-8.
std::string toUtf8(unsigned char byte);

// The byte for a code point, or '?' when Windows-1252 has no such character:
// the replacement the platform's own code-page conversion uses.
inline constexpr unsigned char kReplacement = '?';
unsigned char fromUnicode(char32_t codePoint);

// The two characters of the code page that a font draws with no ink: the soft hyphen and DEL. The fields draw them
// as boxes, and the palette's description names them first.
constexpr bool isInkless(unsigned char byte) { return byte == 0xAD || byte == 0x7F; }

} // namespace composition
