#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace composition {

// Pasted HTML goes to the toolkit's importer, whose work grows faster than its input: with the elements it has to
// place (images, empty blocks, table cells) and with their nesting depth, whatever text they hold. So only a bounded
// start of the HTML is handed on, and elements that can never become banner text are left out before that:
//  - an <img> becomes the object replacement character, which keeps the place (and the spaces around it) but is
//    no element;
//  - an empty table cell (nothing but white space before its end) is left out.
// The start that is handed on ends before the first of these that would go past its limit: more than maxChars
// (plus a small margin) characters of text that surely show, more than kMaxHtmlTags tags, an element nested deeper
// than kMaxHtmlDepth, more than kMaxHtmlUnits UTF-16 code units; beyond kMaxStyleSheetUnits, style sheet text is
// left out. The HTML is read the way the toolkit's own parser reads it (every '<' opens a tag, quoted attribute
// values, comments), so that it ends between the same tags it sees. The work is linear in the input.
struct BoundedHtml
{
    std::u16string html;
    bool truncated = false; // part of the input was not handed on
};

BoundedHtml boundHtml(std::u16string_view html, std::size_t maxChars);

inline constexpr std::size_t kMaxHtmlTags = 16 * 1024;
inline constexpr std::size_t kMaxHtmlDepth = 1024;
inline constexpr std::size_t kMaxHtmlUnits = 2 * 1024 * 1024;
inline constexpr std::size_t kMaxStyleSheetUnits = 64 * 1024;

} // namespace composition
