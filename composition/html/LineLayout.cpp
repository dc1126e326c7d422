#include "composition/html/LineLayout.h"

#include "composition/html/ElementStack.h"

namespace composition::html {

LineLayout::LineLayout(const ElementStack &elements, std::size_t maxChars)
    : m_elements(elements)
    , m_maxChars(maxChars)
    , m_text(maxChars)
{
}

void LineLayout::character(char32_t codePoint)
{
    m_eatSpace = false;
    flushSpace();
    m_space = Space::AfterText;
    const BannerComposer::Step step = m_composer.next(codePoint);
    if (step.formatLeftOut)
        m_text.noteFormatLeftOut();
    if (step.replacesLast && !m_line.empty()) {
        // The composer only joins a character to the one pushed last.
        m_line.back().ch = *step.byte;
        return;
    }
    if (!step.byte)
        return;
    const Style &s = m_elements.style();
    push({*step.byte, s.colour, s.styles()});
}

void LineLayout::whiteSpace(char16_t c)
{
    m_composer.reset();
    const Style &s = m_elements.style();
    if (s.keepsLineBreaks() && c == u'\n') {
        lineBreak();
        return;
    }
    if (!s.collapsesSpaces()) {
        // A CR of a CR LF, or on its own, is no character of the text.
        if (c != u'\r')
            push({c == u'\t' ? static_cast<unsigned char>('\t') : static_cast<unsigned char>(' '), s.colour,
                  s.styles()});
        return;
    }
    if (m_eatSpace)
        return;
    if (m_space == Space::AfterText) {
        m_space = Space::Pending;
        m_pendingSpace = {static_cast<unsigned char>(' '), s.colour, s.styles()};
    }
}

void LineLayout::lineBreak()
{
    flushSpace();
    m_composer.reset();
    const Style &s = m_elements.style();
    push({kLineBreak, s.colour, s.styles()});
    m_space = Space::AtLineStart;
}

void LineLayout::image()
{
    flushSpace();
    m_composer.reset();
    m_blockHasContent = true;
    m_space = Space::AfterText;
}

void LineLayout::fragmentEdge()
{
    if (m_space == Space::Pending)
        m_space = Space::AfterText;
    m_eatSpace = true;
}

void LineLayout::flushSpace()
{
    if (m_space == Space::Pending) {
        m_space = Space::AfterText;
        push(m_pendingSpace);
    }
}

void LineLayout::push(const FormattedChar &c)
{
    m_blockHasContent = true;
    if (m_line.empty()) {
        m_lineInCell = m_elements.inCell();
        // Cells are laid out without the spaces around their text; the ones before it never count.
        if (m_lineInCell && c.ch == ' ')
            return;
    }
    if (c.ch != ' ' && c.ch != kLineBreak)
        m_lineShows = true;
    if (m_line.size() <= m_maxChars) {
        m_line.push_back(c);
    } else if (m_lineShows && c.ch != ' ') {
        // A line longer than all the room there is: what fits of it is taken, which truncates the text, and
        // nothing after it can be. It goes as it stands, even in a cell: more follows its spaces at the end.
        // A space here proves nothing yet, since a cell's spaces at its end go, so the line waits for more.
        m_lineInCell = false;
        endBlock();
        m_full = true;
    }
}

void LineLayout::endBlock()
{
    if (!m_blockHasContent) {
        m_space = Space::AtLineStart;
        return;
    }
    // White space at a block's end stays, as it does in the toolkit's own import.
    flushSpace();
    const bool blank = !m_lineShows;
    if (blank && !m_seenText && !m_lineInCell && m_blankOnly.size() <= m_maxChars) {
        if (!m_blankOnly.empty())
            m_blankOnly.push_back({kLineBreak, kBlack, {}});
        m_blankOnly.insert(m_blankOnly.end(), m_line.begin(), m_line.end());
    }
    // An empty cell is no line, and nor are blank lines before the first text; blank lines at the end are
    // none either, since they only wait for text that never comes.
    if (!(blank && (m_lineInCell || !m_seenText))) {
        if (m_seenText)
            m_text.breakParagraph();
        m_seenText = m_seenText || !blank;
        if (m_lineInCell) {
            // Cells are laid out on their own, without the spaces around their text (push() left out the ones
            // before it).
            while (!m_line.empty() && m_line.back().ch == ' ')
                m_line.pop_back();
        }
        for (const FormattedChar &c : m_line) {
            if (blank)
                m_text.appendWaiting(c);
            else if (!m_text.append(c))
                break;
        }
        if (m_text.truncated())
            m_full = true;
    }
    m_line.clear();
    m_lineShows = false;
    m_lineInCell = false;
    m_blockHasContent = false;
    m_space = Space::AtLineStart;
    m_composer.reset();
}

RichText LineLayout::finish()
{
    endBlock();
    // A paste of nothing but spaces and line breaks is what it holds, as a copy of just those is.
    if (!m_seenText)
        for (const FormattedChar &c : m_blankOnly)
            if (!m_text.append(c))
                break;
    return m_text.take();
}

} // namespace composition::html
