#pragma once

// The help window TForm2 and its help text.

#include <QStringList>
#include <QWidget>

namespace ui {
class RichTextField;
}

// The help window: a text field with the usage notes. It is created once and kept for the whole run, so the player's
// own notes in it survive closing and reopening. The field is the program's own rich-text field, so that whatever is
// pasted or dropped into it is read as the preview reads it: characters with their colours and styles, and nothing
// that makes the program open a file.
class TForm2 final : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    ui::RichTextField *RichEdit1 = nullptr;

    // The help text as it is shown, one paragraph per line: the usage notes, then the section
    // "Was Skrivolant noch kann" with one line, after a "- ", for each of canDoLines().
    static QString helpText();
    static const QStringList &canDoLines();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void fitFrameToOuterSize();

    bool m_frameFitted = false;
};
