#include "composition/HtmlBound.h"

#include "composition/PlainText.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace composition {

namespace {

// What the toolkit counts as white space between words and inside tags.
bool isSpace(char16_t c)
{
    return (c >= 9 && c <= 13) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == kLineSeparator || c == kParagraphSeparator || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isOneOf(std::u16string_view name, std::initializer_list<std::u16string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that take no content: whatever follows is their sibling.
bool isVoid(std::u16string_view name) { return isOneOf(name, {u"br", u"hr", u"img", u"meta"}); }

bool isBlock(std::u16string_view name)
{
    return isOneOf(name,
                   {u"address", u"blockquote", u"body", u"center", u"dd", u"div", u"dl", u"dt",  u"h1", u"h2", u"h3",
                    u"h4",      u"h5",         u"h6",   u"html",   u"li", u"ol",  u"p",  u"pre", u"td", u"th", u"ul"});
}

// Elements whose text never shows.
bool isHidden(std::u16string_view name) { return isOneOf(name, {u"head", u"script", u"style", u"title"}); }

class Bounder
{
public:
    Bounder(std::u16string_view in, std::size_t maxChars)
        : m_in(in)
        , m_maxChars(maxChars > SIZE_MAX - kMargin ? SIZE_MAX : maxChars + kMargin)
    {
    }

    BoundedHtml run()
    {
        std::size_t i = 0;
        while (i < m_in.size() && !m_truncated)
            i = m_in[i] == u'<' ? tag(i) : text(i);
        flush(std::min(i, m_in.size()));
        return {std::move(m_out), m_truncated};
    }

private:
    // Characters past the limit that are still taken, so that what truncating does to the text near it (a word split
    // in two, a space the next tag would have dropped) lies beyond the characters that are kept.
    static constexpr std::size_t kMargin = 64;

    struct Open
    {
        std::u16string name;
    };

    std::size_t eatSpace(std::size_t j) const
    {
        while (j < m_in.size() && isSpace(m_in[j]) && m_in[j] != kParagraphSeparator)
            ++j;
        return j;
    }

    // One word, possibly quoted, as the toolkit reads a tag name or an attribute: returns where it ends; name, if
    // given, receives it in lower case.
    std::size_t word(std::size_t j, std::u16string *name = nullptr) const
    {
        const std::size_t n = m_in.size();
        std::size_t from = j;
        std::size_t to = j;
        if (j < n && m_in[j] == u'"') {
            from = ++j;
            while (j < n && m_in[j] != u'"')
                ++j;
            to = j;
            j = std::min(j + 1, n);
        } else if (j < n && m_in[j] == u'\'') {
            from = ++j;
            // A quote right after a backslash does not end the value.
            while (j < n && !(m_in[j] == u'\'' && m_in[j - 1] != u'\\'))
                ++j;
            to = j;
            j = std::min(j + 1, n);
        } else {
            while (j < n) {
                const char16_t c = m_in[j];
                if (c == u'>' || (c == u'/' && j + 1 < n && m_in[j + 1] == u'>') || c == u'<' || c == u'=' ||
                    isSpace(c))
                    break;
                ++j;
            }
            to = j;
        }
        if (name) {
            name->clear();
            // Names the checks below look for are short; a longer word is none of them.
            for (std::size_t k = from; k < to && name->size() < 16; ++k) {
                const char16_t c = m_in[k];
                *name += c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
            }
            if (to - from > 16)
                *name += u'?';
        }
        return j;
    }

    // The end of a start tag whose name ends at j: past its attributes and the next '>'.
    std::size_t startTagEnd(std::size_t j, bool &selfClosed) const
    {
        const std::size_t n = m_in.size();
        if (j < n && isSpace(m_in[j])) {
            while (j < n) {
                j = eatSpace(j);
                if (j < n && (m_in[j] == u'>' || m_in[j] == u'/'))
                    break;
                std::u16string key;
                j = word(j, &key);
                if (key.empty())
                    break;
                j = eatSpace(j);
                if (j < n && m_in[j] == u'=') {
                    j = eatSpace(j + 1);
                    j = word(j);
                }
            }
        }
        selfClosed = false;
        while (j < n && m_in[j] != u'>') {
            if (m_in[j] == u'/')
                selfClosed = true;
            ++j;
        }
        return std::min(j + 1, n);
    }

    // The end of a close tag whose '/' is at j, and its name.
    std::size_t closeTagEnd(std::size_t j, std::u16string &name) const
    {
        j = word(j + 1, &name);
        while (!name.empty() && isSpace(name.back()))
            name.pop_back();
        while (j < m_in.size() && m_in[j] != u'>')
            ++j;
        return std::min(j + 1, m_in.size());
    }

    // A table cell whose start tag ends at j holds nothing but white space: where what is left out ends, or 0.
    std::size_t emptyCellEnd(std::size_t j) const
    {
        const std::size_t n = m_in.size();
        while (j < n && isSpace(m_in[j]))
            ++j;
        if (j >= n || m_in[j] != u'<')
            return 0;
        const std::size_t next = eatSpace(j + 1);
        std::u16string name;
        if (next < n && m_in[next] == u'/') {
            const std::size_t end = closeTagEnd(next, name);
            if (name == u"td" || name == u"th")
                return end;
            // The row or the table ends the cell.
            return isOneOf(name, {u"tr", u"table", u"tbody", u"thead", u"tfoot"}) ? j : 0;
        }
        word(next, &name);
        return isOneOf(name, {u"td", u"th", u"tr"}) ? j : 0;
    }

    std::size_t emitted(std::size_t at) const { return m_out.size() + (at - m_copyFrom); }

    void flush(std::size_t to)
    {
        if (to > m_copyFrom)
            m_out.append(m_in.substr(m_copyFrom, to - m_copyFrom));
        m_copyFrom = to;
    }

    // Leaves out [from, to).
    void drop(std::size_t from, std::size_t to)
    {
        flush(from);
        m_copyFrom = to;
    }

    std::size_t truncateAt(std::size_t at)
    {
        flush(at);
        m_truncated = true;
        return at;
    }

    bool within(std::size_t from, std::size_t to) { return emitted(from) + (to - from) <= kMaxHtmlUnits; }

    void popAbove(std::size_t keep)
    {
        while (m_open.size() > keep) {
            if (isHidden(m_open.back().name))
                --m_hidden;
            if (m_open.back().name == u"style")
                --m_styles;
            m_open.pop_back();
        }
    }

    // Pops until the innermost open element is one of names, if one of them is open.
    void closeDownTo(std::initializer_list<std::u16string_view> names)
    {
        for (std::size_t k = m_open.size(); k > 0; --k) {
            if (isOneOf(m_open[k - 1].name, names)) {
                popAbove(k);
                return;
            }
        }
    }

    // The elements a start tag closes without saying so, as the toolkit builds its tree.
    void closeImplied(const std::u16string &name)
    {
        if (name == u"td" || name == u"th") {
            closeDownTo({u"tr"});
        } else if (name == u"tr") {
            closeDownTo({u"table", u"thead", u"tbody", u"tfoot"});
        } else if (isOneOf(name, {u"thead", u"tbody", u"tfoot", u"caption"})) {
            closeDownTo({u"table"});
        } else if (name == u"p") {
            // A paragraph inside a paragraph closes the first one and the inline elements in it.
            for (std::size_t k = m_open.size(); k > 0; --k) {
                if (isBlock(m_open[k - 1].name)) {
                    if (m_open[k - 1].name == u"p")
                        popAbove(k - 1);
                    return;
                }
            }
        } else if (name == u"li") {
            if (!m_open.empty() && m_open.back().name == u"li")
                popAbove(m_open.size() - 1);
        } else if (name == u"body") {
            for (std::size_t k = 0; k < m_open.size(); ++k) {
                if (m_open[k].name == u"head") {
                    popAbove(k);
                    return;
                }
            }
        }
    }

    std::size_t tag(std::size_t i)
    {
        const std::size_t n = m_in.size();
        const std::size_t j = eatSpace(i + 1);
        if (j < n && m_in[j] == u'!') {
            std::size_t end;
            if (j + 2 < n && m_in[j + 1] == u'-' && m_in[j + 2] == u'-') {
                const std::size_t close = m_in.find(u"-->", j + 3);
                end = close == std::u16string_view::npos ? n : close + 3;
            } else {
                end = m_in.find(u'>', j);
                end = end == std::u16string_view::npos ? n : end + 1;
            }
            return within(i, end) ? end : truncateAt(i);
        }
        if (j < n && m_in[j] == u'/') {
            std::u16string name;
            const std::size_t end = closeTagEnd(j, name);
            if (++m_tags > kMaxHtmlTags || !within(i, end))
                return truncateAt(i);
            for (std::size_t k = m_open.size(); k > 0; --k) {
                if (m_open[k - 1].name == name) {
                    popAbove(k - 1);
                    break;
                }
            }
            return end;
        }

        std::u16string name;
        const std::size_t nameEnd = word(j, &name);
        bool selfClosed = false;
        const std::size_t end = startTagEnd(nameEnd, selfClosed);
        if ((name == u"td" || name == u"th") && !selfClosed) {
            if (const std::size_t cellEnd = emptyCellEnd(end)) {
                drop(i, cellEnd);
                return cellEnd;
            }
        }
        if (++m_tags > kMaxHtmlTags)
            return truncateAt(i);
        if (name == u"img") {
            // The object replacement character is what the toolkit makes of an image, and no banner character.
            if (!within(i, i + 1))
                return truncateAt(i);
            drop(i, end);
            m_out += u'\uFFFC';
            return end;
        }
        if (!within(i, end))
            return truncateAt(i);
        closeImplied(name);
        if (!isVoid(name) && !selfClosed) {
            if (m_open.size() >= kMaxHtmlDepth)
                return truncateAt(i);
            if (isHidden(name))
                ++m_hidden;
            if (name == u"style")
                ++m_styles;
            m_open.push_back({std::move(name)});
        }
        return end;
    }

    std::size_t text(std::size_t i)
    {
        const std::size_t n = m_in.size();
        if (m_styles > 0) {
            // Style sheet text past its limit is left out; it is cheap to skip and would be dear to apply.
            std::size_t next = m_in.find(u'<', i);
            next = next == std::u16string_view::npos ? n : next;
            const std::size_t room = m_styleUnits < kMaxStyleSheetUnits ? kMaxStyleSheetUnits - m_styleUnits : 0;
            const std::size_t kept = std::min(room, next - i);
            m_styleUnits += kept;
            if (!within(i, i + kept))
                return truncateAt(i);
            drop(i + kept, next);
            return next;
        }
        while (i < n && m_in[i] != u'<') {
            if (!within(i, i + 1))
                return truncateAt(i);
            const char16_t c = m_in[i];
            std::size_t end = i + 1;
            if (c == u'&') {
                // An entity is one character, as far as it goes: up to nine characters before a ';'.
                for (std::size_t k = i + 1; k < n && k - i <= 9; ++k) {
                    if (m_in[k] == u';') {
                        if (within(i, k + 1))
                            end = k + 1;
                        break;
                    }
                    if (isSpace(m_in[k]) || m_in[k] == u'<')
                        break;
                }
            } else if (isSpace(c)) {
                i = end;
                continue;
            }
            if (m_hidden == 0 && ++m_chars > m_maxChars)
                return truncateAt(i);
            i = end;
        }
        return i;
    }

    std::u16string_view m_in;
    std::size_t m_maxChars;
    std::u16string m_out;
    std::size_t m_copyFrom = 0;
    std::size_t m_tags = 0;
    std::size_t m_chars = 0;
    std::size_t m_styleUnits = 0;
    std::size_t m_hidden = 0;
    std::size_t m_styles = 0;
    std::vector<Open> m_open;
    bool m_truncated = false;
};

} // namespace

BoundedHtml boundHtml(std::u16string_view html, std::size_t maxChars) { return Bounder(html, maxChars).run(); }

} // namespace composition
