#pragma once

#include <string>
#include <string_view>

namespace composition {

// What the palette tells the player about a character: its German name, as a German player would say it, and how
// to type it straight into the game. Names and texts are UTF-8, ready for the window; the character is a
// Windows-1252 byte.

// The name of a palette character; empty for a byte the palette does not hold.
std::string_view characterName(unsigned char byte);

// How to type the character on Windows: Alt+0 and its three-digit Windows-1252 code on the numeric keypad gives the
// same character on every keyboard layout, "Alt+0171" for «; the space is "Leertaste".
std::string keystrokeText(unsigned char byte);

// One line for the status line and the screen reader: the character, its name and its keystroke, three spaces
// apart, "«   Linkes Guillemet   Alt+0171". The space and the characters that draw as nothing (the soft hyphen,
// DEL) begin with their name instead, which says so. Empty for a byte the palette does not hold.
std::string characterDescription(unsigned char byte);

} // namespace composition
