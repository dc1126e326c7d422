#pragma once

// The frame that shows which field has the keyboard.

#include <QColor>

class QAbstractScrollArea;

namespace ui {

// The frame's colour: 3:1 and more on the fields' tan, and plainly other than the field's own sunken edge.
inline const QColor kFocusFrame(0, 0, 160);

// While the field has the focus, a two-pixel frame in kFocusFrame lies on its edge, drawn over it by a layer of its
// own, so that the field's look and its text stay as they are. Beside the caret, which blinks and in a full field
// may stand anywhere, it shows at a glance where the keyboard is.
void showFocusFrame(QAbstractScrollArea &field);

} // namespace ui
