#pragma once

// The code field: the banner code as one line of plain text, written by "Generiere Bannercode" or by the player.

#include "ui/RichTextField.h"

#include <cstddef>
#include <string>

class QDropEvent;
class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMimeData;

namespace ui {

// Holds a banner code as plain Windows-1252 text: typing, a paste and a drop take only plain text, leave out what the
// code page lacks, and stop where the code would decode into more than the preview holds or the field would grow
// past its own bound. Enter makes no line break: the game's chat line has one line. The field's tooltip says when
// input was left out, until the code changes again, and whether the preview has changed since the code. A copy
// offers the code in every form a copy from the preview does, so that a rich-edit control takes it as it took the
// code before the field became editable.
class CodeField final : public RichTextField
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CodeField)

public:
    explicit CodeField(QWidget *parent = nullptr);

    // At most this many characters of banner may the code decode into.
    void setMaxDecodedChars(std::size_t maxChars) { m_maxDecodedChars = maxChars; }

    // The code as the field holds it, one byte per character, kLineBreak for a line break.
    std::string code() const;
    // Writes a generated code, or the code an undo brings back. It is no edit of the player's, so it emits no
    // codeEdited().
    void setGeneratedCode(const std::string &bytes);
    // Whether the preview has changed since this code: the code is then drawn grey, and its tooltip says so beside
    // any note on input left out.
    void setOutOfDate(bool outOfDate);

signals:
    // The player changed the code: typing, deleting, a paste, a drop or a cut.
    void codeEdited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Why input was left out; shown in the tooltip until the code changes again.
    enum class LeftOut : unsigned char
    {
        Nothing = 0,
        OutsideCodePage = 1, // characters Windows-1252 lacks, or control characters
        Bound = 2,           // the code would decode into more than the preview holds, or the field is full
    };
    // What of text may go in place of the selection, as banner bytes; notes what it leaves out.
    std::string fit(const QString &text);
    void note(LeftOut why);
    void showNote();

    std::size_t m_maxDecodedChars = SIZE_MAX;
    unsigned char m_leftOut = 0;
    bool m_outOfDate = false;
    // Set while the field makes a change of its own or takes the player's input, whose notes come after the change.
    bool m_changing = false;
};

} // namespace ui
