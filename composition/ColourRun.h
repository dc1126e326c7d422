#pragma once

#include "composition/Types.h"

#include <span>
#include <vector>

namespace composition {

// The game has four colours, so a gradient over a word is a run of them, one colour after the other. These are the
// sequences the program offers.
inline constexpr TColor kRedGreenBlue[] = {kRed, kGreen, kBlue};
inline constexpr TColor kRedBlue[] = {kRed, kBlue};
inline constexpr TColor kRedGreen[] = {kRed, kGreen};
inline constexpr TColor kGreenBlue[] = {kGreen, kBlue};
inline constexpr TColor kBlackRed[] = {kBlack, kRed};
inline constexpr TColor kBlackBlue[] = {kBlack, kBlue};
inline constexpr TColor kBlackGreen[] = {kBlack, kGreen};

enum class RunStep
{
    PerCharacter, // the sequence advances at every character that shows ink
    PerWord,      // the sequence advances once per word: a run of characters between spaces and line breaks
};

enum class RunOrder
{
    Forward,  // from the sequence's first colour to its last
    Reversed, // from its last colour to its first
};

// The colours the characters take when a colour sequence runs over them, one per character, starting with the
// sequence's first colour (reversed, with its last). A space or line break that is not underlined shows no ink: it
// takes the colour of the character before it (at the start, the first colour taken) and does not advance the
// sequence, so it costs no code. Per word, every space and line break keeps the colour of the character before it,
// underlined or not, and the characters of one word share a colour. The characters are taken as they come: a word
// cut by the start of the selection is a word of its own.
// Empty when none of the characters shows ink (or the sequence is empty): then the run changes nothing.
std::vector<TColor> colourRun(std::span<const FormattedChar> chars, std::span<const TColor> sequence, RunStep step,
                              RunOrder order = RunOrder::Forward);

} // namespace composition
