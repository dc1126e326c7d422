#pragma once

#include "composition/Cp1252.h"
#include "composition/Types.h"
#include "tests/composition/TextTestSupport.h"

#include <initializer_list>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace composition::testsupport {

constexpr unsigned kRegular = 0;
constexpr unsigned B = fsBold;
constexpr unsigned I = fsItalic;
constexpr unsigned U = fsUnderline;
constexpr unsigned S = fsStrikeOut;

constexpr TColor kAuto = clWindowText;

// A run of banner bytes, taken as they are, in the banner's default of explicit black.
struct Run
{
    std::string text;
    TColor colour = kBlack;
    unsigned styles = kRegular;
};

inline std::vector<FormattedChar> banner(std::initializer_list<Run> runs)
{
    std::vector<FormattedChar> chars;
    for (const Run &run : runs)
        for (const char c : run.text)
            chars.push_back({static_cast<unsigned char>(c), run.colour, TFontStyles(run.styles)});
    return chars;
}

// A run of text as RTF carries it: written in UTF-8, and without a colour of its own unless one is given.
struct TextRun
{
    std::string text; // UTF-8, '\n' for kLineBreak
    TColor color = kAuto;
    unsigned styles = 0;
};

inline std::vector<FormattedChar> expand(const std::vector<TextRun> &runs)
{
    std::vector<FormattedChar> chars;
    for (const TextRun &run : runs)
        for (const char c : cp1252FromUtf8(run.text))
            chars.push_back({static_cast<unsigned char>(c), run.color, TFontStyles(run.styles)});
    return chars;
}

// Opens the description of a run of equal formatting: "[auto" or "[rgb(r,g,b)", then the letters of its styles.
inline void describeFormat(std::ostream &out, const FormattedChar &first)
{
    if (first.color == kAuto)
        out << "[auto";
    else
        out << "[rgb(" << int(redOf(first.color)) << ',' << int(greenOf(first.color)) << ',' << int(blueOf(first.color))
            << ')';
    for (const auto &[style, letter] :
         {std::pair{fsBold, 'B'}, {fsItalic, 'I'}, {fsUnderline, 'U'}, {fsStrikeOut, 'S'}})
        if (first.styles.has(style))
            out << ' ' << letter;
}

// Runs of equal formatting in a readable form, so that a failure shows where text or formatting went wrong.
inline std::string describe(std::span<const FormattedChar> chars)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < chars.size();) {
        const FormattedChar &first = chars[i];
        std::string bytes;
        for (; i < chars.size() && chars[i].color == first.color && chars[i].styles == first.styles; ++i)
            bytes += char(chars[i].ch);
        describeFormat(out, first);
        out << "]\"" << utf8FromCp1252(bytes) << '"';
    }
    return out.str();
}

} // namespace composition::testsupport
