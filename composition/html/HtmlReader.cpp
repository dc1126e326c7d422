#include "composition/html/HtmlReader.h"

#include "composition/Cp1252.h"
#include "composition/PlainText.h"
#include "composition/html/Ascii.h"
#include "composition/html/Css.h"
#include "composition/html/Names.h"
#include "composition/html/StyleSheet.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace composition::html {

namespace {

struct Attributes
{
    std::u16string_view style;
    std::u16string_view classes;
    std::u16string_view id;
    std::u16string_view colour;
    bool hasColour = false;
    bool selfClosed = false;
};

// One open element.
struct Open
{
    std::string name;
    Style style;
    std::uint16_t flags;
    // Where in the stack the innermost open block, row and table (or table section) are, counting from 1; 0 for none.
    std::uint32_t innermostBlock = 0;
    std::uint32_t row = 0;
    std::uint32_t table = 0;
};

class Reader
{
public:
    Reader(std::u16string_view html, std::size_t maxChars)
        : m_in(html.substr(0, std::min(html.size(), kMaxHtmlUnits)))
        , m_cutAtEnd(html.size() > kMaxHtmlUnits)
        , m_maxChars(maxChars)
        , m_text(maxChars)
    {
    }

    HtmlText run()
    {
        std::size_t i = 0;
        while (i < m_in.size() && !m_stopped)
            i = m_in[i] == u'<' ? markup(i) : text(i);
        if (!m_stopped && m_cutAtEnd)
            m_cut = true;
        endBlock();
        // A paste of nothing but spaces and line breaks is what it holds, as a copy of just those is.
        if (!m_seenText)
            for (const FormattedChar &c : m_blankOnly)
                if (!m_text.append(c))
                    break;
        return {m_text.take(), m_cut};
    }

private:
    enum class Space : std::uint8_t
    {
        AtLineStart, // white space here shows nothing
        AfterText,   // white space here becomes one space
        Pending      // one space waits for what follows
    };

    const Style &style() const { return m_open.empty() ? m_rootStyle : m_open.back().style; }

    void cut()
    {
        m_cut = true;
        m_stopped = true;
    }

    // --- markup ---

    std::size_t markup(std::size_t i)
    {
        const std::size_t n = m_in.size();
        const char16_t next = i + 1 < n ? m_in[i + 1] : 0;
        if (next == u'!' || next == u'?') {
            m_eatSpace = false;
            if (m_in.substr(i, 4) == u"<!--") {
                const std::size_t close = m_in.find(u"-->", i + 4);
                const std::size_t end = close == std::u16string_view::npos ? n : close + 3;
                const std::u16string_view body =
                    m_in.substr(i + 4, (close == std::u16string_view::npos ? n : close) - i - 4);
                // Windows' "HTML Format" marks what was copied with these, and programs (Wine among them) pad the
                // fragment with line breaks of their own, which are no part of the copy.
                if (body == u"StartFragment" || body == u"EndFragment") {
                    if (m_space == Space::Pending)
                        m_space = Space::AfterText;
                    m_eatSpace = true;
                }
                return end;
            }
            const std::size_t close = m_in.find(u'>', i);
            return close == std::u16string_view::npos ? n : close + 1;
        }
        if (next == u'/' && i + 2 < n && isAsciiLetter(m_in[i + 2]))
            return endTag(i);
        if (isAsciiLetter(next))
            return startTag(i);
        return text(i, true);
    }

    std::size_t nameEnd(std::size_t j) const
    {
        while (j < m_in.size() && !isSpace(m_in[j]) && m_in[j] != u'/' && m_in[j] != u'>')
            ++j;
        return j;
    }

    // Past the attributes and the '>' of a tag whose name ends at j; the attributes the reader follows go to attrs.
    std::size_t attributes(std::size_t j, Attributes &attrs) const
    {
        const std::size_t n = m_in.size();
        while (j < n) {
            while (j < n && isSpace(m_in[j]))
                ++j;
            if (j >= n)
                break;
            if (m_in[j] == u'>')
                return j + 1;
            if (m_in[j] == u'/') {
                attrs.selfClosed = j + 1 < n && m_in[j + 1] == u'>';
                ++j;
                continue;
            }
            const std::size_t from = j;
            while (j < n && !isSpace(m_in[j]) && m_in[j] != u'=' && m_in[j] != u'>' && !(m_in[j] == u'/' && j > from))
                ++j;
            if (j == from)
                ++j; // a lone '=' or the like
            const std::u16string_view name = m_in.substr(from, j - from);
            while (j < n && isSpace(m_in[j]))
                ++j;
            std::u16string_view value;
            if (j < n && m_in[j] == u'=') {
                ++j;
                while (j < n && isSpace(m_in[j]))
                    ++j;
                if (j < n && (m_in[j] == u'"' || m_in[j] == u'\'')) {
                    const char16_t quote = m_in[j];
                    const std::size_t close = m_in.find(quote, j + 1);
                    const std::size_t end = close == std::u16string_view::npos ? n : close;
                    value = m_in.substr(j + 1, end - j - 1);
                    j = std::min(end + 1, n);
                } else {
                    const std::size_t start = j;
                    while (j < n && !isSpace(m_in[j]) && m_in[j] != u'>')
                        ++j;
                    value = m_in.substr(start, j - start);
                }
            }
            attrs.selfClosed = false;
            if (equalsIgnoringCase(name, "style"))
                attrs.style = value;
            else if (equalsIgnoringCase(name, "class"))
                attrs.classes = value;
            else if (equalsIgnoringCase(name, "id"))
                attrs.id = value;
            else if (equalsIgnoringCase(name, "color")) {
                attrs.colour = value;
                attrs.hasColour = true;
            }
        }
        return n;
    }

