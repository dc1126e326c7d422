#include "composition/html/HtmlReader.h"

#include "composition/Unicode.h"
#include "composition/html/Ascii.h"
#include "composition/html/ElementStack.h"
#include "composition/html/LineLayout.h"
#include "composition/html/Names.h"
#include "composition/html/Scanner.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace composition::html {

namespace {

// Walks the HTML once, from its start to its end or to the first limit: the scanner says where each tag and
// text ends, the element stack what is open there and how it looks, and the layout where its characters go.
class Reader
{
public:
    Reader(std::u16string_view html, std::size_t maxChars)
        : m_in(html.substr(0, std::min(html.size(), kMaxHtmlUnits)))
        , m_cutAtEnd(html.size() > kMaxHtmlUnits)
        , m_elements([this] { m_layout.endBlock(); })
        , m_layout(m_elements, maxChars)
    {
    }

    HtmlText run()
    {
        std::size_t i = 0;
        while (i < m_in.size() && !stopped())
            i = m_in.at(i) == u'<' ? markup(i) : text(i);
        if (!stopped() && m_cutAtEnd)
            m_cut = true;
        return {m_layout.finish(), m_cut};
    }

private:
    bool stopped() const { return m_stopped || m_layout.full(); }

    void cut()
    {
        m_cut = true;
        m_stopped = true;
    }

    std::size_t markup(std::size_t i)
    {
        const char16_t next = m_in.at(i + 1);
        if (next == u'!' || next == u'?') {
            m_layout.markup();
            if (m_in.input().substr(i, 4) == u"<!--") {
                const Scanner::Comment comment = m_in.comment(i);
                // Windows' "HTML Format" marks what was copied with these, and programs (Wine among them) pad the
                // fragment with line breaks of their own, which are no part of the copy.
                if (comment.body == u"StartFragment" || comment.body == u"EndFragment")
                    m_layout.fragmentEdge();
                return comment.end;
            }
            return m_in.pastTagEnd(i);
        }
        if (next == u'/' && isAsciiLetter(m_in.at(i + 2)))
            return endTag(i);
        if (isAsciiLetter(next))
            return startTag(i);
        return text(i, true);
    }

    bool countTag()
    {
        m_layout.markup();
        if (++m_tags > kMaxHtmlTags) {
            cut();
            return false;
        }
        return true;
    }

    std::size_t endTag(std::size_t i)
    {
        const std::size_t nameTo = m_in.nameEnd(i + 2);
        const std::string name = asciiName(m_in.input().substr(i + 2, nameTo - i - 2));
        const std::size_t end = m_in.pastTagEnd(nameTo);
        if (!countTag())
            return i;
        if (name == "br") {
            lineBreak();
            return end;
        }
        m_elements.close(name);
        return end;
    }

    std::size_t startTag(std::size_t i)
    {
        const std::size_t nameTo = m_in.nameEnd(i + 1);
        const std::string name = asciiName(m_in.input().substr(i + 1, nameTo - i - 1));
        Attributes attrs;
        const std::size_t end = m_in.attributes(nameTo, attrs);
        if ((name == "td" || name == "th") && !attrs.selfClosed) {
            // Spreadsheets copy rows of empty cells by the thousand; they show nothing and count for nothing.
            if (const std::size_t cellEnd = m_in.emptyCellEnd(end))
                return cellEnd;
        }
        if (!countTag())
            return i;
        const std::uint16_t flags = elementFlags(name);
        if (flags & kRawText)
            return rawText(i, end, name);
        m_elements.closeImplied(name, flags);
        if (name == "br") {
            lineBreak();
            return end;
        }
        if (name == "img") {
            if (m_elements.shown())
                m_layout.image();
            return end;
        }
        const bool block = (flags & kBlock) != 0;
        const bool empty = (flags & kVoid) || attrs.selfClosed;
        if (empty && !block)
            return end;
        const Style style = m_elements.styleOf(name, flags, attrs);
        // What the page hides makes no box, so a block of it is no line either.
        const bool line = block && !style.displayNone;
        if (line)
            m_layout.endBlock();
        if (empty) {
            // An <hr> is a line of its own.
            if (name == "hr" && line && m_elements.shown())
                m_layout.lineOfItsOwn();
            if (line)
                m_layout.endBlock();
            return end;
        }
        if (m_elements.depth() >= kMaxHtmlDepth) {
            cut();
            return i;
        }
        m_elements.open(name, flags, attrs, style);
        return end;
    }

    // The text of an element such as <script> or <style>, which holds no markup and shows nothing, from where its
    // start tag at i ends up to its own end tag; a style sheet is read for the elements after it.
    std::size_t rawText(std::size_t i, std::size_t from, const std::string &name)
    {
        const std::size_t close = m_in.rawTextEnd(from, name);
        if (name == "style")
            m_elements.readStyleSheet(m_in.input().substr(from, close - from));
        if (close < m_in.size() && !countTag())
            return i;
        return m_in.pastTagEnd(close);
    }

    void lineBreak()
    {
        if (m_elements.shown())
            m_layout.lineBreak();
    }

    // Text up to the next markup; literalLt: the '<' at i starts none.
    std::size_t text(std::size_t i, bool literalLt = false)
    {
        const std::size_t n = m_in.size();
        const std::u16string_view in = m_in.input();
        while (i < n && !stopped()) {
            const char16_t c = in[i];
            if (c == u'<' && !literalLt)
                return i;
            literalLt = false;
            if (!m_elements.shown()) {
                ++i;
                continue;
            }
            if (isSpace(c)) {
                m_layout.whiteSpace(c);
                ++i;
                continue;
            }
            if (c == u'&') {
                char32_t codePoint = c;
                const std::size_t next = m_in.reference(i, codePoint);
                m_layout.character(codePoint);
                i = next;
            } else {
                const Utf16CodePoint codePoint = codePointAt(in, i);
                m_layout.character(codePoint.value);
                i += codePoint.length;
            }
        }
        return i;
    }

    Scanner m_in;
    bool m_cutAtEnd;
    ElementStack m_elements;
    LineLayout m_layout;
    std::size_t m_tags = 0;
    bool m_cut = false;
    bool m_stopped = false;
};

} // namespace

} // namespace composition::html

namespace composition {

HtmlText readHtml(std::u16string_view html, std::size_t maxChars) { return html::Reader(html, maxChars).run(); }

} // namespace composition
