/*
 * Picks the character range a button acts on: the selection clamped to the text if there is one,
 * otherwise the single character just before insertPos.
 */
#include "composition/ButtonTarget.h"

#include <algorithm>

namespace composition {

std::optional<CharRange> buttonTarget(int insertPos, int selectionStart, int selectionLength, int textLength)
{
    if (selectionLength > 0) {
        // Wider arithmetic: start + length may not fit in an int.
        const long long text = std::max(textLength, 0);
        const long long start = std::clamp<long long>(selectionStart, 0, text);
        const long long end = std::clamp<long long>(static_cast<long long>(selectionStart) + selectionLength, 0, text);
        if (end <= start)
            return std::nullopt;
        return CharRange{int(start), int(end - start)};
    }
    // Without a selection, insertPos 5 in a 5-character text gives {4, 1}; insertPos 0 or 6 gives
    // nothing.
    if (insertPos <= 0 || insertPos - 1 >= textLength)
        return std::nullopt;
    return CharRange{insertPos - 1, 1};
}

} // namespace composition
