#pragma once

// What the fields show beside the characters' own formats: drawn over them, never part of them, so that no copy, paste,
// undo or code ever carries them.

namespace ui {

class RichTextField;

// Marks in the preview where the game will show it otherwise than it looks: the characters the code leaves out on a
// darker ground, and a wavy red line under each tilde the game reads as a code, with the letter it takes.
void markPreview(RichTextField &preview);

// A code the preview has changed since is drawn grey; the code field's tooltip says why.
void markCodeOutOfDate(RichTextField &code, bool outOfDate);

} // namespace ui
