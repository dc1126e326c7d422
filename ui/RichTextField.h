#pragma once

// The editable field every text control of the program but the palette is made of: the preview, the code and the
// help text. Its text goes by the reading rules of ui/FieldDocument.h; this is the editor around it.

#include "composition/Types.h"
#include "ui/LeftOut.h"

#include <QTextCharFormat>
#include <QTextEdit>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QAction;
class QMimeData;
class QPainter;

namespace ui {

// The editor: positions and selection, the characters with their colours and styles, the typing format, drops,
// the context menu, and the length limit that typing, a paste, a drop and an insertion all keep to. A character
// typed at p > 0 takes the format of the character at p - 1, at 0 that of the first character, and in an empty
// field the field's default format (explicit black, no styles).
class RichTextField : public QTextEdit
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
    // No line (paragraph) of the field grows past this many characters by typing, a paste, a drop or an insertion:
    // Qt lays out a long line in far more than linear time.
    void setMaxLineLength(int maxLineLength);
    int maxLineLength() const { return m_maxLineLength; }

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

    // The colour and styles a character typed at the caret takes: the format a button set on the caret, else that of
    // the character before it (at 0 the first character), and in an empty field the default format.
    composition::FormattedChar typingFormat() const;
    void setSelectionColor(composition::TColor color);
    // Gives every selected character the styles f makes of its own current styles (without a selection, the typing
    // format).
    void mapSelectionStyles(const std::function<composition::TFontStyles(composition::TFontStyles)> &f);

    // Gives the characters from `from` on one colour each, by ui::recolor(): one undo step, or none if nothing changed.
    bool setColors(int from, std::span<const composition::TColor> colors);

    // Writes the byte in place of the character at each position, each in its own format: one undo step of its own,
    // or none if there are no positions. The selection stays where it was.
    bool replaceCharacters(std::span<const std::size_t> positions, unsigned char byte);

    // The characters [from, from + count) with their formats; stops early at the end of the text, so its cost
    // follows count, not the length of the field.
    std::vector<composition::FormattedChar> formattedChars(int from, int count) const;

    // Replaces the selection with the characters, in the field's font; the caret ends just after them.
    // Returns how many were taken: never more than the length limit leaves room for.
    int insertFormatted(std::span<const composition::FormattedChar> chars);

    // Replaces the whole text with bytes (CR LF, CR or LF for a line break), in the default format.
    void setText1252(const std::string &bytes);

    // True exactly while a typed key or an input method's text goes in, so that a change can tell typing from the
    // rest: keys typed one after another are one change.
    bool typing() const { return m_typing; }

    // Actions offered below the standard entries of the field's context menu.
    void addContextAction(QAction *action);
    // The undo and redo the context menu offers in place of Qt's, for a field whose history is kept elsewhere.
    void setHistoryActions(QAction *undo, QAction *redo);

    // Draws marks over the text once the field has painted it, with a painter on the viewport, for the rect to be
    // painted: never part of the text, so that no copy, undo or code carries them.
    using MarkPainter = std::function<void(QPainter &painter, const QRect &rect)>;
    void addMarkPainter(MarkPainter painter);

signals:
    // Emitted for every press of any mouse button, the second press of a double-click included, after the field
    // has handled the press (a left press has moved the caret by then).
    void mouseDown(Qt::MouseButton button, QPoint pos);
    // An insertion, a paste, a drop or typing left characters out, and why; after the change it made.
    void truncated(ui::LeftOut why);
    // A drop, from within the field or from elsewhere, inserted characters; the caret is just after them.
    void dropped();

protected:
    bool event(QEvent *event) override;
    // How many characters still fit in place of the selection: what typing, a paste, a drop and an insertion take
    // at most.
    std::size_t room() const;
    // For a field that fits its input by rules of its own, within room(): puts text or characters it has fitted
    // already in place of the selection, as the key, the input method's commit or an insertion would.
    void typeFitted(QKeyEvent *event, const QString &fitted);
    void commitFitted(QInputMethodEvent *event, const QString &fitted);
    int insertFitted(std::span<const composition::FormattedChar> chars);
    // A combining mark typed on its own joins the letter before the caret, as NFC joins it in every other way in:
    // the byte of the letter they make ('?' where the code page has none), or none when typed is no such mark.
    std::optional<unsigned char> composedWithPrevious(const QString &typed) const;
    // The same for an input method's commit of a lone mark, which replaces nothing and leaves no preedit.
    std::optional<unsigned char> composedWithPrevious(const QInputMethodEvent &event) const;
    // Gives the character before the caret another byte in its own format, as one change.
    void replacePrevious(unsigned char byte);
    // Emits truncated(), or during a drop leaves it to the drop's end.
    void reportLeftOut(LeftOut why);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;

    bool m_typing = false;

private:
    // What a drop did, gathered while it lasts: Qt ends a drop's edit block, and so reports the text as changed,
    // only after the insertion, so the drop reports once its whole change is done.
    struct DropReport
    {
        int inserted = 0;
        std::optional<LeftOut> truncated;
        // Beside any other reason, since format characters are left out wherever they are, full field or not.
        bool formatLeftOut = false;
    };

    void prepareTypingFormat();
    // Changes the selected characters run by run, or without a selection the typing format at the caret.
    void changeFormat(const std::function<void(QTextCharFormat &)> &change);
    // How many of the characters fit in place of the selection by the room and by the line length limit.
    std::size_t fitting(std::span<const composition::FormattedChar> chars) const;
    // Inserts what fits of the characters in place of the selection; reports why some were left out, here (the
    // field is full) or before.
    int insert(std::span<const composition::FormattedChar> chars, std::optional<LeftOut> truncated);
    QString fitTyped(const QString &typed);
    void typeOverSelection(const QString &typed);

    QTextCharFormat m_defaultFormat;
    int m_maxLength = -1;
    int m_maxLineLength = -1;
    int m_pressPosition = 0;
    // Set exactly while a drop is handled.
    std::optional<DropReport> m_drop;
    // Set exactly while a mouse move is handled: whether a drag started from it. Qt's text control asks for the
    // selection's data from a move only to drag it, from a const member.
    mutable std::optional<bool> m_moveStartedDrag;
    bool m_typingFormatSet = false;
    QList<QAction *> m_contextActions;
    std::vector<MarkPainter> m_markPainters;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
};

} // namespace ui
