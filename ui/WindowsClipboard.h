#pragma once

namespace ui {

// On Windows, rich text goes to and from the clipboard as "text/rtf" under the registered format "Rich Text Format",
// the one WordPad, the game's chat line and every rich-edit control read and write. Elsewhere it does nothing.
// Call once, after the application object exists.
void registerWindowsRichText();

} // namespace ui
