#pragma once

#include "composition/Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace composition {

// Styled text as a reader finds it (a paste in any form, typed text), and the one rule for how far it goes and
// where its line breaks are written.
struct RichText
{
    std::vector<FormattedChar> chars; // colour clWindowText where the content gives the character no colour of its own
    bool truncated = false;           // characters were left out because the maximum was reached
    bool formatLeftOut = false;       // format characters, which a banner never holds, were left out
};

// Collects the characters a reader finds, up to a maximum. Whatever does not fit is left out and marks the text
// truncated; from then on nothing more is taken, so a reader can stop there and its work follows the room it was
// given.
//
// A line break shows nothing, so it must never start a formatting run of its own. A break that ends a paragraph
// therefore waits for the next character and takes its format, and breaks with no character after them are never
// written: the mark of the last paragraph and empty paragraphs at the end give no character. The same goes for a
// blank line's own text, which waits with them. A break inside a paragraph (RTF's \line, HTML's <br>, any break of
// plain text) is a character like any other. What waits is written only together with the character that follows
// it, or not at all. Once the text is in a field, the field reads each break as the text before it (a break with no
// text before it as the text after it), so that the code never switches colour or style at a break either.
class RichTextBuilder
{
public:
    explicit RichTextBuilder(std::size_t maxChars = SIZE_MAX);

    // Takes the character after whatever waits for it. False when they do not fit together: the text is truncated
    // and nothing more is taken.
    bool append(const FormattedChar &c);
    // A paragraph break, written in the format of the character that follows it.
    void breakParagraph();
    // A character of a line that is blank so far: written only if a character follows, in its own format.
    void appendWaiting(const FormattedChar &c);
    // Gives the character taken last another byte, if nothing waits after it: a combining mark that followed it
    // composed with it. False when there is no such character.
    bool replaceLast(unsigned char ch);

    bool truncated() const { return m_text.truncated; }
    // A format character was left out (composition/PlainText.h), which the note on the text names.
    void noteFormatLeftOut() { m_text.formatLeftOut = true; }
    // The text so far; what still waits is dropped.
    RichText take();

private:
    void appendWaiting(const FormattedChar &c, bool takesNextFormat);

    struct Waiting
    {
        FormattedChar c;
        bool takesNextFormat;
    };

    std::size_t m_maxChars;
    RichText m_text;
    // Never more than the room left: what waits beyond it could never be written with a character after it.
    std::vector<Waiting> m_waiting;
    bool m_waitingOverflow = false;
};

// Calls f with each longest run of characters of one colour and one set of styles, in order: the unit a format is
// written or set in.
template <typename F> void forEachFormatRun(std::span<const FormattedChar> chars, F &&f)
{
    std::size_t start = 0;
    while (start < chars.size()) {
        std::size_t end = start + 1;
        while (end < chars.size() && chars[end].color == chars[start].color && chars[end].styles == chars[start].styles)
            ++end;
        f(chars.subspan(start, end - start));
        start = end;
    }
}

} // namespace composition
