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

void ElementStack::open(const std::string &name, std::uint16_t flags, const Attributes &attrs)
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
    if (top.flags & kBlock)
        m_blockEnds();
    if (top.flags & kCell)
        --m_cells;
    if (m_head == m_open.size())
        m_head = 0;
    --m_openCount[top.name];
    m_open.pop_back();
}

} // namespace composition::html
