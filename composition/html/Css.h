#pragma once

#include "composition/Types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace composition::html {

// The part of CSS the reader follows: colour values, and the declarations of a style attribute or a rule.

enum class WhiteSpace : std::uint8_t
{
    Normal,
    Pre,
    PreWrap,
    PreLine,
    NoWrap
};

// What an element gives the characters in it.
struct Style
{
    TColor colour = clWindowText;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool displayNone = false; // for the whole subtree, whatever it says
    bool invisible = false;   // visibility:hidden, which a child may undo
    WhiteSpace whiteSpace = WhiteSpace::Normal;

    bool shown() const { return !displayNone && !invisible; }
    bool collapsesSpaces() const { return whiteSpace != WhiteSpace::Pre && whiteSpace != WhiteSpace::PreWrap; }
    bool keepsLineBreaks() const { return !collapsesSpaces() || whiteSpace == WhiteSpace::PreLine; }
    TFontStyles styles() const
    {
        return TFontStyles((bold ? fsBold : 0) | (italic ? fsItalic : 0) | (underline ? fsUnderline : 0) |
                           (strike ? fsStrikeOut : 0));
    }
};

// The colour forms copies carry: #rgb, #rrggbb, rgb() and rgba() with numbers or percentages, and the colour names.
std::optional<TColor> parseColour(std::u16string_view text);

// The properties the reader follows, each with the place of the declaration that set it, so that of two rules of
// the same weight the later one wins.
enum Property : std::uint8_t
{
    Colour,
    Bold,
    Italic,
    Underline,
    Strike,
    DisplayNone,
    Visibility,
    WhiteSpaceMode,
    kProperties
};

class Declarations
{
public:
    void set(Property p, std::uint32_t value, std::uint32_t order) { m_values[p] = {true, order, value}; }

    // Takes what the other sets where it came later.
    void mergeLater(const Declarations &other)
    {
        for (std::size_t p = 0; p < kProperties; ++p)
            if (other.m_values[p].set && (!m_values[p].set || other.m_values[p].order >= m_values[p].order))
                m_values[p] = other.m_values[p];
    }
    // Takes whatever the other sets: it weighs more.
    void override(const Declarations &other)
    {
        for (std::size_t p = 0; p < kProperties; ++p)
            if (other.m_values[p].set)
                m_values[p] = other.m_values[p];
    }

    void applyTo(Style &style) const
    {
        const auto value = [this](Property p) { return m_values[p].value; };
        if (m_values[Colour].set)
            style.colour = value(Colour);
        if (m_values[Bold].set)
            style.bold = value(Bold) != 0;
        if (m_values[Italic].set)
            style.italic = value(Italic) != 0;
        if (m_values[Underline].set)
            style.underline = value(Underline) != 0;
        if (m_values[Strike].set)
            style.strike = value(Strike) != 0;
        if (m_values[DisplayNone].set && value(DisplayNone) != 0)
            style.displayNone = true;
        if (m_values[Visibility].set)
            style.invisible = value(Visibility) != 0;
        if (m_values[WhiteSpaceMode].set)
            style.whiteSpace = WhiteSpace(value(WhiteSpaceMode));
    }

private:
    struct Value
    {
        bool set = false;
        std::uint32_t order = 0;
        std::uint32_t value = 0;
    };
    std::array<Value, kProperties> m_values{};
};

// A declaration block: "name: value; ...". Each declaration gets the next place in order.
void parseDeclarations(std::u16string_view text, std::uint32_t &order, Declarations &out);

} // namespace composition::html
