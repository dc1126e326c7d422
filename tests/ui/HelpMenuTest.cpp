#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"
#include "ui/Unit2.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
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
    void helpNamesOnlyButtonsThatExist();
    void helpNamesEveryShortcut();
};

namespace {

int visibleHelpWindows()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        count += qobject_cast<TForm2 *>(w) && w->isVisible();
    return count;
}

// A shortcut as the window's texts name it: Strg+Umschalt+C, Strg+Eingabe.
QString germanKeys(const QKeySequence &sequence)
{
    const QKeyCombination keys = sequence[0];
    QString text;
    if (keys.keyboardModifiers() & Qt::ControlModifier)
        text += u"Strg+"_s;
    if (keys.keyboardModifiers() & Qt::ShiftModifier)
        text += u"Umschalt+"_s;
    const bool enter = keys.key() == Qt::Key_Return || keys.key() == Qt::Key_Enter;
    return text + (enter ? u"Eingabe"_s : QKeySequence(keys.key()).toString(QKeySequence::PortableText));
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

// Wherever the help sends the player to a button, that button is on the window by its caption.
void HelpMenuTest::helpNamesOnlyButtonsThatExist()
{
    TForm1 form1;
    QStringList captions;
    for (const QPushButton *button : form1.findChildren<QPushButton *>())
        captions << button->text();
    const QString help = TForm2::helpText();
    static const QRegularExpression named(uR"re((?:Button|Klicke auf)(?: mit der Aufschrift)? "([^"]+)")re"_s);
    int found = 0;
    for (const QRegularExpressionMatch &match : named.globalMatch(help)) {
        ++found;
        QVERIFY2(captions.contains(match.captured(1)), qPrintable(match.captured(0)));
    }
    QCOMPARE(found, 3);
    QVERIFY(!help.contains(u"Erstelle Bannercode"_s));
}

// Every key the main window answers to is in the section on what the program can do, so that a player who reads
// it knows them all; a new shortcut brings its line.
void HelpMenuTest::helpNamesEveryShortcut()
{
    TForm1 form1;
    const QString canDo = TForm2::canDoLines().join(u'\n');
    QStringList keys;
    for (const QShortcut *shortcut : form1.findChildren<QShortcut *>())
        keys << germanKeys(shortcut->key());
    for (const QAction *action : form1.findChildren<QAction *>())
        if (!action->shortcut().isEmpty())
            keys << germanKeys(action->shortcut());
    QVERIFY(keys.size() >= 12);
    for (const QString &key : keys)
        QVERIFY2(canDo.contains(key), qPrintable(key));
}

QTEST_MAIN(HelpMenuTest)
#include "HelpMenuTest.moc"
