#pragma once

#include <QObject>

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
    TForm1 *m_form = nullptr;
};
