#pragma once

// What goes in and out of the clipboard and a drag: the forms a paste or a drop reads, what a copy offers, and the
// clipboard's names for them.

#include "composition/RichText.h"
#include "composition/Types.h"
#include "ui/LeftOut.h"

#include <QLatin1StringView>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

class QMimeData;

namespace ui {

namespace mime {
inline constexpr QLatin1StringView kRtf{"text/rtf"}; // what a copy writes; Qt's name on every system
inline constexpr QLatin1StringView kRichText{"text/richtext"};
inline constexpr QLatin1StringView kApplicationRtf{"application/rtf"};
// Windows programs (WordPad, the game's chat line, any rich-edit control) read and write rich text only under the
// registered clipboard format "Rich Text Format"; this is how Qt names it.
inline constexpr QLatin1StringView kWindowsRtf{"application/x-qt-windows-mime;value=\"Rich Text Format\""};
inline constexpr QLatin1StringView kHtml{"text/html"};
inline constexpr QLatin1StringView kPlainText{"text/plain"};
} // namespace mime

// The one rule for what can be pasted and how, which Ctrl+V, the context menu and a drop all go by: the forms on
// offer that a paste reads, the richest first (RTF under any of its names, then HTML, then plain text). RTF that is
// not RTF after all leaves the next form to be read.
QStringList pastedFormats(const QMimeData &data);
bool canPaste(const QMimeData &data);

struct Pasted
{
    std::vector<composition::FormattedChar> chars;
    std::optional<LeftOut> truncated; // empty when everything on offer was taken
    bool formatLeftOut = false;       // format characters were left out (LeftOut::FormatCharacters)
};

// Everything pasted or dropped into a field: at most maxChars characters. Only characters with their colour and
// bold, italic, underline and strike-out come through; a character without a colour of its own gets explicit black,
// as typed text does, so that the code never leaves an earlier colour in force. Pasted content is outside input:
// nothing in it makes the program open a file or reach the network.
Pasted readPasted(const QMimeData &data, std::size_t maxChars);

// The plain text on offer, read as a paste reads it: the bare text/plain by the toolkit's reading, else the first
// text/plain with a charset, by that charset. For a field that takes plain text only, such as the code field.
bool offersPlainText(const QMimeData &data);
QString plainTextOf(const QMimeData &data);

// The banner code on the clipboard's plain text, read back into characters with their colours and styles.
std::vector<composition::FormattedChar> readBannerCode(const QMimeData &data);

// Offers the characters as RTF, HTML and plain text (CR LF for a line break), so that they go into a word
// processor and back, and from one running copy of the program to another, with their formats.
void writeCopied(QMimeData &data, std::span<const composition::FormattedChar> chars);

} // namespace ui
