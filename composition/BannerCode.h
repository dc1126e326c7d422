#pragma once

#include "composition/Types.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace composition {

struct BannerCode
{
    std::string code;      // Windows-1252 bytes, ready for the game's chat line
    std::size_t taken = 0; // characters of the banner that made it into the code
};

// The game reads colour codes ~k ~r ~g ~b and style codes ~B ~U ~I; a style code switches its style on or off.
// Only the first kMaxBannerChars characters are coded, and nothing follows the last of them: a style still open
// there stays open.
BannerCode generateBannerCode(std::span<const FormattedChar> chars);

// The text tildes of the characters that the game reads as the start of a code: those directly followed in the code
// by one of the code letters, within the characters the code takes. A code written between the tilde and the letter
// keeps them apart.
std::vector<std::size_t> tildesReadAsCodes(std::span<const FormattedChar> chars);

// Reads a code back into characters. A tilde that starts no code stands for itself, so a text tilde directly
// followed by one of the code letters k r g b B U I cannot be told from a code: the game has no escape either.
// Text before the first colour code is black and regular. Line breaks follow the plain-text rule of PlainText.h;
// every other byte is taken as it is.
std::vector<FormattedChar> decodeBannerCode(std::string_view code);

// How many characters decodeBannerCode() makes of the code, counted in one pass without making them.
std::size_t decodedLength(std::string_view code);

// How many bytes of inserted can go between before and after so that the code decodes into at most maxChars
// characters: the longest start of inserted that fits, 0 when none does. One pass over each part, so that the cost
// of a keystroke follows the code's length and the size of what is pasted.
std::size_t decodedRoom(std::string_view before, std::string_view inserted, std::string_view after,
                        std::size_t maxChars);

} // namespace composition
