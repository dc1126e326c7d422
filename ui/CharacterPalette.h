#pragma once

// The character palette, the field that shows the banner's characters for the mouse and the keyboard to pick.

#include "composition/Types.h"

#include <QRectF>
#include <QTextCharFormat>
#include <QTextEdit>
#include <array>
#include <vector>

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

namespace ui {

// The character palette: a read-only field that shows the palette's characters, finds the character under the
// pointer and lets the keyboard walk them. A press of any mouse button on a character, each press of a double-click,
// and Enter or Space on the marked character pick it: the palette marks it and tells the window its byte. Its text
// reads by the rules of ui/FieldDocument.h, like every field's; nothing can be typed, pasted, dropped or selected into
// it.
class CharacterPalette final : public QTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CharacterPalette)

public:
    explicit CharacterPalette(QWidget *parent = nullptr);

    int length() const;
    // The characters [from, from + count) with their formats, a boxed character as the one it stands for.
    std::vector<composition::FormattedChar> formattedChars(int from, int count) const;
    int selectionStart() const;
    int selectionLength() const;
    void setSelection(int start, int length);

    // The position of the character whose box holds the point (viewport coordinates), or -1 when the point lies on
    // no character: right of a line's end, below the last line, in the margin. Unlike the nearest character
    // boundary, a point on the right half of a character still gives that character.
    int characterAt(QPoint viewportPos) const;

    // The position of the palette character, or -1 for a byte the palette does not hold.
    int positionOf(unsigned char byte) const;
    // The box of the character at pos in viewport coordinates, as wide as the caret places on either side of it.
    QRectF characterRect(int pos) const;

    // The keyboard walks the characters one marked at a time: the arrow keys, Home and End move the mark, Enter or
    // Space choose the marked character. The mark is a one-character selection drawn with a frame; like any
    // selection here it shows only while the palette has the focus. The first focus marks the first character.
    // The marked character's position, or -1.
    int markedCharacter() const;

    // The character a status line names: the one under the pointer, or while the palette has the focus the marked
    // one, whichever moved last; -1 for none.
    int namedCharacter() const;

signals:
    // A character was picked, and is marked by then; its banner byte.
    void characterPicked(unsigned char byte);
    // namedCharacter() changed.
    void namedCharacterChanged(int pos);
    // The walk marked another character, or the walk began or ended with the focus (-1 then).
    void walkMarkChanged(int pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Emits what changed of the named and the walk's marked character.
    void reportNames();
    bool isCharacter(int pos) const;
    // Picks the character at pos; a position on none, such as beside a line's end, picks nothing.
    void pick(int pos);
    bool walkKey(const QKeyEvent &event);
    int walkTarget(int from, int key) const;

    QTextCharFormat m_format;
    bool m_walkStarted = false;
    int m_pointed = -1;          // the character under the pointer
    bool m_pointerMoved = false; // the pointer moved after the walk's mark did
    int m_named = -1;
    int m_walkMark = -1;
    std::array<int, 256> m_positions; // by byte
};

} // namespace ui
