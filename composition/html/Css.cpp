/*
 * Reads CSS declaration blocks into Declarations. parseDeclarations cuts the block at each ';' and
 * each piece at its first ':', then passes the halves with the next number of the caller's order
 * counter to parseDeclaration. That function matches the property by its lower-case ASCII name and
 * records only values it recognises, so an unknown property or value leaves an earlier setting
 * standing.
 */
#include "composition/html/Css.h"

#include "composition/html/Ascii.h"
#include "composition/html/Names.h"

#include <algorithm>
#include <string>
#include <utility>

namespace composition::html {

namespace {

// Reads one rgb() argument: digits with at most one point, an optional final '%', eight units at
// most. A sign, a second point or any other unit gives nothing. Percentages scale to 255, then the
// value is clamped and rounded, so "50%" gives 127.5 and then 128, and "300" gives 255.
std::optional<int> colourPart(std::u16string_view text)
{
    text = trimmed(text);
    bool percent = false;
    if (!text.empty() && text.back() == u'%') {
        percent = true;
        text.remove_suffix(1);
    }
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    double value = 0;
    double scale = 0;
    for (const char16_t c : text) {
        if (c == u'.' && scale == 0) {
            scale = 1;
        } else if (isAsciiDigit(c)) {
            if (scale > 0)
                value += (scale /= 10) * (c - u'0');
            else
                value = value * 10 + (c - u'0');
        } else {
            return std::nullopt;
        }
    }
    if (percent)
        value = value * 255 / 100;
    return int(std::clamp(value, 0.0, 255.0) + 0.5);
}

// The words bold and bolder count as bold, normal and lighter as not. A number of the form d00 is
// bold from 600 up, so "700" is bold, "500" is not, and "750" is unknown.
std::optional<bool> weightIsBold(std::string_view word)
{
    if (word == "bold" || word == "bolder")
        return true;
    if (word == "normal" || word == "lighter")
        return false;
    if (word.size() == 3 && word[1] == '0' && word[2] == '0' && word[0] >= '1' && word[0] <= '9')
        return word[0] >= '6';
    return std::nullopt;
}

// Calls take(word) for each word of a value, in lower case.
template <typename Take> void forEachWord(std::u16string_view value, Take take)
{
    // Spaces and commas both separate words, so "underline,line-through" gives two words.
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && (isSpace(value[i]) || value[i] == u','))
            ++i;
        const std::size_t from = i;
        while (i < value.size() && !isSpace(value[i]) && value[i] != u',')
            ++i;
        if (i > from)
            take(asciiName(value.substr(from, i - from)));
    }
}

