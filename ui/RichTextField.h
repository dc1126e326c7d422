#pragma once

#include "composition/Types.h"

#include <QTextCharFormat>
#include <QTextEdit>
#include <QTextObjectInterface>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

class QAction;
class QMimeData;

namespace ui {

// Draws a character that the font shows as nothing as a box of its own; see boxInvisibleCharacters().
class BoxedCharacterHandler final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;

    QColor background;
    qreal minWidth = 10;
};

// The one adapter between Qt's text edit and the program: every QTextCursor and QTextCharFormat conversion lives
// here. It gives the three fields of the main window the operations the handlers rely on and makes the edit
// follow the reading rules the banner code depends on:
//  - a selection reports the format of its first character;
//  - an empty selection at p > 0 reports the character at p - 1, at 0 the first character, and in an empty
//    field the field's default format (explicit black, no styles).
// Positions count a line break as one character; positions past the end are clamped to the text's length.
class RichTextField final : public QTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RichTextField)

public:
    explicit RichTextField(QWidget *parent = nullptr);

    // Font and colour of text in an empty field and of text the field receives as plain text.
    void setDefaultFormat(const QFont &font, composition::TColor color);
    // The field never holds more characters than this; whatever would go past it is not taken.
    void setMaxLength(int maxLength);
    int maxLength() const { return m_maxLength; }

    int length() const;
    int selectionStart() const;
    int selectionLength() const;
    void setCaret(int pos);
    void setSelectionLength(int length);
    void setSelection(int start, int length);
    // Where the latest mouse press put the caret. A left press inside a selection keeps the selection until the
    // release, so that it can be dragged, yet it stands for the boundary nearest the pointer all the same.
    int pressPosition() const { return m_pressPosition; }

    // Space between the frame and the text, left and right, and above and below.
    void setTextMargins(qreal horizontal, qreal vertical);

    composition::TColor selectionColor() const;
    composition::TFontStyles selectionStyle() const;
    void setSelectionColor(composition::TColor color);
    // Gives every selected character the styles f makes of its own current styles (without a selection, the typing
    // format).
    void mapSelectionStyles(const std::function<composition::TFontStyles(composition::TFontStyles)> &f);

    // The characters [from, from + count) with their formats; stops early at the end of the text, so its cost
    // follows count, not the length of the field.
    std::vector<composition::FormattedChar> formattedChars(int from, int count) const;

    // Replaces the selection with the characters, in the field's font; the caret ends just after them.
    // Returns how many were taken: never more than the length limit leaves room for.
    int insertFormatted(std::span<const composition::FormattedChar> chars);

    // The whole text as Windows-1252 bytes, with CR LF for a line break.
    std::string text1252() const;
    // Replaces the whole text, in the default format.
    void setText1252(const std::string &bytes);

    // The position of the character whose box holds the point (viewport coordinates), or -1 when the point lies on
    // no character: right of a line's end, below the last line, in the margin. Unlike the nearest character
    // boundary, a point on the right half of a character still gives that character.
    int characterAt(QPoint viewportPos) const;
    // Shows each of these characters as a box of its own, at least minWidth wide, so it can be seen and pressed;
    // formattedChars() still reads the character itself.
    void boxInvisibleCharacters(const QList<QChar> &characters, const QColor &background, qreal minWidth = 10);

    // Lets the keyboard walk a read-only field's characters, one marked at a time: the arrow keys, Home and End move
    // the mark, Enter or Space choose the marked character (characterChosen). The mark is a one-character selection
    // drawn with a frame; like any selection here it shows only while the field has the focus. The field's first
    // focus marks its first character.
    void setCharacterWalk(const QColor &markFrame);
    // The marked character's position, or -1.
    int markedCharacter() const;

    // Actions offered below the standard entries of the field's context menu.
    void addContextAction(QAction *action);

signals:
    // Emitted for every press of any mouse button, the second press of a double-click included, after the field
    // has handled the press (a left press has moved the caret by then).
    void mouseDown(Qt::MouseButton button, QPoint pos);
    // An insertion or typing left out characters because of the length limit.
    void limitReached();
    // Enter or Space on the marked character; see setCharacterWalk().
    void characterChosen(int pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    QTextCharFormat charFormatFor(const composition::FormattedChar &c) const;
    composition::FormattedChar selectionFormat() const;
    void prepareTypingFormat();
    // Changes the selected characters run by run, or without a selection the typing format at the caret.
    void changeFormat(const std::function<void(QTextCharFormat &)> &change);
    int roomFor(int selected) const;
    QString fitTyped(const QString &typed, int selected);
    bool walkKey(const QKeyEvent &event);
    int walkTarget(int from, int key) const;
    QRectF characterRect(int pos) const;

    QTextCharFormat m_defaultFormat;
    int m_maxLength = -1;
    int m_pressPosition = 0;
    bool m_typingFormatSet = false;
    QList<QAction *> m_contextActions;
    BoxedCharacterHandler *m_boxedCharacters = nullptr;
    bool m_walk = false;
    bool m_walkStarted = false;
    QColor m_markFrame;
};

} // namespace ui
