#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"
#include "ui/Unit2.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;

// The main window and the help window together, as the program creates them.
class HelpMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ui::registerFontSubstitutes(); }
    void hilfeShowsOneWindowThatKeepsEdits();
    void closingMainWindowEndsProgramWhileHelpIsOpen();
};

namespace {

int visibleHelpWindows()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        count += qobject_cast<TForm2 *>(w) && w->isVisible();
    return count;
}

} // namespace

void HelpMenuTest::hilfeShowsOneWindowThatKeepsEdits()
{
    TForm1 form1;
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    // Start-up makes no help window; the first "Hilfe" does.
    QVERIFY(!form1.helpWindow());
    QCOMPARE(visibleHelpWindows(), 0);

    form1.Hilfe1->trigger();
    QVERIFY(form1.helpWindow());
    TForm2 &form2 = *form1.helpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&form2));
    form1.Hilfe1->trigger();
    QCOMPARE(visibleHelpWindows(), 1);

    form2.RichEdit1->moveCursor(QTextCursor::End);
    form2.RichEdit1->insertPlainText(u" Meine Notiz"_s);
    form2.close();
    QVERIFY(!form2.isVisible());
    QVERIFY(form1.isVisible());

    form1.Hilfe1->trigger();
    QCOMPARE(form1.helpWindow(), &form2);
    QVERIFY(QTest::qWaitForWindowExposed(&form2));
    QVERIFY(form2.RichEdit1->toPlainText().endsWith(u" Meine Notiz"_s));
    QCOMPARE(visibleHelpWindows(), 1);
}

void HelpMenuTest::closingMainWindowEndsProgramWhileHelpIsOpen()
{
    TForm1 form1;
    form1.show();
    form1.Hilfe1->trigger();
    QVERIFY(form1.helpWindow());
    QVERIFY(QTest::qWaitForWindowExposed(form1.helpWindow()));

    QCOMPARE(testsupport::exitCodeAfterClosing(&form1), 0);
}

QTEST_MAIN(HelpMenuTest)
#include "HelpMenuTest.moc"
