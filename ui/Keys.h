#pragma once

// Key rules that more than one control of the window follows.

#include <QKeyEvent>

namespace ui {

// A key pressed alone: only the keypad's own modifier is allowed, so that the keypad's Enter counts as Enter.
inline bool pressedAlone(const QKeyEvent &event) { return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

} // namespace ui
