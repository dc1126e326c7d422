/*
 * Answers position questions about UTF-16 HTML for the reader: where a tag name, an attribute, a
 * tag, a comment, a character reference or a raw text element ends. Each method takes an index and
 * returns a later index into the same input. Every method stops at the input's end rather than
 * failing, so markup that is cut short still ends somewhere. Attribute values and comment bodies
 * are returned as views into the input and live only as long as it does.
 */
#include "composition/html/Scanner.h"

#include "composition/Cp1252.h"
#include "composition/html/Ascii.h"
#include "composition/html/Names.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace composition::html {

// A tag name ends at white space, '/', '>' or the end of the input, so "br/" gives "br".
std::size_t Scanner::nameEnd(std::size_t j) const
{
    while (j < m_in.size() && !isSpace(m_in[j]) && m_in[j] != u'/' && m_in[j] != u'>')
        ++j;
    return j;
}

namespace {

// Keeps an attribute if the reader follows it.
void follow(std::u16string_view name, std::u16string_view value, Attributes &attrs)
{
    // Attribute names are matched without regard to case. Any other attribute is dropped, and a
    // repeated attribute overwrites the earlier one.
    if (equalsIgnoringCase(name, "style"))
        attrs.style = value;
    else if (equalsIgnoringCase(name, "class"))
        attrs.classes = value;
    else if (equalsIgnoringCase(name, "id"))
        attrs.id = value;
    else if (equalsIgnoringCase(name, "color")) {
        attrs.colour = value;
        attrs.hasColour = true;
    } else if (equalsIgnoringCase(name, "hidden"))
        attrs.hidden = true;
    else if (equalsIgnoringCase(name, "open"))
        attrs.open = true;
}

} // namespace

// Returns the index past the '>' that closes the tag, or the input's size when the tag is never
// closed.
std::size_t Scanner::attributes(std::size_t j, Attributes &attrs) const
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
            // A '/' counts as a self-closing mark only when '>' follows it straight away. For
            // example, "<br/>" is marked and "<br / >" is not.
            attrs.selfClosed = j + 1 < n && m_in[j + 1] == u'>';
            ++j;
            continue;
        }
        const Attribute attribute = attributeAt(j);
        // Any attribute after a '/' clears the mark, so only a '/' that is last before the '>'
        // counts.
        attrs.selfClosed = false;
        follow(attribute.name, attribute.value, attrs);
        j = attribute.end;
    }
    return n;
}

// Reads a name, then an optional '=' and a quoted or unquoted value. A name with no '=' yields an
// empty value, and the returned end is where reading resumes.
Scanner::Attribute Scanner::attributeAt(std::size_t j) const
{
    const std::size_t n = m_in.size();
    const std::size_t from = j;
    // A '/' ends the name only after its first unit. attributes() consumes a '/' that stands at
    // the start.
    while (j < n && !isSpace(m_in[j]) && m_in[j] != u'=' && m_in[j] != u'>' && !(m_in[j] == u'/' && j > from))
        ++j;
    // Taking at least one unit ensures progress, so attributes() cannot loop forever on something
    // like "<a =x>".
    if (j == from)
        ++j; // a lone '=' or the like
    const std::u16string_view name = m_in.substr(from, j - from);
    while (j < n && isSpace(m_in[j]))
        ++j;
    if (j >= n || m_in[j] != u'=')
        return {name, {}, j};
    ++j;
    while (j < n && isSpace(m_in[j]))
        ++j;
    if (j < n && (m_in[j] == u'"' || m_in[j] == u'\'')) {
        // An unmatched quote runs the value to the end of the input. min keeps the end from
        // passing the input's size.
        const std::size_t close = m_in.find(m_in[j], j + 1);
        const std::size_t end = close == std::u16string_view::npos ? n : close;
        return {name, m_in.substr(j + 1, end - j - 1), std::min(end + 1, n)};
    }
    const std::size_t start = j;
    while (j < n && !isSpace(m_in[j]) && m_in[j] != u'>')
        ++j;
    return {name, m_in.substr(start, j - start), j};
}

