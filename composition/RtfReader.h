#pragma once

#include "composition/Types.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace composition {

struct RichText
{
    std::vector<FormattedChar> chars; // colour clWindowText where the content gives the character no colour of its own
    bool truncated = false;           // characters were left out because maxChars was reached
};

// Reads the visible text of a Rich Text Format stream with the formatting the preview keeps: colour, bold, italic,
// underline and strike-out, as Windows-1252 bytes. Each paragraph becomes a line, joined by kLineBreak; empty
// paragraphs at the end and the mark of the last paragraph give no character. Damaged or hostile input is read as
// far as it makes sense; the work is linear in the input and stops once maxChars characters are taken.
RichText readRtf(std::string_view rtf, std::size_t maxChars = kMaxPreviewChars);

// True when the data starts with "{\rtf", after optional whitespace.
bool looksLikeRtf(std::string_view data);

} // namespace composition
