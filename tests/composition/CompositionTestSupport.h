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
