#pragma once

#include "composition/PlainText.h"
#include "composition/RichText.h"
#include "composition/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace composition::html {

class ElementStack;

// Where the characters the reader finds go, and where line breaks and spaces go between them: white space collapses
// as a browser shows it, a block is a line, a table cell a line without the spaces around its text, and blank lines
// go where they show. Characters come in the style of the open elements; what is hidden never comes here.
class LineLayout
{
public:
    LineLayout(const ElementStack &elements, std::size_t maxChars);

    void character(char32_t codePoint);
    void whiteSpace(char16_t c);
    void lineBreak();
    // An image shows no character, but it stands between the spaces around it.
    void image();
    // Something that shows no character but makes its block a line, as an <hr> is.
    void lineOfItsOwn() { m_blockHasContent = true; }
    // Ends the block being read: its line goes to the text by the rules of a paragraph.
    void endBlock();

    // Markup stands between the white space before and after it.
    void markup() { m_eatSpace = false; }
    // The start or the end of a fragment that Windows' "HTML Format" marks: white space next to it is no part of it.
    void fragmentEdge();

    // The room is full: nothing more can be taken.
    bool full() const { return m_full; }
    RichText finish();

private:
    enum class Space : std::uint8_t
    {
        AtLineStart, // white space here shows nothing
        AfterText,   // white space here becomes one space
        Pending      // one space waits for what follows
    };

    void flushSpace();
    void push(const FormattedChar &c);

    const ElementStack &m_elements;
    std::size_t m_maxChars;
    RichTextBuilder m_text;

    // The line being read.
    std::vector<FormattedChar> m_line;
    bool m_lineShows = false;
    bool m_lineInCell = false;
    bool m_blockHasContent = false;

    bool m_seenText = false;
    // The blank lines before any text, for a paste that has nothing else.
    std::vector<FormattedChar> m_blankOnly;
    Space m_space = Space::AtLineStart;
    FormattedChar m_pendingSpace;
    bool m_eatSpace = false;
    BannerComposer m_composer;
    bool m_full = false;
};

} // namespace composition::html
