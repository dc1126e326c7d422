#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace composition {

// Finding a palette character by what a player calls it: its German name (composition/CharacterNames), a few other
// names players use ("Grad" for °), its Alt code, or the character itself.
//
// What is typed splits into words at spaces, and each word must fit the character; a word fits when
//   - it is the character itself, typed or pasted ("§");
//   - it is the character's Alt code, with or without its leading zeros ("0167", "167"), or the start of one;
//   - it is a word of one of the character's names, or the start of one; names split into words at spaces, hyphens
//     and brackets, so "euro" fits "Euro-Zeichen" and "eszett" "Scharfes s (Eszett)";
//   - it is one typo (a letter wrong, missing, extra, or two swapped) off such a word or start, if it has at least
//     five letters and no name holds it as it is: "paragarf" fits "Paragrafenzeichen", "eruo" fits nothing, and
//     "kleiner" fits "Kleiner Zirkumflex" but not "Kleines a".
// Case does not matter, and ä, ae and a are one letter, as are ö, oe and o, ü, ue and u, and ß and ss. A word
// followed by a space that is itself a word of some name means that word and no longer the start of another:
// "kleine tilde" finds "Kleine Tilde" and not "Kleines a mit Tilde".
//
// The characters come best first, each by its weakest word: the character itself, then those whose words all fit
// as whole words as spelt (ä or ae, ß or ss), then once ä is a, ö o and ü u, then as starts, then with a typo.
// Within each, a name typed whole comes first ("grosses a" gives A, "Großes A", before Ä and Å), then palette
// order. The work grows with the length of what is typed times the names' length, never more.
std::vector<unsigned char> searchCharacters(std::u16string_view typed);

// The last different characters the player inserted, newest first, for a search line that is still empty. Kept in
// memory only, like everything else.
class RecentCharacters
{
public:
    static constexpr std::size_t kKept = 8;

    // The character moves to the front; the oldest beyond kKept goes.
    void remember(unsigned char byte);
    const std::vector<unsigned char> &newestFirst() const { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

} // namespace composition
