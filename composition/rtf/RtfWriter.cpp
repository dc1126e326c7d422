/*
 * Turns formatted characters into a single RTF paragraph. A colour table of the distinct
 * non-automatic colours, in first-seen order, is built first. Each character is then written after
 * only those \cf and style switches that differ from the character before it. A space closes any
 * switches written, so the character that follows is never read as part of a control word.
 */
#include "composition/rtf/RtfWriter.h"

#include "composition/Cp1252.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace composition {

namespace {

// Writes a switch only for each style whose state differs between from and to, as on or off by to;
// bold to italic gives "\b0\i".
void appendStyleSwitches(std::string &out, TFontStyles from, TFontStyles to)
{
    const struct
    {
        TFontStyle style;
        const char *on;
        const char *off;
    } switches[] = {{fsBold, "\\b", "\\b0"},
                    {fsItalic, "\\i", "\\i0"},
                    {fsUnderline, "\\ul", "\\ulnone"},
                    {fsStrikeOut, "\\strike", "\\strike0"}};
    for (const auto &s : switches) {
        if (from.has(s.style) != to.has(s.style))
            out += to.has(s.style) ? s.on : s.off;
    }
}

void appendChar(std::string &out, unsigned char c)
{
    char buffer[16];
    if (c == kLineBreak) {
        // A line break inside the one paragraph: a break at the very end would otherwise read back as the
        // paragraph mark that readers drop.
        out += "\\line ";
    } else if (c == '\t') {
        out += "\\tab ";
    } else if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
        out += char(c);
    } else {
        // Unicode for readers that know it, the Windows-1252 byte as the one fallback character for those that don't.
        std::snprintf(buffer, sizeof buffer, "\\u%d\\'%02x", int(toUnicode(c)), unsigned(c));
        out += buffer;
    }
}

} // namespace

std::string writeRtf(std::span<const FormattedChar> chars)
{
    std::vector<TColor> table;
    for (const FormattedChar &c : chars) {
        if (c.color != clWindowText && std::find(table.begin(), table.end(), c.color) == table.end())
            table.push_back(c.color);
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}";
    // Entry 0 stays empty: the automatic colour.
    out += "{\\colortbl;";
    char buffer[64];
    for (const TColor color : table) {
        std::snprintf(buffer, sizeof buffer, "\\red%u\\green%u\\blue%u;", redOf(color), greenOf(color), blueOf(color));
        out += buffer;
    }
    // \plain resets formatting, so the running state starts, as color and styles below do, at the
    // automatic colour with no styles.
    out += "}\\pard\\plain\\f0\\fs22 ";

    TColor color = clWindowText;
    TFontStyles styles;
    for (const FormattedChar &c : chars) {
        const std::size_t before = out.size();
        if (c.color != color) {
            // Index 0 is the empty automatic entry, so a colour's index is its table position plus
            // one: the second colour found is \cf2.
            const auto index = c.color == clWindowText
                                   ? 0
                                   : std::size_t(std::find(table.begin(), table.end(), c.color) - table.begin()) + 1;
            std::snprintf(buffer, sizeof buffer, "\\cf%zu", index);
            out += buffer;
            color = c.color;
        }
        if (!(c.styles == styles)) {
            appendStyleSwitches(out, styles, c.styles);
            styles = c.styles;
        }
        // Only when a switch was appended does a delimiting space follow, which readers consume.
        if (out.size() != before)
            out += ' ';
        appendChar(out, c.ch);
    }
    // The whole text ends as one paragraph mark; inner breaks were written as \line.
    out += "\\par}";
    return out;
}

} // namespace composition
