#pragma once

// What each code in a field of banner code does, shown beside the text: each code drawn as what it does, and named
// for a tooltip. Drawn over the text, never a format of it, so that no copy, undo or code carries the marks.

#include "composition/Types.h"

#include <QString>
#include <optional>

class QPainter;
class QRect;
class QTextDocument;
class QTextEdit;

namespace ui {

// The German name of a banner colour, as the colour buttons' names have it; "ohne Farbcode" for any other colour.
QString colourName(composition::TColor color);

// What the code whose letter follows a tilde does: "~r: Rot", "~B: Fett an/aus"; empty for a letter that starts none.
QString codeName(char letter);

// The position of the tilde of the code that the character at pos belongs to, read as the game reads the text.
std::optional<int> codeAround(const QTextDocument &document, int pos);

// Draws each code of the field's text inside rect (viewport coordinates) as what it does: a colour code in its banner
// colour, a style code in its style; a tilde that is text and an unknown letter after a tilde stay as they are. An
// out-of-date code is drawn faded, as its text is grey. The selection and the caret stay in sight.
void paintCodeMarks(const QTextEdit &field, QPainter &painter, const QRect &rect, bool outOfDate);

} // namespace ui
