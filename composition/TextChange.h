#pragma once

#include "composition/Types.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace composition {

// The one stretch in which a text differs from what it becomes: what the two share at their start and at their end
// stays, so that a field that follows another changes only where it must, and a keystroke at the end of a long code
// costs the preview one character, not the whole banner.
struct TextChange
{
    std::size_t start = 0;    // where both texts begin to differ
    std::size_t removed = 0;  // characters of the old text from start on that go
    std::size_t inserted = 0; // characters of the new text from start on that come in their place

    bool operator==(const TextChange &) const = default;
};

TextChange textChange(std::span<const FormattedChar> from, std::span<const FormattedChar> to);
// Where two codes differ, by the same rule.
TextChange textChange(std::string_view from, std::string_view to);

} // namespace composition
