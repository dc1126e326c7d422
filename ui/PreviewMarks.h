#pragma once

// What the fields show beside the characters' own formats: drawn over them, never part of them, so that no copy, paste,
// undo or code ever carries them.

#include <cstddef>
#include <vector>

namespace ui {

class RichTextField;

// The tildes the preview marks, which the game reads as a code: those directly before k, r, g, b, B, U or I in the
// code, within the characters the code takes.
std::vector<std::size_t> markedTildes(const RichTextField &preview);

// Marks in the preview where the game will show it otherwise than it looks: the characters the code leaves out on a
// darker ground, and a wavy red line under each tilde the game reads as a code, with the letter it takes.
void markPreview(RichTextField &preview);
// A tooltip over a marked tilde names the code the game reads and the way out.
void explainPreviewMarks(RichTextField &preview);

// A code the preview has changed since is drawn grey; the code field's tooltip says why.
void markCodeOutOfDate(RichTextField &code, bool outOfDate);

} // namespace ui
