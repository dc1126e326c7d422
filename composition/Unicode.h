#pragma once

#include <cstddef>
#include <string_view>

namespace composition {

// A code point read from UTF-16, as every reader of outside text and the editor read one: a surrogate pair is one
// code point, a surrogate without its other half the replacement character, as the toolkit's own conversion reads
// it.
struct Utf16CodePoint
{
    char32_t value;
    std::size_t length; // in units of the text: 2 for a pair, else 1
};
Utf16CodePoint codePointAt(std::u16string_view text, std::size_t i);

// Text from outside may come decomposed (NFD), as some systems and web pages write it: "u" followed by a combining
// diaeresis instead of "ü". Windows-1252 has only the composed letters, so every way in composes first, as NFC does,
// and maps to the code page after. The composition is NFC's own for text whose combining marks come in canonical
// order, which is how decomposed text is written.

// The code point NFC makes of the two, or 0 when they stay apart.
char32_t composeCanonical(char32_t first, char32_t second);
// The code point NFC writes for this one (the Ångström sign becomes Å); most stay as they are.
char32_t canonicalSingle(char32_t codePoint);

// Composes a stream of code points one at a time, for readers that take each character as they find it.
class NfcComposer
{
public:
    struct Step
    {
        char32_t codePoint; // the character to take
        bool replacesLast;  // true: it takes the place of the last character taken, with which it composed
    };
    Step next(char32_t codePoint);
    // Nothing before the next code point can compose with it: a tag, a line break, a character left out.
    void reset();

private:
    char32_t m_last = 0;
};

} // namespace composition
