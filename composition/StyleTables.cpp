/*
 * Maps a font-style set to what the bold, italic or underline button makes of it. Each apply
 * function hands its own three rows and its button's style as fallback to lookup, which compares
 * the whole set. Any set not in the rows, strike-out included, becomes the button's style alone.
 */
#include "composition/StyleTables.h"

#include <array>

namespace composition {

namespace {

struct Row
{
    unsigned current;
    unsigned result;
};

// The rows are tried in order against the whole 4-bit set; the fallback applies when none matches.
template <std::size_t N> TFontStyles lookup(const std::array<Row, N> &rows, unsigned fallback, TFontStyles current)
{
    for (const Row &row : rows)
        if (current == TFontStyles(row.current))
            return TFontStyles(row.result);
    return TFontStyles(fallback);
}

constexpr unsigned B = fsBold;
constexpr unsigned I = fsItalic;
constexpr unsigned U = fsUnderline;

} // namespace

TFontStyles applyBold(TFontStyles current)
{
    // Italic underline matches the third row and gains bold; bold underline matches no row and
    // falls back to bold alone.
    static constexpr std::array<Row, 3> rows{{{I, B | I}, {U, B | U}, {I | U, B | I | U}}};
    return lookup(rows, B, current);
}

TFontStyles applyItalic(TFontStyles current)
{
    static constexpr std::array<Row, 3> rows{{{B, B | I}, {U, I | U}, {B | U, B | I | U}}};
    return lookup(rows, I, current);
}

TFontStyles applyUnderline(TFontStyles current)
{
    static constexpr std::array<Row, 3> rows{{{B, B | U}, {I, I | U}, {B | I, B | I | U}}};
    return lookup(rows, U, current);
}

} // namespace composition
