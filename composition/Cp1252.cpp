/*
 * Converts between Windows-1252 bytes and Unicode: bytes below 0x80 and from 0xA0 up keep their
 * value as code point, while 0x80..0x9F go through kHighControls. toUtf8 encodes what toUnicode
 * gives, and fromUnicode reverses toUnicode, returning kReplacement for a code point the code page
 * lacks.
 */
#include "composition/Cp1252.h"

#include <array>

namespace composition {

namespace {

// 0x80..0x9F; zero marks the bytes Windows-1252 leaves undefined.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool lookup(char32_t codePoint, unsigned char &byte)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        byte = static_cast<unsigned char>(codePoint);
        return true;
    }
    for (unsigned i = 0; i < kHighControls.size(); ++i) {
        // An undefined byte maps to its own value, so U+0081 comes back as 0x81, matching
        // toUnicode.
        const char16_t mapped = kHighControls[i] ? kHighControls[i] : char16_t(0x80 + i);
        if (mapped == codePoint) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

} // namespace

char16_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        const char16_t mapped = kHighControls[byte - 0x80];
        return mapped ? mapped : char16_t(byte);
    }
    return char16_t(byte);
}

std::string toUtf8(unsigned char byte)
{
    // Every character of the code page lies in the Basic Multilingual Plane, so three bytes at most.
    const char16_t c = toUnicode(byte);
    if (c < 0x80)
        return std::string(1, char(c));
    // Two bytes reach up to U+07FF: é, U+00E9, becomes C3 A9.
    if (c < 0x800)
        return {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    // Code points from U+0800 up, such as the euro sign, take three bytes.
    return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
}

unsigned char fromUnicode(char32_t codePoint)
{
    unsigned char byte = kReplacement;
    return lookup(codePoint, byte) ? byte : kReplacement;
}

} // namespace composition
