#pragma once

#include "composition/Types.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace composition::html {

// The names HTML gives characters, colours and elements, each looked up in a sorted table.

// The character a reference such as "amp" or "Auml" names (case counts), if HTML 4 or &apos; has it.
std::optional<char32_t> characterReference(std::string_view name);
// The colour an SVG colour name (which Qt knows too) in lower case gives, if it is one.
std::optional<TColor> colourName(std::string_view name);

// What the reader knows of an element, by its name.
enum ElementFlag : std::uint16_t
{
    // takes no content: what follows is its sibling
    kVoid = 1 << 0,
    // starts and ends a line
    kBlock = 1 << 1,
    // its start tag ends an open paragraph
    kClosesParagraph = 1 << 2,
    // its content is no markup, up to its own end tag, and never shows
    kRawText = 1 << 3,
    // a table or a part of one, which rows belong to
    kTableSection = 1 << 4,
    // a table cell or caption, laid out as a line of its own
    kCell = 1 << 5,
    kBold = 1 << 6,
    kItalic = 1 << 7,
    kUnderline = 1 << 8,
    kStrike = 1 << 9,
    // keeps white space
    kPre = 1 << 10,
    // shows nothing of its content
    kHidden = 1 << 11,
};

// The flags of an element, by its name in lower case; 0 for one the reader does not know.
std::uint16_t elementFlags(std::string_view name);

} // namespace composition::html
