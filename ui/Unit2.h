#pragma once

#include <QWidget>

class QTextEdit;

// The help window: a plain text field with the usage notes. It is created once and kept for the whole run, so the
// player's own notes in it survive closing and reopening.
class TForm2 final : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    QTextEdit *RichEdit1 = nullptr;

    // The help text as it is shown, one paragraph per line.
    static QString helpText();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void fitFrameToOuterSize();

    bool m_frameFitted = false;
};
