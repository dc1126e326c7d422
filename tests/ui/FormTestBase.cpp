#include "tests/ui/FormTestBase.h"

#include "ui/Artwork.h"
#include "ui/Banner.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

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
    m_form->RichEdit1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_form->RichEdit1);
}

void FormTestBase::cleanup()
{
    delete m_form;
    m_form = nullptr;
    QGuiApplication::clipboard()->clear();
}
