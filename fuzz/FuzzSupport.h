#pragma once

// What every fuzz target shares: a check that fails the same way in every build type, and banner characters built
// from the fuzzer's bytes.

#include "composition/Cp1252.h"
#include "composition/PlainText.h"
#include "composition/RichText.h"
#include "composition/Types.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace fuzzing {

// assert() vanishes under NDEBUG; a fuzzer must fail the same way in every build type.
inline void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant violated: %s\n", what);
        std::abort();
    }
}

// A byte the preview can hold: one that bannerByte() gives for its own character, or the line break.
inline bool isBannerByte(unsigned char byte)
{
    return byte == composition::kLineBreak || composition::bannerByte(composition::toUnicode(byte)) == byte;
}

// Reads the fuzzer's bytes one after another; past the end every read gives 0.
class Bytes
{
public:
    explicit Bytes(std::span<const std::uint8_t> data)
        : m_data(data)
    {
    }
    bool atEnd() const { return m_at >= m_data.size(); }
    std::uint8_t next() { return atEnd() ? 0 : m_data[m_at++]; }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_at = 0;
};

// Two bytes a character: its byte (made a banner byte), then its format. The format byte's low two bits pick one of
// the four banner colours and the next three bold, italic and underline; with allColours, a set high bit instead
// takes the automatic colour or an RGB value of the next three bytes, and bit 5 adds strike-out.
inline std::vector<composition::FormattedChar> buildChars(Bytes &bytes, std::size_t maxChars, bool allColours)
{
    constexpr composition::TColor kBannerColours[] = {composition::kBlack, composition::kRed, composition::kGreen,
                                                      composition::kBlue};
    std::vector<composition::FormattedChar> chars;
    while (!bytes.atEnd() && chars.size() < maxChars) {
        unsigned char ch = bytes.next();
        // Bytes the preview cannot hold become one it can, so that no input is wasted.
        if (!isBannerByte(ch))
            ch = ch < 0x20 ? composition::kLineBreak : '?';
        const std::uint8_t format = bytes.next();
        composition::FormattedChar c{ch, kBannerColours[format & 3], composition::TFontStyles(0)};
        unsigned styles = 0;
        if (format & 4)
            styles |= composition::fsBold;
        if (format & 8)
            styles |= composition::fsItalic;
        if (format & 16)
            styles |= composition::fsUnderline;
        if (allColours) {
            if (format & 32)
                styles |= composition::fsStrikeOut;
            if (format & 128) {
                const std::uint8_t r = bytes.next(), g = bytes.next(), b = bytes.next();
                c.color = (format & 64) ? composition::clWindowText : composition::rgb(r, g, b);
            }
        }
        c.styles = composition::TFontStyles(styles);
        chars.push_back(c);
    }
    return chars;
}

// The fuzzer's bytes as the UTF-16 a paste hands on: UTF-8 where it is well formed (surrogates included, so that lone
// halves come through too), any other byte as the Latin-1 character of its value. ASCII stays ASCII, so that the
// dictionary's words are the reader's words.
inline std::u16string utf16Of(std::span<const std::uint8_t> bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::uint8_t b = bytes[i];
        const std::size_t length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 1;
        char32_t cp = length == 4 ? b & 0x07 : length == 3 ? b & 0x0F : length == 2 ? b & 0x1F : b;
        bool wellFormed = length > 1 && i + length <= bytes.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            wellFormed = (bytes[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (bytes[i + k] & 0x3F);
        }
        if (!wellFormed || cp > 0x10FFFF || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000)) {
            out += char16_t(b);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += char16_t(cp);
        }
        i += length;
    }
    return out;
}

// What the preview may hold after a paste: at most maxChars characters, each a banner byte in the four styles.
inline void requireSound(std::span<const composition::FormattedChar> chars, std::size_t maxChars)
{
    require(chars.size() <= maxChars, "more characters than the limit");
    for (const composition::FormattedChar &fc : chars) {
        require(isBannerByte(fc.ch), "a character the preview cannot hold");
        require((fc.styles.bits & ~0x0Fu) == 0, "style bits beyond the four styles");
    }
}

// A reading in a smaller room is the same reading cut short, never a different one.
inline void requirePrefix(const composition::RichText &small, const composition::RichText &full)
{
    require(small.chars.size() <= full.chars.size(), "small limit gave more characters");
    for (std::size_t i = 0; i < small.chars.size(); ++i)
        require(small.chars[i] == full.chars[i], "small limit is no prefix of the full reading");
}

// ... and says it was cut exactly where there was more to read.
inline void requireCutShort(const composition::RichText &small, const composition::RichText &full)
{
    requirePrefix(small, full);
    if (small.truncated)
        require(full.chars.size() > small.chars.size(), "truncated although nothing more was there");
    else
        require(small.chars == full.chars && !full.truncated, "not truncated but characters missing");
}

} // namespace fuzzing
