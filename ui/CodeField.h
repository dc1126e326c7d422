#pragma once

// The code field: the banner code as one line of plain text, written by "Generiere Bannercode" or by the player.

#include "ui/RichTextField.h"

#include <QStringView>
#include <cstddef>
#include <optional>
#include <string>

class QDropEvent;
class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMimeData;

namespace ui {

// Holds a banner code as plain Windows-1252 text: typing, a paste and a drop take only plain text, leave out what the
// code page lacks, and stop where the code would decode into more than the preview holds or the field would grow
// past its own bound. The field is one line, as the game's chat line is: Enter makes no line break, a long code
// scrolls sideways to the caret rather than wrapping, and Home and End go to the code's start and end. The field's
// tooltip says when input was left out, until the code changes again, and whether the preview has changed since the
// code. A copy offers the code in every form a copy from the preview does, so that a rich-edit control takes it as it
// took the code before the field became editable.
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
    // Whether each code is drawn as what it does (ui/CodeMarks.h); on from the start.
    void setCodeMarks(bool shown);

signals:
    // The player changed the code: typing, deleting, a paste, a drop or a cut.
    void codeEdited();
    // The code turned out of date, or up to date again.
    void outOfDateChanged(bool outOfDate);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;

private:
    // What of text may go in place of the selection, as banner bytes; notes what it leaves out.
    std::string fit(QStringView text);
    // Takes a typed or committed combining mark that composed with the letter before the caret: gives that letter the
    // composed byte where the code can hold it, notes why not otherwise, and reports the change. False, with nothing
    // done, when the mark composed with nothing.
    bool joinedPrevious(std::optional<unsigned char> composed, QEvent &event);
    void note(LeftOut why);
    bool noted(LeftOut why) const;
    void showNote();
    // The notes beside the field's description: out of date, input left out; one per line, each after a line break.
    QString notes() const;
    // Names the code under the pointer, with the notes; false where the pointer is over no code.
    bool showCodeTip(const QPoint &viewportPos, const QPoint &globalPos);

    std::size_t m_maxDecodedChars = SIZE_MAX;
    // Why input was left out, one bit for each reason; shown in the tooltip until the code changes again.
    unsigned char m_leftOut = 0;
    bool m_outOfDate = false;
    bool m_codeMarks = true;
    // Set while the field makes a change of its own or takes the player's input, whose notes come after the change.
    bool m_changing = false;
};

} // namespace ui
