#include "composition/html/ElementStack.h"

#include "composition/html/HtmlReader.h"
#include "composition/html/Names.h"

#include <algorithm>

namespace composition::html {

void ElementStack::closeImplied(const std::string &name, std::uint16_t flags)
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

Style ElementStack::styleOf(const std::string &name, std::uint16_t flags, const Attributes &attrs)
{
    Style s = inherited(name);
    s.bold = s.bold || (flags & kBold);
    s.italic = s.italic || (flags & kItalic);
    s.underline = s.underline || (flags & kUnderline);
    s.strike = s.strike || (flags & kStrike);
    if (flags & kPre)
        s.whiteSpace = WhiteSpace::Pre;
    if (attrs.hasColour && name == "font")
        if (const auto colour = parseColour(attrs.colour))
            s.colour = *colour;
    // What a page hides is hidden as display:none hides it, for the whole subtree. <head>, <template> and <noscript>
    // (by their flag) show nothing whatever their style says. The hidden attribute and a <dialog> that is not open
    // hide by the browser's own style sheet, so the page's display undoes that as it does in a browser. A closed
    // <details> hides all of its content but its first summary (open(), inherited()).
    s.displayNone = s.displayNone || (flags & kHidden);
    Declarations declarations;
    if (attrs.hidden || (name == "dialog" && !attrs.open))
        declarations.set(DisplayNone, 1, 0);
    if (!m_sheet.empty())
        declarations.override(m_sheet.match(name, attrs.classes, attrs.id));
    if (!attrs.style.empty()) {
        Declarations inline_;
        parseDeclarations(attrs.style, m_order, inline_);
        declarations.override(inline_);
    }
    declarations.applyTo(s);
    return s;
}

void ElementStack::open(const std::string &name, std::uint16_t flags, const Attributes &attrs, const Style &s)
{
    if (name == "summary" && !m_open.empty())
        m_open.back().summary.reset();
    Open open{name, s, flags};
    open.boxless = s.displayNone;
    if (name == "details" && !attrs.open) {
        open.summary = s;
        open.style.displayNone = true;
    }
    const bool block = (flags & kBlock) != 0;
    const std::uint32_t self = std::uint32_t(m_open.size() + 1);
    if (!m_open.empty()) {
        open.innermostBlock = m_open.back().innermostBlock;
        open.row = m_open.back().row;
        open.table = m_open.back().table;
    }
    // A template's content is a document of its own: nothing in it closes what is open outside.
    if (name == "template")
        open.innermostBlock = open.row = open.table = 0;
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

void ElementStack::close(const std::string &name)
{
    const auto open = m_openCount.find(name);
    if (open == m_openCount.end() || open->second == 0)
        return;
    while (!m_open.empty()) {
        const bool last = m_open.back().name == name;
        pop();
        if (last)
            break;
    }
}

void ElementStack::readStyleSheet(std::u16string_view sheet)
{
    // Past its limit, style sheet text is left out: cheap to skip, and no copy carries that much.
    const std::size_t room = kMaxStyleSheetUnits - std::min(m_styleUnits, kMaxStyleSheetUnits);
    sheet = sheet.substr(0, std::min(sheet.size(), room));
    m_styleUnits += sheet.size();
    m_sheet.parse(sheet, m_order);
}

Style ElementStack::inherited(const std::string &name) const
{
    // The first summary of a closed <details> shows, as the details would show open; any later one does not.
    if (name == "summary" && !m_open.empty() && m_open.back().summary)
        return *m_open.back().summary;
    return style();
}

bool ElementStack::innermostBlockIs(std::string_view name) const
{
    if (m_open.empty())
        return false;
    const std::uint32_t b = m_open.back().innermostBlock;
    return b > 0 && m_open[b - 1].name == name;
}

void ElementStack::popTo(std::uint32_t k)
{
    while (m_open.size() >= k && k > 0)
        pop();
}

void ElementStack::popAbove(std::uint32_t k)
{
    while (m_open.size() > k)
        pop();
}

void ElementStack::pop()
{
    Open &top = m_open.back();
    if ((top.flags & kBlock) && !top.boxless)
        m_blockEnds();
    if (top.flags & kCell)
        --m_cells;
    if (m_head == m_open.size())
        m_head = 0;
    --m_openCount[top.name];
    m_open.pop_back();
}

} // namespace composition::html
