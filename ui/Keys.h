#pragma once

// Key rules that more than one control of the window follows.

#include "composition/PlainText.h"

#include <QKeyEvent>
#include <algorithm>
#include <span>

namespace ui {

// Undo and redo act on the banner wherever the focus is. Ctrl+Y as on Windows, and Ctrl+Shift+Z, on every system.
inline constexpr QKeyCombination kUndoKeys[] = {Qt::CTRL | Qt::Key_Z};
inline constexpr QKeyCombination kRedoKeys[] = {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z};

inline bool isOneOf(const QKeyEvent &event, std::span<const QKeyCombination> keys)
{
    return std::ranges::find(keys, event.keyCombination()) != keys.end();
}
inline bool isUndo(const QKeyEvent &event) { return isOneOf(event, kUndoKeys); }
inline bool isRedo(const QKeyEvent &event) { return isOneOf(event, kRedoKeys); }

// Return or the keypad's Enter, with any modifiers.
inline bool isEnter(const QKeyEvent &event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

// A key pressed alone: only the keypad's own modifier is allowed, so that the keypad's Enter counts as Enter.
inline bool pressedAlone(const QKeyEvent &event) { return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

// The key types its text rather than making a shortcut. Ctrl alone makes a shortcut; Ctrl with Alt is AltGr on
// Windows, which types characters such as ł. A format character counts as typed, though the toolkit calls it
// unprintable: its own text control would take it as it stands, and the fields leave it out by the rule of every
// other way in.
inline bool typesText(const QKeyEvent &event)
{
    const QString typed = event.text();
    const bool shortcut = (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
    if (typed.isEmpty() || shortcut)
        return false;
    const char32_t first = typed.toUcs4().front();
    return QChar::isPrint(first) || composition::isFormatCharacter(first);
}

} // namespace ui
