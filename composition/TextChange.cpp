#include "composition/TextChange.h"

#include <algorithm>

namespace composition {

namespace {

template <typename Text> TextChange changeBetween(const Text &from, const Text &to)
{
    const std::size_t shorter = std::min(from.size(), to.size());
    std::size_t start = 0;
    while (start < shorter && from[start] == to[start])
        ++start;
    // The shared end never reaches into the shared start, so that "aa" to "aaa" inserts one character, not -1.
    std::size_t end = 0;
    while (end < shorter - start && from[from.size() - 1 - end] == to[to.size() - 1 - end])
        ++end;
    return {start, from.size() - start - end, to.size() - start - end};
}

} // namespace

TextChange textChange(std::span<const FormattedChar> from, std::span<const FormattedChar> to)
{
    return changeBetween(from, to);
}

TextChange textChange(std::string_view from, std::string_view to) { return changeBetween(from, to); }

} // namespace composition
