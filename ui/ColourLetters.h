#pragma once

// The banner colours told apart without seeing them: a small letter under each character of the preview, and the
// colour runs in words for a screen reader.

#include "composition/Types.h"

#include <QString>
#include <span>

class QPainter;
class QRect;
class QTextEdit;

namespace ui {

class RichTextField;

// Draws under each character inside rect (viewport coordinates) the letter of its banner colour's code: r, g, b or
// k; none under a space or a line break, nor under a colour the game lacks. Dark with a light rim, so that it reads
// on every ground the field has. A mark over the text, never part of it.
void paintColourLetters(const QTextEdit &field, QPainter &painter, const QRect &rect);

// The colour runs of the characters in words: "Rot: Ha. Grün: llo."; empty for no characters.
QString describeColourRuns(std::span<const composition::FormattedChar> chars);

// Keeps the field's accessible description its colour runs, after every change, while a screen reader or another
// accessibility client is active: reading all of 10,000 characters on each keystroke would make typing half as fast
// for nobody.
void describeColourRunsToScreenReaders(RichTextField &field);

} // namespace ui
