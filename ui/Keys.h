#pragma once

// Key rules that more than one control of the window follows.

#include <QKeyEvent>

namespace ui {

// A key pressed alone: only the keypad's own modifier is allowed, so that the keypad's Enter counts as Enter.
inline bool pressedAlone(const QKeyEvent &event) { return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

// Undo, and redo as Ctrl+Y on Windows or Ctrl+Shift+Z, on every system.
inline bool isUndo(const QKeyEvent &key) { return key.keyCombination() == (Qt::CTRL | Qt::Key_Z); }
inline bool isRedo(const QKeyEvent &key)
{
    return key.keyCombination() == (Qt::CTRL | Qt::Key_Y) || key.keyCombination() == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

} // namespace ui
