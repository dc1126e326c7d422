#pragma once

#include "tests/ui/TestSupport.h"

#include <QObject>
#include <QString>

class QWidget;
class TForm1;

// The fixture of the tests that drive the main window: each test gets a fresh window, shown and active, with the
// keyboard focus in the preview, as the player finds it after start-up; the clipboard is emptied after each test.
// Qt Test runs a base's private init() and cleanup() like the test class's own.
class FormTestBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    // Types text as key presses; a line feed stands for the Enter key. Each key event carries its character as
    // text, so that characters beyond Latin-1 arrive as a keyboard layout would deliver them.
    static void type(QWidget *widget, const QString &text);
    // Delivers text either as one commit from an input method or as key presses.
    static void enter(QWidget *widget, const QString &text, bool inputMethod);

    testsupport::Chars previewChars() const;
    QString code() const;
    // Clicks "Generiere Bannercode".
    void generate();

    TForm1 *m_form = nullptr;
};
