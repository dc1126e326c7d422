#pragma once

#include "composition/RtfReader.h"
#include "composition/Types.h"

#include <QString>
#include <cstddef>
#include <span>

class QMimeData;

namespace ui {

// Everything pasted or dropped into the preview goes through here. The richest form on offer wins: RTF, then
// HTML, then plain text. Only characters with their colour and bold, italic, underline and strike-out come through;
// a character without a colour of its own gets explicit black, as typed text does, so that the code never leaves
// an earlier colour in force. Pasted content is outside input: nothing in it makes the program open a file or
// reach the network.
composition::RichText readPasted(const QMimeData &data, std::size_t maxChars);

// HTML through Qt's own importer with every resource load refused.
composition::RichText readHtml(const QString &html, std::size_t maxChars);

// Offers the characters as RTF, HTML and plain text (CR LF for a line break), so that they go into a word
// processor and back, and from one running copy of the program to another, with their formats.
void writeCopied(QMimeData &data, std::span<const composition::FormattedChar> chars);
QString toHtml(std::span<const composition::FormattedChar> chars);

} // namespace ui
