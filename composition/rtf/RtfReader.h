#pragma once

#include "composition/RichText.h"
#include "composition/Types.h"

#include <cstddef>
#include <string_view>

namespace composition {

// Reads the visible text of a Rich Text Format stream with the formatting the preview keeps: colour, bold, italic,
// underline and strike-out, as Windows-1252 bytes. Each paragraph becomes a line, its break written by the rule of
// RichTextBuilder. Damaged or hostile input is read as far as it makes sense; the work is linear in the input and
// stops once maxChars characters are taken.
RichText readRtf(std::string_view rtf, std::size_t maxChars = kMaxPreviewChars);

// True when the data starts with "{\rtf", after optional whitespace.
bool looksLikeRtf(std::string_view data);

} // namespace composition
