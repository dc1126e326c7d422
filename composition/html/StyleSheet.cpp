/*
 * Reads the rules of a CSS sheet and gives an element the declarations that apply to it. parse()
 * splits the text into rules. addRule() keeps only simple selectors, keyed by a normalised string,
 * and records which kinds of selector the sheet holds. match() looks those keys up in the order
 * CSS specificity gives them, so later, stronger kinds override earlier ones.
 */
#include "composition/html/StyleSheet.h"

#include "composition/html/Ascii.h"

#include <algorithm>
#include <optional>

namespace composition::html {

namespace {

// Returns the index past an at-rule. A stray '}' at depth 0 also ends it.
std::size_t skipAtRule(std::u16string_view text, std::size_t i)
{
    // Up to its ';', or past its block and every block nested in it.
    int depth = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == u';' && depth == 0)
            return i + 1;
        if (text[i] == u'{')
            ++depth;
        if (text[i] == u'}' && --depth <= 0)
            return i + 1;
    }
    return i;
}

// Calls take once for each class name separated by white space, with at most 16 names, each cut to
// kMaxName units.
template <typename Take> void forEachClass(std::u16string_view classes, Take take)
{
    // A bounded number of classes each: an element with thousands would otherwise look up thousands of rules.
    constexpr int kMaxClasses = 16;
    int count = 0;
    std::size_t i = 0;
    while (i < classes.size() && count < kMaxClasses) {
        while (i < classes.size() && isSpace(classes[i]))
            ++i;
        const std::size_t from = i;
        while (i < classes.size() && !isSpace(classes[i]))
            ++i;
        if (i > from) {
            take(classes.substr(from, std::min<std::size_t>(i - from, kMaxName)));
            ++count;
        }
    }
}

bool isNameChar(char16_t c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'_'; }

// "*", "p", ".western", "p.western" or "#id" as its key, or nothing.
std::optional<std::u16string> simpleSelector(std::u16string_view selector)
{
    // The element part is lowered to match element names. Class and id names keep their case. A
    // '#' is accepted only with no element before it, so "p#x" is rejected, and so is any compound
    // such as "div p" or "a:hover".
    selector = trimmed(selector);
    if (selector.empty() || selector.size() > 2 * kMaxName)
        return std::nullopt;
    if (selector == u"*")
        return std::u16string(selector);
    std::size_t i = 0;
    std::u16string key;
    while (i < selector.size() && isNameChar(selector[i]))
        key += asciiLower(selector[i++]);
    if (i < selector.size() && (selector[i] == u'.' || (selector[i] == u'#' && key.empty()))) {
        key += selector[i++];
        const std::size_t from = i;
        while (i < selector.size() && isNameChar(selector[i]))
            key += selector[i++];
        if (i == from)
            return std::nullopt;
    }
    if (i != selector.size() || key.empty())
        return std::nullopt;
    return key;
}

} // namespace

// Skips white space, comments, the "<!--" and "-->" that may wrap a <style>, and at-rules.
// Everything else is read as selectors up to '{' and declarations up to '}'. If no '{' follows,
// the rest is dropped, and an unclosed block runs to the end.
void StyleSheet::parse(std::u16string_view text, std::uint32_t &order)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char16_t c = text[i];
        if (isSpace(c)) {
            ++i;
        } else if (text.substr(i, 2) == u"/*") {
            const std::size_t end = text.find(u"*/", i + 2);
            i = end == std::u16string_view::npos ? n : end + 2;
        } else if (text.substr(i, 4) == u"<!--") {
            i += 4;
        } else if (text.substr(i, 3) == u"-->") {
            i += 3;
        } else if (c == u'@') {
            i = skipAtRule(text, i);
        } else {
            const std::size_t open = text.find(u'{', i);
            if (open == std::u16string_view::npos)
                return;
            const std::size_t close = std::min(text.find(u'}', open), n);
            Declarations declarations;
            parseDeclarations(text.substr(open + 1, close - open - 1), order, declarations);
            addRule(text.substr(i, open - i), declarations);
            i = close + 1;
        }
    }
}

// The declarations for an element, each selector weighing as CSS weighs it.
Declarations StyleSheet::match(std::string_view element, std::u16string_view classes, std::u16string_view id) const
{
    // Overrides go from weakest to strongest: universal, element, class, element and class, then
    // id.
    Declarations result;
    if (m_kinds.universal)
        result.override(find(u"*"));
    std::u16string key(element.begin(), element.end());
    if (m_kinds.element)
        result.override(find(key));
    // Only the kinds of selector the sheet has are looked up: a page of class rules over thousands of elements
    // costs one lookup an element and class, not three.
    if (!classes.empty() && (m_kinds.byClass || m_kinds.elementAndClass)) {
        Declarations byClass;
        Declarations byElementAndClass;
        forEachClass(classes, [&](std::u16string_view name) {
            std::u16string classKey = u".";
            classKey += name;
            if (m_kinds.byClass)
                byClass.mergeLater(find(classKey));
            if (m_kinds.elementAndClass)
                byElementAndClass.mergeLater(find(key + classKey));
        });
        result.override(byClass);
        result.override(byElementAndClass);
    }
    if (!id.empty() && m_kinds.id) {
        std::u16string idKey = u"#";
        idKey += id;
        result.override(find(idKey));
    }
    return result;
}

// Each selector in a comma-separated list is kept or dropped on its own, so "p, a:hover" still
// keeps "p".
void StyleSheet::addRule(std::u16string_view selectors, const Declarations &declarations)
{
    while (!selectors.empty()) {
        const std::size_t comma = std::min(selectors.find(u','), selectors.size());
        if (const auto key = simpleSelector(selectors.substr(0, comma))) {
            m_rules[*key].mergeLater(declarations);
            noteKind(*key);
        }
        selectors = comma < selectors.size() ? selectors.substr(comma + 1) : std::u16string_view();
    }
}

// simpleSelector never returns an empty key, so calling front() here is valid.
void StyleSheet::noteKind(std::u16string_view key)
{
    if (key == u"*")
        m_kinds.universal = true;
    else if (key.front() == u'#')
        m_kinds.id = true;
    else if (key.front() == u'.')
        m_kinds.byClass = true;
    else if (key.find(u'.') != std::u16string_view::npos)
        m_kinds.elementAndClass = true;
    else
        m_kinds.element = true;
}

// A miss returns a reference to one static empty set, which keeps the reference valid and
// allocates nothing.
const Declarations &StyleSheet::find(const std::u16string &key) const
{
    static const Declarations none;
    const auto it = m_rules.find(key);
    return it == m_rules.end() ? none : it->second;
}

} // namespace composition::html
