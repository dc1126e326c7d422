#pragma once

#include <cstddef>
#include <cstdint>

namespace composition {

// 0x00BBGGRR, low byte red. The high bit marks a system colour, never an RGB value.
using TColor = std::uint32_t;

// The automatic text colour: what a character reads as when it carries no colour of its own.
inline constexpr TColor clWindowText = 0x80000008;

// The four colours the game has codes for. Only these exact values are recognised and applied:
// the game's red is RGB(128,0,0) and its green RGB(0,100,0), not the pure primaries.
inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kRed = 0x000080;
inline constexpr TColor kGreen = 0x006400;
inline constexpr TColor kBlue = 0xFF0000;

constexpr TColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr std::uint8_t redOf(TColor c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t greenOf(TColor c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t blueOf(TColor c) { return std::uint8_t((c >> 16) & 0xFF); }

enum TFontStyle : std::uint8_t
{
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8
};

// A 4-bit set, compared as a whole value.
struct TFontStyles
{
    std::uint8_t bits = 0;

    constexpr TFontStyles() = default;
    constexpr explicit TFontStyles(unsigned b)
        : bits(std::uint8_t(b & 0x0F))
    {
    }

    constexpr bool has(TFontStyle s) const { return (bits & s) != 0; }
    constexpr bool empty() const { return bits == 0; }
    constexpr TFontStyles without(TFontStyle s) const { return TFontStyles(bits & ~unsigned(s)); }
    constexpr bool operator==(const TFontStyles &) const = default;
};

// One character of a rich-text field as the game can see it: a Windows-1252 byte with its colour and styles.
// Font name, size and character set are the same for every character the program produces, so they are not kept.
struct FormattedChar
{
    unsigned char ch = 0;
    TColor color = kBlack;
    TFontStyles styles;

    constexpr bool operator==(const FormattedChar &) const = default;
};

// A line break is one character of the text; the banner code writes it as CR LF.
inline constexpr unsigned char kLineBreak = '\n';

// The game takes at most this many characters of a banner.
inline constexpr std::size_t kMaxBannerChars = 60;

// Qt lays out one long wrapped line in far more than linear time, so the preview never holds more than this.
inline constexpr std::size_t kMaxPreviewChars = 10000;

// A code the player types or pastes never holds more than this, and never more than what decodes into
// kMaxPreviewChars. Every keystroke in the code field decodes and lays out the whole code, so this bounds what one
// costs; it leaves room for a full preview with a colour or style change every few characters.
inline constexpr std::size_t kMaxCodeChars = 2 * kMaxPreviewChars;

} // namespace composition
