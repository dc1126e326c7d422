/*
 * Collects formatted characters up to maxChars. Characters given to appendWaiting are held back
 * and enter the text only just before the next append, so trailing breaks never end it. Once an
 * append finds too little room, the text is marked truncated and every later append fails.
 */
#include "composition/RichText.h"

#include <utility>

namespace composition {

RichTextBuilder::RichTextBuilder(std::size_t maxChars)
    : m_maxChars(maxChars)
{
}

bool RichTextBuilder::append(const FormattedChar &c)
{
    if (m_text.truncated)
        return false;
    const std::size_t room = m_maxChars - m_text.chars.size();
    // The waiting characters and c must both fit: with maxChars 3, two taken and one waiting, room
    // is 1 and nothing is added.
    if (m_waitingOverflow || m_waiting.size() >= room) {
        m_text.truncated = true;
        return false;
    }
    for (const Waiting &w : m_waiting)
        m_text.chars.push_back(w.takesNextFormat ? FormattedChar{w.c.ch, c.color, c.styles} : w.c);
    m_waiting.clear();
    m_text.chars.push_back(c);
    return true;
}

void RichTextBuilder::breakParagraph() { appendWaiting({kLineBreak, kBlack, {}}, true); }

void RichTextBuilder::appendWaiting(const FormattedChar &c) { appendWaiting(c, false); }

void RichTextBuilder::appendWaiting(const FormattedChar &c, bool takesNextFormat)
{
    if (m_waiting.size() >= m_maxChars - m_text.chars.size())
        m_waitingOverflow = true;
    else
        m_waiting.push_back({c, takesNextFormat});
}

bool RichTextBuilder::replaceLast(unsigned char ch)
{
    // A waiting character stands between the last one and the new, so nothing composes across it.
    if (m_text.chars.empty() || !m_waiting.empty() || m_waitingOverflow || m_text.truncated)
        return false;
    m_text.chars.back().ch = ch;
    return true;
}

RichText RichTextBuilder::take()
{
    m_waiting.clear();
    m_waitingOverflow = false;
    // Resets the truncated flag too, so the builder starts over.
    return std::exchange(m_text, {});
}

} // namespace composition