    bool countTag()
    {
        m_eatSpace = false;
        if (++m_tags > kMaxHtmlTags) {
            cut();
            return false;
        }
        return true;
    }

    std::size_t endTag(std::size_t i)
    {
        const std::size_t nameTo = nameEnd(i + 2);
        const std::string name = asciiName(m_in.substr(i + 2, nameTo - i - 2));
        const std::size_t close = m_in.find(u'>', nameTo);
        const std::size_t end = close == std::u16string_view::npos ? m_in.size() : close + 1;
        if (!countTag())
            return i;
        if (name == "br") {
            lineBreak();
            return end;
        }
        const auto open = m_openCount.find(name);
        if (open == m_openCount.end() || open->second == 0)
            return end;
        while (!m_open.empty()) {
            const bool last = m_open.back().name == name;
            pop();
            if (last)
                break;
        }
        return end;
    }

    // A table cell that holds nothing but white space up to its end: where what is left out of it ends, or 0.
    std::size_t emptyCellEnd(std::size_t j) const
    {
        const std::size_t n = m_in.size();
        while (j < n && isSpace(m_in[j]))
            ++j;
        if (j + 1 >= n || m_in[j] != u'<')
            return 0;
        const bool closing = m_in[j + 1] == u'/';
        const std::size_t from = j + (closing ? 2 : 1);
        const std::string name = asciiName(m_in.substr(from, nameEnd(from) - from));
        if (closing && (name == "td" || name == "th")) {
            const std::size_t close = m_in.find(u'>', from);
            return close == std::u16string_view::npos ? n : close + 1;
        }
        if (closing)
            return name == "tr" || (elementFlags(name) & kTableSection) ? j : 0;
        return name == "td" || name == "th" || name == "tr" ? j : 0;
    }

    std::size_t startTag(std::size_t i)
    {
        const std::size_t nameTo = nameEnd(i + 1);
        const std::string name = asciiName(m_in.substr(i + 1, nameTo - i - 1));
        Attributes attrs;
        const std::size_t end = attributes(nameTo, attrs);
        if ((name == "td" || name == "th") && !attrs.selfClosed) {
            // Spreadsheets copy rows of empty cells by the thousand; they show nothing and count for nothing.
            if (const std::size_t cellEnd = emptyCellEnd(end))
                return cellEnd;
        }
        if (!countTag())
            return i;
        const std::uint16_t flags = elementFlags(name);
        if (flags & kRawText) {
            const std::size_t close = rawTextEnd(end, name);
            if (name == "style")
                readStyleSheet(m_in.substr(end, close - end));
            if (close < m_in.size() && !countTag())
                return i;
            const std::size_t gt = m_in.find(u'>', close);
            return gt == std::u16string_view::npos ? m_in.size() : gt + 1;
        }
        closeImplied(name, flags);
        if (name == "br") {
            lineBreak();
            return end;
        }
        if (name == "img") {
            image();
            return end;
        }
        const bool block = (flags & kBlock) != 0;
        if (block)
            endBlock();
        if ((flags & kVoid) || attrs.selfClosed) {
            // An <hr> is a line of its own.
            if (name == "hr" && style().shown())
                m_blockHasContent = true;
            if (block)
                endBlock();
            return end;
        }
        if (m_open.size() >= kMaxHtmlDepth) {
            cut();
            return i;
        }
        push(name, flags, attrs);
        return end;
    }

    std::size_t rawTextEnd(std::size_t from, std::string_view name) const
    {
        for (std::size_t j = m_in.find(u"</", from); j != std::u16string_view::npos; j = m_in.find(u"</", j + 2)) {
            const std::u16string_view candidate = m_in.substr(j + 2, name.size());
            if (equalsIgnoringCase(candidate, name))
                return j;
        }
        return m_in.size();
    }