std::size_t Scanner::pastTagEnd(std::size_t j) const
{
    const std::size_t close = m_in.find(u'>', j);
    return close == std::u16string_view::npos ? m_in.size() : close + 1;
}

// Looks for "</" followed by the element's name, without regard to case. For example, a <script>
// that starts at 10 ends at the first later "</SCRIPT" or "</script". If there is none, the raw
// text runs to the end.
std::size_t Scanner::rawTextEnd(std::size_t from, std::string_view name) const
{
    for (std::size_t j = m_in.find(u"</", from); j != std::u16string_view::npos; j = m_in.find(u"</", j + 2)) {
        const std::u16string_view candidate = m_in.substr(j + 2, name.size());
        if (equalsIgnoringCase(candidate, name))
            return j;
    }
    return m_in.size();
}

// Returns 0 when the cell holds something other than white space. When it is closed by "</td>" or
// "</th>", the result is past that tag. When a row, a table part or the next cell ends it, the
// result is the '<' of that tag, which is left for the reader.
std::size_t Scanner::emptyCellEnd(std::size_t j) const
{
    const std::size_t n = m_in.size();
    while (j < n && isSpace(m_in[j]))
        ++j;
    if (j + 1 >= n || m_in[j] != u'<')
        return 0;
    const bool closing = m_in[j + 1] == u'/';
    const std::size_t from = j + (closing ? 2 : 1);
    const std::string name = asciiName(m_in.substr(from, nameEnd(from) - from));
    if (closing && (name == "td" || name == "th"))
        return pastTagEnd(from);
    if (closing)
        return name == "tr" || (elementFlags(name) & kTableSection) ? j : 0;
    return name == "td" || name == "th" || name == "tr" ? j : 0;
}

// The body starts past "<!--". An unclosed comment runs to the end of the input.
Scanner::Comment Scanner::comment(std::size_t i) const
{
    const std::size_t n = m_in.size();
    const std::size_t close = m_in.find(u"-->", i + 4);
    const std::size_t bodyEnd = close == std::u16string_view::npos ? n : close;
    return {m_in.substr(i + 4, bodyEnd - i - 4), close == std::u16string_view::npos ? n : close + 3};
}

// On failure it returns i + 1 with codePoint left as '&', so the '&' shows as text.
std::size_t Scanner::reference(std::size_t i, char32_t &codePoint) const
{
    codePoint = u'&';
    const std::size_t n = m_in.size();
    std::size_t j = i + 1;
    // Bounds the digits that are read, so an endless run of digits costs little.
    constexpr std::size_t kMaxEntity = 12;
    if (j < n && m_in[j] == u'#') {
        ++j;
        const bool hex = j < n && (m_in[j] == u'x' || m_in[j] == u'X');
        if (hex)
            ++j;
        std::uint32_t value = 0;
        const std::size_t from = j;
        while (j < n && j - from < kMaxEntity) {
            const auto digit =
                hex ? hexDigit(m_in[j]) : (isAsciiDigit(m_in[j]) ? std::optional<int>(m_in[j] - u'0') : std::nullopt);
            if (!digit)
                break;
            value = value * (hex ? 16 : 10) + std::uint32_t(*digit);
            // Clamping stops the value from overflowing on long digit runs while still marking it
            // as out of range.
            if (value > 0x10FFFF)
                value = 0x110000;
            ++j;
        }
        if (j == from || j >= n || m_in[j] != u';')
            return i + 1;
        // HTML reads 128 to 159 as Windows-1252, as browsers do.
        if (value >= 0x80 && value <= 0x9F)
            value = toUnicode(static_cast<unsigned char>(value));
        // Zero and anything past 0x10FFFF become U+FFFD. For example, "&#x41;" gives 'A' and
        // returns past the ';'.
        codePoint = value == 0 || value > 0x10FFFF ? 0xFFFD : char32_t(value);
        return j + 1;
    }
    const std::size_t from = j;
    // A name longer than the limit stops short of its ';' and so fails.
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

} // namespace composition::html
