#pragma once

// What the fields show beside the characters' own formats: drawn over them, never part of them, so that no copy, paste,
// undo or code ever carries them.

#include <QColor>
#include <cstddef>
#include <vector>

class QString;

namespace ui {

class RichTextField;

// The tildes the preview marks, which the game reads as a code: those directly before k, r, g, b, B, U or I in the
// code, within the characters the code takes.
std::vector<std::size_t> markedTildes(const RichTextField &preview);

// Marks in the preview where the game will show it otherwise than it looks: the characters the code leaves out on a
// lighter ground, and a wavy red line under each tilde the game reads as a code, with the letter it takes.
void markPreview(RichTextField &preview);
// A tooltip over a marked tilde names the code the game reads and the way out.
void explainPreviewMarks(RichTextField &preview);

// A code the preview has changed since is drawn in a darker grey; the code field's tooltip says why.
void markCodeOutOfDate(RichTextField &code, bool outOfDate);

// Draws over the field what no character of it is: the hint while the field is empty, a small ↵ where a line breaks,
// which the one-line field would otherwise hide, and each wavy line that markPreview() asks for.
void showHintAndBreaks(RichTextField &field, const QString &hint);

// The colours of the marks, for whoever measures them.
namespace marks {
inline const QColor kLeftOutGround(236, 220, 194);
// The wavy line's format is transparent: Qt's one-pixel antialiased wave never reaches its colour, so the layer of
// showHintAndBreaks() draws it crisp, in this colour made opaque.
inline const QColor kTildeLine(172, 0, 0, 0);
inline const QColor kOutOfDateText(56, 56, 56);
inline const QColor kHintText(56, 56, 56);
inline const QColor kBreakMark(96, 48, 16);
} // namespace marks

} // namespace ui
