#pragma once

#include "composition/RtfReader.h"
#include "composition/Types.h"

#include <cstddef>
#include <span>
#include <vector>

class QMimeData;

namespace ui {

// Everything pasted or dropped into the preview goes through here. The richest form on offer wins: RTF, then
// HTML, then plain text. Only characters with their colour and bold, italic, underline and strike-out come through;
// a character without a colour of its own gets explicit black, as typed text does, so that the code never leaves
// an earlier colour in force. Pasted content is outside input: nothing in it makes the program open a file or
// reach the network.
composition::RichText readPasted(const QMimeData &data, std::size_t maxChars);

// The banner code on the clipboard's plain text, read back into characters with their colours and styles.
std::vector<composition::FormattedChar> readBannerCode(const QMimeData &data);

// Offers the characters as RTF, HTML and plain text (CR LF for a line break), so that they go into a word
// processor and back, and from one running copy of the program to another, with their formats.
void writeCopied(QMimeData &data, std::span<const composition::FormattedChar> chars);

} // namespace ui
