#pragma once

#include "composition/html/Css.h"
#include "composition/html/Scanner.h"
#include "composition/html/StyleSheet.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace composition::html {

// The elements open at the reader's place, each with the style its content inherits, and what is hidden there. It
// closes elements as HTML does, said or implied, each in one look at the stack, so that no tag costs more than the
// elements it closes.
class ElementStack
{
public:
    // blockEnds is called for each block that closes, while it is still open.
    explicit ElementStack(std::function<void()> blockEnds)
        : m_blockEnds(std::move(blockEnds))
    {
    }

    // The style of the characters at the reader's place.
    const Style &style() const { return m_open.empty() ? m_root : m_open.back().style; }
    bool shown() const { return style().shown(); }
    // Inside a table cell or caption.
    bool inCell() const { return m_cells > 0; }
    std::size_t depth() const { return m_open.size(); }

    // The elements a start tag closes without saying so.
    void closeImplied(const std::string &name, std::uint16_t flags);
    // The style of an element that opens here: what it inherits, what its tag says, the style sheet's rules and its
    // own style attribute.
    Style styleOf(const std::string &name, std::uint16_t flags, const Attributes &attrs);
    // Opens an element in the style styleOf() gave it.
    void open(const std::string &name, std::uint16_t flags, const Attributes &attrs, const Style &style);
    // An end tag: closes the innermost open element of that name and all inside it; nothing if none is open.
    void close(const std::string &name);
    // The text of a <style> element.
    void readStyleSheet(std::u16string_view sheet);

private:
    // One open element.
    struct Open
    {
        std::string name;
        Style style;
        std::uint16_t flags;
        // display:none, its own or inherited: it makes no box, so a block of it starts and ends no line.
        bool boxless = false;
        // Where in the stack the innermost open block, row and table (or table section) are, counting from 1; 0 for
        // none.
        std::uint32_t innermostBlock = 0;
        std::uint32_t row = 0;
        std::uint32_t table = 0;
        // A closed <details>: the style its summary takes, until that has opened.
        std::optional<Style> summary;
    };

    // The style an element opened here starts from.
    Style inherited(const std::string &name) const;

    bool innermostBlockIs(std::string_view name) const;
    // Pops the open elements above the one at position k (counted from 1), and it too.
    void popTo(std::uint32_t k);
    void popAbove(std::uint32_t k);
    void pop();

    std::function<void()> m_blockEnds;
    Style m_root;
    std::vector<Open> m_open;
    std::unordered_map<std::string, std::uint32_t> m_openCount;
    std::uint32_t m_cells = 0;
    std::uint32_t m_head = 0;
    StyleSheet m_sheet;
    std::uint32_t m_order = 0;
    std::size_t m_styleUnits = 0;
};

} // namespace composition::html