    void readStyleSheet(std::u16string_view sheet)
    {
        // Past its limit, style sheet text is left out: cheap to skip, and no copy carries that much.
        const std::size_t room = kMaxStyleSheetUnits - std::min(m_styleUnits, kMaxStyleSheetUnits);
        sheet = sheet.substr(0, std::min(sheet.size(), room));
        m_styleUnits += sheet.size();
        m_sheet.parse(sheet, m_order);
    }

    // Pops the open elements above the one at position k (counted from 1), and it too.
    void popTo(std::uint32_t k)
    {
        while (m_open.size() >= k && k > 0)
            pop();
    }

    bool innermostBlockIs(std::string_view name) const
    {
        if (m_open.empty())
            return false;
        const std::uint32_t b = m_open.back().innermostBlock;
        return b > 0 && m_open[b - 1].name == name;
    }

    void popAbove(std::uint32_t k)
    {
        while (m_open.size() > k)
            pop();
    }

    // The elements a start tag closes without saying so. Each step finds what it closes in the stack in one look, so
    // that no tag costs more than the elements it closes.
    void closeImplied(const std::string &name, std::uint16_t flags)
    {
        if (m_open.empty())
            return;
        if (name == "td" || name == "th") {
            if (const std::uint32_t row = m_open.back().row)
                popAbove(row);
        } else if (name == "tr") {
            if (const std::uint32_t table = m_open.back().table)
                popAbove(table);
        } else if (name == "thead" || name == "tbody" || name == "tfoot" || name == "caption") {
            if (const std::uint32_t table = m_open.back().table)
                popAbove(m_open[table - 1].name == "table" ? table : table - 1);
        } else if (name == "li" || name == "dt" || name == "dd") {
            while (innermostBlockIs("p"))
                popTo(m_open.back().innermostBlock);
            if (innermostBlockIs(name) || (name != "li" && (innermostBlockIs("dt") || innermostBlockIs("dd"))))
                popTo(m_open.back().innermostBlock);
        } else if (name == "body") {
            if (m_head > 0)
                popTo(m_head);
        }
        if ((flags & kClosesParagraph) && innermostBlockIs("p"))
            popTo(m_open.back().innermostBlock);
    }

    void push(const std::string &name, std::uint16_t flags, const Attributes &attrs)
    {
        Style s = style();
        s.bold = s.bold || (flags & kBold);
        s.italic = s.italic || (flags & kItalic);
        s.underline = s.underline || (flags & kUnderline);
        s.strike = s.strike || (flags & kStrike);
        if (flags & kPre)
            s.whiteSpace = WhiteSpace::Pre;
        s.displayNone = s.displayNone || (flags & kHidden);
        if (attrs.hasColour && name == "font")
            if (const auto colour = parseColour(attrs.colour))
                s.colour = *colour;
        Declarations declarations;
        if (!m_sheet.empty())
            declarations = m_sheet.match(name, attrs.classes, attrs.id);
        if (!attrs.style.empty()) {
            Declarations inline_;
            parseDeclarations(attrs.style, m_order, inline_);
            declarations.override(inline_);
        }
        declarations.applyTo(s);

        Open open{name, s, flags};
        const bool block = (flags & kBlock) != 0;
        const std::uint32_t self = std::uint32_t(m_open.size() + 1);
        if (!m_open.empty()) {
            open.innermostBlock = m_open.back().innermostBlock;
            open.row = m_open.back().row;
            open.table = m_open.back().table;
        }
        if (block)
            open.innermostBlock = self;
        if (name == "tr")
            open.row = self;
        if (flags & kTableSection) {
            open.table = self;
            open.row = 0;
        }
        if (flags & kCell)
            ++m_cells;
        if (name == "head" && m_head == 0)
            m_head = self;
        ++m_openCount[name];
        m_open.push_back(std::move(open));
    }

    void pop()
    {
        Open &top = m_open.back();
        if (top.flags & kBlock)
            endBlock();
        if (top.flags & kCell)
            --m_cells;
        if (m_head == m_open.size())
            m_head = 0;
        --m_openCount[top.name];
        m_open.pop_back();
    }

    // --- text ---

