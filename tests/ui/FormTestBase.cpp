/*
 * Gives each test a fresh main window TForm1, shown, active and with the focus in RichEdit1, and
 * deletes it afterwards. The helpers send text as key presses or as one input-method commit, and
 * read the preview and the generated code.
 */
#include "tests/ui/FormTestBase.h"

#include "ui/Artwork.h"
#include "ui/Banner.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>

// Runs once per test class before any init, so fonts and icon are set before the first window
// exists.
void FormTestBase::initTestCase()
{
    ui::registerFontSubstitutes();
    ui::setApplicationIcon();
}

void FormTestBase::init()
{
    m_form = new TForm1;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    // The focus is set only after the window is active, and QTRY_COMPARE waits until it has moved.
    m_form->RichEdit1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_form->RichEdit1);
}

void FormTestBase::cleanup()
{
    delete m_form;
    m_form = nullptr;
    // Emptied so that one test's clipboard content cannot be pasted by the next.
    QGuiApplication::clipboard()->clear();
}

void FormTestBase::type(QWidget *widget, const QString &text)
{
    // toUcs4 yields one code point per character, so a character outside the Basic Multilingual
    // Plane goes out as a single key event.
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

void FormTestBase::enter(QWidget *widget, const QString &text, bool inputMethod)
{
    if (inputMethod) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(widget, &event);
    } else {
        type(widget, text);
    }
}

testsupport::Chars FormTestBase::previewChars() const { return testsupport::allChars(m_form->RichEdit1); }

QString FormTestBase::code() const { return testsupport::fromBytes(testsupport::text1252(m_form->RichEdit2)); }

void FormTestBase::generate() { QTest::mouseClick(m_form->Button1, Qt::LeftButton); }
