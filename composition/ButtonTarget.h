#pragma once

#include <optional>

namespace composition {

struct CharRange
{
    int start = 0;
    int length = 0;
    bool operator==(const CharRange &) const = default;
};

// The characters a colour or style button acts on. A selection wins; without one the button acts on the
// character most recently picked from the palette. insertPos is the position just after that character, as
// the program tracks it; it goes stale when text is deleted, and then the button acts on nothing.
// A selection is clamped to the text; if nothing of it lies inside the text, the result is nothing.
std::optional<CharRange> buttonTarget(int insertPos, int selectionStart, int selectionLength, int textLength);

} // namespace composition
