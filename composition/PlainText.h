#pragma once

#include "composition/RichText.h"
#include "composition/Types.h"
#include "composition/Unicode.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace composition {

// Which characters a banner holds and how a line break is written: every way text enters or leaves the program
// (typing, a paste in any form, a decoded code, the fields' text, the clipboard's plain text) goes through here.

// The banner byte of a character from outside: its Windows-1252 byte, or '?' where the code page has none (the
// platform's own replacement). Characters the game could not show have none at all: the control characters but the
// tab (the C1 ones and so the five bytes Windows-1252 leaves undefined included) and the object replacement
// character that marks a picture. A line break is no character here: each form of text has its own, below for plain
// text.
// Format characters (Unicode's category Cf) have no ink and no byte of their own: none at all either.
std::optional<unsigned char> bannerByte(char32_t codePoint);

// The format characters a banner leaves out, in every field however they come in: Unicode's category Cf, such as
// the zero-width space and joiners, the direction marks, the byte order mark and the bidi embeddings and isolates.
// They would show as a '?' the player never saw, or not at all. The soft hyphen, though Cf too, stays: it is a
// character of the code page, and the palette offers it.
bool isFormatCharacter(char32_t codePoint);

// Characters from outside one at a time as banner bytes, the way every reader and the editor take them: a combining
// mark composes with the character before it as NFC does, and the two become the one byte of the composed letter,
// '?' where Windows-1252 has none.
class BannerComposer
{
public:
    struct Step
    {
        std::optional<unsigned char> byte; // none: the character has none (bannerByte()), and nothing composes with it
        bool replacesLast;                 // the byte takes the place of the last one taken, with which it composed
        bool formatLeftOut = false;        // the character was a format character (isFormatCharacter()), left out
    };
    Step next(char32_t codePoint);
    // Nothing before the next character can compose with it: a tag, a line break, a character taken otherwise.
    void reset() { m_nfc.reset(); }

private:
    NfcComposer m_nfc;
};

// The Unicode line and paragraph separators. Qt's text edit ends a block with the paragraph separator and its HTML
// importer makes a <br> the line separator.
inline constexpr char32_t kLineSeparator = 0x2028;
inline constexpr char32_t kParagraphSeparator = 0x2029;

// The characters that end a line in plain text: CR, LF and the Unicode line and paragraph separators.
bool isLineBreak(char32_t codePoint);

// How many characters at text[i] make one line break in plain text: 2 for CR LF, 1 for a lone CR or LF (and for the
// Unicode line and paragraph separators), 0 for anything else.
std::size_t lineBreakAt(std::u32string_view text, std::size_t i);
std::size_t lineBreakAt(std::string_view bytes, std::size_t i);

// Plain text from outside as banner characters in one format: line breaks by the rule above, everything else
// through bannerByte(). It stops where the builder is full, so the UTF-16 form, read as it stands, costs a paste of
// any size no more than what it takes of it.
void appendPlainText(RichTextBuilder &text, std::u32string_view plain, TColor color);
void appendPlainText(RichTextBuilder &text, std::u16string_view plain, TColor color);
std::vector<FormattedChar> plainTextChars(std::u32string_view text, TColor color, std::size_t maxChars = SIZE_MAX);

// Plain text as a banner code takes it, at most maxBytes bytes of it: line breaks by the rule above (kLineBreak
// each), every other character composed and taken as the BannerComposer takes it. A character Windows-1252 lacks,
// composed or not, is left out rather than replaced: a '?' in a code would be a character the player never wrote.
// Like appendPlainText() it stops at maxBytes, so the UTF-16 form, read as it stands, costs a paste of any size no
// more than what it takes of it.
struct CodeText
{
    std::string bytes;
    bool leftOut = false;       // characters the code page lacks, or control characters, were left out
    bool truncated = false;     // the text went on past maxBytes
    bool formatLeftOut = false; // format characters (isFormatCharacter()) were left out
};
CodeText codeText(std::u32string_view text, std::size_t maxBytes);
CodeText codeText(std::u16string_view text, std::size_t maxBytes);

// The plain text of characters, the platform's way: each byte as it is, CR LF for a line break.
void appendPlainChar(std::string &text, unsigned char ch);
std::string plainText(std::span<const FormattedChar> chars);

} // namespace composition
