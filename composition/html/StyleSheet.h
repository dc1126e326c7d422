#pragma once

#include "composition/html/Css.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace composition::html {

// The rules of <style> elements whose selector is a single simple one: *, element, .class, element.class or #id.
// Anything else (descendants, children, pseudo-classes, attributes) is no rule here. Rules are kept by selector,
// merged, so that each element looks up a bounded number of them however many the sheet holds.
class StyleSheet
{
public:
    void parse(std::u16string_view text, std::uint32_t &order);
    bool empty() const { return m_rules.empty(); }
    // The declarations for an element, each selector weighing as CSS weighs it.
    Declarations match(std::string_view element, std::u16string_view classes, std::u16string_view id) const;

private:
    void addRule(std::u16string_view selectors, const Declarations &declarations);
    void noteKind(std::u16string_view key);
    const Declarations &find(const std::u16string &key) const;

    std::unordered_map<std::u16string, Declarations> m_rules;
    struct
    {
        bool universal = false;
        bool element = false;
        bool byClass = false;
        bool elementAndClass = false;
        bool id = false;
    } m_kinds;
};

} // namespace composition::html
