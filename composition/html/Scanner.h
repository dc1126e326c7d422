#pragma once

#include <cstddef>
#include <string_view>

namespace composition::html {

// The attributes of a start tag that the reader follows.
struct Attributes
{
    std::u16string_view style;
    std::u16string_view classes;
    std::u16string_view id;
    std::u16string_view colour;
    bool hasColour = false;
    bool hidden = false; // the hidden attribute
    bool open = false;   // a <details> or <dialog> shown open
    bool selfClosed = false;
};

// The reader's view of the HTML as text: where names, tags, attributes, references, comments and raw text end. It
// keeps nothing but the input, so every answer costs the units it passes over and no more (the one look ahead past
// an empty table cell stops at the next tag's name).
class Scanner
{
public:
    explicit Scanner(std::u16string_view in)
        : m_in(in)
    {
    }

    std::size_t size() const { return m_in.size(); }
    char16_t at(std::size_t i) const { return i < m_in.size() ? m_in[i] : 0; }
    std::u16string_view input() const { return m_in; }

    // Where a tag name that starts at j ends.
    std::size_t nameEnd(std::size_t j) const;
    // Past the attributes and the '>' of a tag whose name ends at j; the attributes the reader follows go to attrs.
    std::size_t attributes(std::size_t j, Attributes &attrs) const;
    // Past the next '>' from j on, or the end.
    std::size_t pastTagEnd(std::size_t j) const;
    // Where the text of a raw text element (<script>, <style>, ...) that starts at from ends: at its end tag's "</".
    std::size_t rawTextEnd(std::size_t from, std::string_view name) const;
    // A table cell that holds nothing but white space up to its end: where what is left out of it ends, or 0.
    std::size_t emptyCellEnd(std::size_t j) const;

    // A comment that starts at i ("<!--"): what it says, and where it ends.
    struct Comment
    {
        std::u16string_view body;
        std::size_t end;
    };
    Comment comment(std::size_t i) const;

    // The character reference at i ("&name;", "&#123;" or "&#x7b;") and where it ends; anything else is the '&'.
    std::size_t reference(std::size_t i, char32_t &codePoint) const;

private:
    struct Attribute
    {
        std::u16string_view name;
        std::u16string_view value; // empty when it has none
        std::size_t end;
    };
    // The attribute that starts at j.
    Attribute attributeAt(std::size_t j) const;

    std::u16string_view m_in;
};

} // namespace composition::html