    std::size_t entity(std::size_t i, char32_t &codePoint) const
    {
        // "&name;", "&#123;" or "&#x7b;"; anything else is the '&' itself.
        codePoint = u'&';
        const std::size_t n = m_in.size();
        std::size_t j = i + 1;
        constexpr std::size_t kMaxEntity = 12;
        if (j < n && m_in[j] == u'#') {
            ++j;
            const bool hex = j < n && (m_in[j] == u'x' || m_in[j] == u'X');
            if (hex)
                ++j;
            std::uint32_t value = 0;
            const std::size_t from = j;
            while (j < n && j - from < kMaxEntity) {
                const auto digit = hex ? hexDigit(m_in[j])
                                       : (isAsciiDigit(m_in[j]) ? std::optional<int>(m_in[j] - u'0') : std::nullopt);
                if (!digit)
                    break;
                value = value * (hex ? 16 : 10) + std::uint32_t(*digit);
                if (value > 0x10FFFF)
                    value = 0x110000;
                ++j;
            }
            if (j == from || j >= n || m_in[j] != u';')
                return i + 1;
            // HTML reads 128 to 159 as Windows-1252, as browsers do.
            if (value >= 0x80 && value <= 0x9F)
                value = toUnicode(static_cast<unsigned char>(value));
            codePoint = value == 0 || value > 0x10FFFF ? 0xFFFD : char32_t(value);
            return j + 1;
        }
        const std::size_t from = j;
        while (j < n && j - from <= kMaxEntity && (isAsciiLetter(m_in[j]) || isAsciiDigit(m_in[j])))
            ++j;
        if (j == from || j >= n || m_in[j] != u';')
            return i + 1;
        const auto value = characterReference(asciiName(m_in.substr(from, j - from), false));
        if (!value)
            return i + 1;
        codePoint = *value;
        return j + 1;
    }

    // Text up to the next markup; literalLt: the '<' at i starts none.
    std::size_t text(std::size_t i, bool literalLt = false)
    {
        const std::size_t n = m_in.size();
        while (i < n && !m_stopped) {
            const char16_t c = m_in[i];
            if (c == u'<' && !literalLt)
                return i;
            literalLt = false;
            if (!style().shown()) {
                ++i;
                continue;
            }
            if (isSpace(c)) {
                whiteSpace(c);
                ++i;
                continue;
            }
            m_eatSpace = false;
            if (c == u'&') {
                char32_t codePoint = c;
                const std::size_t next = entity(i, codePoint);
                character(codePoint);
                i = next;
            } else {
                const Utf16CodePoint codePoint = codePointAt(m_in, i);
                character(codePoint.value);
                i += codePoint.length;
            }
        }
        return i;
    }

    void whiteSpace(char16_t c)
    {
        m_composer.reset();
        const Style &s = style();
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

    void flushSpace()
    {
        if (m_space == Space::Pending) {
            m_space = Space::AfterText;
            push(m_pendingSpace);
        }
    }

    void character(char32_t codePoint)
    {
        flushSpace();
        m_space = Space::AfterText;
        const BannerComposer::Step step = m_composer.next(codePoint);
        if (step.replacesLast && !m_line.empty()) {
            // The composer only joins a character to the one pushed last.
            m_line.back().ch = *step.byte;
            return;
        }
        if (!step.byte)
            return;
        const Style &s = style();
        push({*step.byte, s.colour, s.styles()});
    }

    void lineBreak()
    {
        if (!style().shown())
            return;
        flushSpace();
        m_composer.reset();
        const Style &s = style();
        push({kLineBreak, s.colour, s.styles()});
        m_space = Space::AtLineStart;
    }

    void image()
    {
        // An image shows no character, but it stands between the spaces around it.
        if (!style().shown())
            return;
        flushSpace();
        m_composer.reset();
        m_blockHasContent = true;
        m_space = Space::AfterText;
    }

    void push(const FormattedChar &c)
    {
        m_blockHasContent = true;
        if (m_line.empty()) {
            m_lineInCell = m_cells > 0;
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
            m_stopped = true;
        }
    }

    // Ends the block being read: its line goes to the text by the rules of a paragraph.
    void endBlock()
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
                m_stopped = true;
        }
        m_line.clear();
        m_lineShows = false;
        m_lineInCell = false;
        m_blockHasContent = false;
        m_space = Space::AtLineStart;
        m_composer.reset();
    }

    std::u16string_view m_in;
    bool m_cutAtEnd;
    std::size_t m_maxChars;
    RichTextBuilder m_text;

    Style m_rootStyle;
    std::vector<Open> m_open;
    std::unordered_map<std::string, std::uint32_t> m_openCount;
    std::uint32_t m_cells = 0;
    std::uint32_t m_head = 0;
    StyleSheet m_sheet;
    std::uint32_t m_order = 0;
    std::size_t m_styleUnits = 0;
    std::size_t m_tags = 0;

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

    bool m_cut = false;
    bool m_stopped = false;
};

} // namespace

} // namespace composition::html

namespace composition {

HtmlText readHtml(std::u16string_view html, std::size_t maxChars) { return html::Reader(html, maxChars).run(); }

} // namespace composition
