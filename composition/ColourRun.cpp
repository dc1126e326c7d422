/*
 * Assigns each formatted character a colour from a repeating sequence, advancing at each inked
 * character or at each word's first character. Spaces and line breaks carry the colour before
 * them, unless they are underlined in per-character mode.
 */
#include "composition/ColourRun.h"

#include <algorithm>

namespace composition {

namespace {

bool separatesWords(unsigned char ch) { return ch == ' ' || ch == kLineBreak; }

// The game draws an underline under a space too; a bare space or line break leaves the line blank.
bool showsInk(const FormattedChar &c) { return !separatesWords(c.ch) || c.styles.has(fsUnderline); }

} // namespace

std::vector<TColor> colourRun(std::span<const FormattedChar> chars, std::span<const TColor> sequence, RunStep step,
                              RunOrder order)
{
    std::vector<TColor> colours;
    if (sequence.empty() || std::none_of(chars.begin(), chars.end(), showsInk))
        return colours;
    colours.reserve(chars.size());
    // Wraps n round the sequence; reversed over {R, G, B}, n = 0 gives B and n = 1 gives G.
    const auto colourAt = [&](std::size_t n) {
        const std::size_t at = n % sequence.size();
        return sequence[order == RunOrder::Forward ? at : sequence.size() - 1 - at];
    };
    std::size_t next = 0;
    // current starts at the first colour so leading spaces take it; next stays 0 so the first
    // inked character also takes it.
    TColor current = colourAt(0);
    bool inWord = false;
    for (const FormattedChar &c : chars) {
        const bool separator = separatesWords(c.ch);
        const bool advances = step == RunStep::PerWord ? !separator && !inWord : showsInk(c);
        if (advances)
            current = colourAt(next++);
        colours.push_back(current);
        inWord = !separator;
    }
    return colours;
}

} // namespace composition
