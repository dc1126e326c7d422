#pragma once

#include "composition/Types.h"

#include <cstddef>
#include <optional>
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

// The small tilde of Windows-1252, which the game shows as text before any letter: what a tilde read as a code is
// written as when the player means it as text.
inline constexpr unsigned char kTextTilde = 0x98;

// What a code does: sets a colour, or switches styles on or off.
struct CodeMeaning
{
    char letter;
    std::optional<TColor> colour;
    TFontStyles toggles;
};

// What the code starting at i does, as the decoder reads it: a tilde at i directly followed by a code letter. No
// code letter is a tilde, so no tilde is ever taken as the letter of the code before it, and this holds wherever
// the reading starts. None for a tilde that is text and for every other byte.
std::optional<CodeMeaning> codeAt(std::string_view code, std::size_t i);

// The letter of the colour's code (r, g, b or k), or 0 for a colour the game lacks.
char colourCodeLetter(TColor c);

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
