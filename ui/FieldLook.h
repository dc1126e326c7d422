#pragma once

// How every field of the window looks and wraps, the palette's included: its frame, margins and scrolling, the wrap
// policy that keeps the layout of long text linear, and the field without the focus.

#include <QStringView>

class QRect;
class QTextEdit;

namespace ui {

// Frame, margins, wrapping and scrolling of a field of the window, the palette's included.
void setUpFieldLook(QTextEdit &field);
// Wraps at word boundaries, as long as no stretch of the text without a space is longer than any word; then
// anywhere, which lays such a stretch out in time linear in its length. A field set up above follows its own text;
// an insertion calls this for the text it is about to make, so that the text is laid out once, in that mode.
void wrapFor(QTextEdit &field, QStringView text);
// Without the focus a field keeps its selection but does not show it, as the platform's own rich-text fields do:
// paints the field's document without selection and caret.
void paintWithoutSelection(QTextEdit &field, const QRect &rect);

} // namespace ui
