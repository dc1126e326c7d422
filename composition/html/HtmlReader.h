#pragma once

#include "composition/RichText.h"
#include "composition/Types.h"

#include <cstddef>
#include <string_view>

namespace composition {

// Reads the visible text of pasted HTML with the formatting the preview keeps, as the RTF reader reads RTF: what a
// copy out of a browser, a word processor or the program itself carries. That is text and character references;
// <b> <strong> <i> <em> <u> <s> <strike> <del> <font color>, headings and header cells (bold); the style attribute's
// and simple <style> rules' (*, element, .class, element.class, #id) color, font-weight, font-style, font and
// text-decoration; display:none and visibility:hidden, whose text is left out, as is what a browser hides (the
// hidden attribute, <template>, <noscript>, a closed <dialog>, a closed <details> but its summary); white-space;
// paragraphs, list items, table cells and <br> as line breaks, by the rule of RichTextBuilder. Images, scripts, style
// sheets and the head show nothing, and nothing is ever loaded. A character gets clWindowText where the HTML gives it
// no colour.
//
// The work is linear in the input whatever its shape: each character is looked at a bounded number of times, rules
// are looked up by name, and the reading stops once maxChars characters are taken. Past kMaxHtmlTags tags, a
// nesting deeper than kMaxHtmlDepth or kMaxHtmlUnits code units, the rest is not read and the text is bounded;
// style sheet text past kMaxStyleSheetUnits is left out. An empty table cell counts as no tag.
struct HtmlText
{
    RichText text;        // truncated when the room was full
    bool bounded = false; // part of the HTML lay past the reader's limits and was not read
};
HtmlText readHtml(std::u16string_view html, std::size_t maxChars = kMaxPreviewChars);

inline constexpr std::size_t kMaxHtmlTags = 16 * 1024;
inline constexpr std::size_t kMaxHtmlDepth = 1024;
inline constexpr std::size_t kMaxHtmlUnits = 2 * 1024 * 1024;
inline constexpr std::size_t kMaxStyleSheetUnits = 64 * 1024;

} // namespace composition