void parseDeclaration(std::u16string_view name, std::u16string_view value, std::uint32_t order, Declarations &out)
{
    // Everything from '!' on is dropped, so "red !important" reads as red, with no more weight
    // than red alone.
    value = trimmed(value);
    if (const std::size_t bang = value.find(u'!'); bang != std::u16string_view::npos)
        value = trimmed(value.substr(0, bang));
    const std::string property = asciiName(trimmed(name));
    if (property == "color") {
        if (const auto colour = parseColour(value))
            out.set(Colour, *colour, order);
    } else if (property == "font-weight") {
        if (const auto bold = weightIsBold(asciiName(value)))
            out.set(Bold, *bold, order);
    } else if (property == "font-style") {
        const std::string style = asciiName(value);
        if (style == "italic" || style == "oblique" || style == "normal")
            out.set(Italic, style != "normal", order);
    } else if (property == "font") {
        // Normal sets nothing here, so it clears neither italic nor bold, while "lighter" or "400"
        // records not bold.
        forEachWord(value, [&](const std::string &word) {
            if (word == "italic" || word == "oblique")
                out.set(Italic, 1, order);
            else if (const auto bold = weightIsBold(word); bold && word != "normal")
                out.set(Bold, *bold, order);
        });
    } else if (property == "text-decoration" || property == "text-decoration-line") {
        // Words act in order: "none" clears both lines, and a later word such as underline in
        // "none underline" sets one again.
        forEachWord(value, [&](const std::string &word) {
            if (word == "underline") {
                out.set(Underline, 1, order);
            } else if (word == "line-through") {
                out.set(Strike, 1, order);
            } else if (word == "none") {
                out.set(Underline, 0, order);
                out.set(Strike, 0, order);
            }
        });
    } else if (property == "display") {
        // Any other value records 0, which can win over an earlier display:none when declarations
        // are merged; applyTo only ever sets displayNone, so this never undoes an ancestor's.
        out.set(DisplayNone, asciiName(value) == "none", order);
    } else if (property == "visibility") {
        const std::string visibility = asciiName(value);
        if (visibility == "hidden" || visibility == "collapse" || visibility == "visible")
            out.set(Visibility, visibility != "visible", order);
    } else if (property == "white-space") {
        const std::string mode = asciiName(value);
        const std::pair<std::string_view, WhiteSpace> modes[] = {{"normal", WhiteSpace::Normal},
                                                                 {"pre", WhiteSpace::Pre},
                                                                 {"pre-wrap", WhiteSpace::PreWrap},
                                                                 {"pre-line", WhiteSpace::PreLine},
                                                                 {"nowrap", WhiteSpace::NoWrap}};
        for (const auto &[word, ws] : modes)
            if (mode == word)
                out.set(WhiteSpaceMode, std::uint32_t(ws), order);
    }
}

} // namespace

std::optional<TColor> parseColour(std::u16string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == u'#') {
        text.remove_prefix(1);
        if (text.size() != 3 && text.size() != 6)
            return std::nullopt;
        std::array<int, 6> digits{};
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto d = hexDigit(text[i]);
            if (!d)
                return std::nullopt;
            digits[i] = *d;
        }
        // Three hex digits repeat each digit, which is times 17: "#f80" gives red 255, green 136
        // and blue 0.
        if (text.size() == 3)
            return rgb(std::uint8_t(digits[0] * 17), std::uint8_t(digits[1] * 17), std::uint8_t(digits[2] * 17));
        return rgb(std::uint8_t(digits[0] * 16 + digits[1]), std::uint8_t(digits[2] * 16 + digits[3]),
                   std::uint8_t(digits[4] * 16 + digits[5]));
    }
    // Only text ending in ')' is read as a function. Its first three comma-separated parts are the
    // channels, and anything after the third, such as rgba's alpha, is not read. Fewer than three
    // parts give nothing, because the missing part is empty.
    const std::size_t open = text.find(u'(');
    if (open != std::u16string_view::npos && text.back() == u')') {
        const std::string function = asciiName(trimmed(text.substr(0, open)));
        if (function != "rgb" && function != "rgba")
            return std::nullopt;
        std::u16string_view args = text.substr(open + 1, text.size() - open - 2);
        std::array<int, 3> parts{};
        for (int &part : parts) {
            const std::size_t comma = args.find(u',');
            const auto value = colourPart(args.substr(0, comma));
            if (!value)
                return std::nullopt;
            part = *value;
            args = comma == std::u16string_view::npos ? std::u16string_view() : args.substr(comma + 1);
        }
        return rgb(std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]));
    }
    return colourName(asciiName(text));
}

void parseDeclarations(std::u16string_view text, std::uint32_t &order, Declarations &out)
{
    while (!text.empty()) {
        // With no ';' left, npos is clamped to the end of the text; a trailing ';' leaves an empty
        // rest that ends the loop.
        const std::size_t end = std::min(text.find(u';'), text.size());
        const std::u16string_view declaration = text.substr(0, end);
        // A piece without ':' is skipped and uses up no place in order.
        if (const std::size_t colon = declaration.find(u':'); colon != std::u16string_view::npos)
            parseDeclaration(declaration.substr(0, colon), declaration.substr(colon + 1), order++, out);
        text = end < text.size() ? text.substr(end + 1) : std::u16string_view();
    }
}

} // namespace composition::html
