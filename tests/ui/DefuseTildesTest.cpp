#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CharacterPalette.h"
#include "ui/RichTextField.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

using namespace Qt::StringLiterals;
using namespace testsupport;

// A tilde the game would read as a code, written as the small tilde it shows as text: Ctrl+. and the preview's
// "Tilden als Text schreiben".
class TestDefuseTildes : public FormTestBase
{
    Q_OBJECT

private slots:
    void writesMarkedTildesAsText_data();
    void writesMarkedTildesAsText();
    void oneUndoStepAndTheMarksGo();
    void entryIsDisabledWhileNothingIsMarked();
    void tooltipsSayHow();

private:
    ui::RichTextField *preview() const { return m_form->RichEdit1; }
    QString code()
    {
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        return fromBytes(text1252(m_form->RichEdit2));
    }
};

void TestDefuseTildes::writesMarkedTildesAsText_data()
{
    // Typed; with "decode:" in front put in as a banner code, with "red bold:" typed, then made red and bold.
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("way");  // "Ctrl+." with the focus in the named control, or "menu"
    QTest::addColumn<QString>("code"); // after generating
    QTest::newRow("Preis ~b 5") << u"Preis ~b 5"_s << u"Ctrl+. RichEdit1"_s << u"~kPreis ˜b 5"_s;
    QTest::newRow("from the menu") << u"Preis ~b 5"_s << u"menu"_s << u"~kPreis ˜b 5"_s;
    QTest::newRow("from the code field") << u"Preis ~b 5"_s << u"Ctrl+. RichEdit2"_s << u"~kPreis ˜b 5"_s;
    QTest::newRow("from the palette") << u"Preis ~b 5"_s << u"Ctrl+. RichEdit3"_s << u"~kPreis ˜b 5"_s;
    QTest::newRow("from a button") << u"Preis ~b 5"_s << u"Ctrl+. BitBtn1"_s << u"~kPreis ˜b 5"_s;
    for (const char letter : {'k', 'r', 'g', 'b', 'B', 'U', 'I'})
        QTest::newRow(qPrintable(u"before %1"_s.arg(QChar(letter))))
            << u"a~%1"_s.arg(QChar(letter)) << u"Ctrl+. RichEdit1"_s << u"~ka˜%1"_s.arg(QChar(letter));
    QTest::newRow("every code letter") << u"~k~r~g~b~B~U~I"_s << u"Ctrl+. RichEdit1"_s << u"~k˜k˜r˜g˜b˜B˜U˜I"_s;
    // Unmarked tildes stay: before another letter, at the end, before a tilde, and with a code in between.
    QTest::newRow("before another letter") << u"~x ~a ~~ a~"_s << u"Ctrl+. RichEdit1"_s << u"~k~x ~a ~~ a~"_s;
    QTest::newRow("code in between") << u"decode:~~bb"_s << u"Ctrl+. RichEdit1"_s << u"~k~~bb"_s;
    QTest::newRow("marked beside unmarked") << u"~x~b~~r"_s << u"Ctrl+. RichEdit1"_s << u"~k~x˜b~˜r"_s;
    // In the tilde's own format.
    QTest::newRow("red bold tilde") << u"red bold:~b"_s << u"Ctrl+. RichEdit1"_s << u"~r~B˜b"_s;
    // The game never reads the characters past the 60th, so their tildes are no codes.
    QTest::newRow("the 60th and 61st") << QString(59, u'a') + u"~b"_s << u"Ctrl+. RichEdit1"_s
                                       << u"~k"_s + QString(59, u'a') + u"~"_s;
    QTest::newRow("past the 60th") << QString(60, u'a') + u"~b"_s << u"Ctrl+. RichEdit1"_s
                                   << u"~k"_s + QString(60, u'a');
}

// The README's rule "Tildes as text".
void TestDefuseTildes::writesMarkedTildesAsText()
{
    QFETCH(QString, banner);
    QFETCH(QString, way);
    QFETCH(QString, code);
    if (banner.startsWith(u"decode:"_s)) {
        QGuiApplication::clipboard()->setText(banner.mid(7));
        m_form->BannercodeEinfuegen1->trigger();
    } else if (banner.startsWith(u"red bold:"_s)) {
        QTest::keyClicks(preview(), banner.mid(9));
        QTest::keyClick(preview(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(preview(), Qt::Key_2, Qt::ControlModifier);
        QTest::keyClick(preview(), Qt::Key_B, Qt::ControlModifier);
    } else {
        QTest::keyClicks(preview(), banner);
    }
    const QString text = preview()->toPlainText();
    if (way == u"menu"_s) {
        QVERIFY(useContextMenu(preview(), u"Tilden als Text schreiben"_s));
    } else {
        auto *focus = m_form->findChild<QWidget *>(way.mid(7));
        QVERIFY(focus);
        focus->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key_Period, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), focus);
    }
    // Only tildes change, one character for one.
    const QString after = preview()->toPlainText();
    QCOMPARE(after.size(), text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (after[i] != text[i])
            QCOMPARE(text[i], u'~');
    QCOMPARE(this->code(), code);
}

void TestDefuseTildes::oneUndoStepAndTheMarksGo()
{
    QTest::keyClicks(preview(), u"~b~g x"_s);
    QTest::keyClick(preview(), Qt::Key_Home);
    QTest::keyClick(preview(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(preview()->extraSelections().size(), 2);

    QTest::keyClick(preview(), Qt::Key_Period, Qt::ControlModifier);
    QCOMPARE(preview()->toPlainText(), u"˜b˜g x"_s);
    QVERIFY(preview()->extraSelections().isEmpty());
    // The selection keeps its place.
    QCOMPARE(preview()->selectionStart(), 0);
    QCOMPARE(preview()->selectionLength(), 1);
    // Typing on is a step of its own.
    preview()->setCaret(preview()->length());
    QTest::keyClicks(preview(), u"yz"_s);
    QTest::keyClick(preview(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(preview()->toPlainText(), u"˜b˜g x"_s);

    QTest::keyClick(preview(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(preview()->toPlainText(), u"~b~g x"_s);
    QCOMPARE(preview()->extraSelections().size(), 2);
    QCOMPARE(code(), u"~k~b~g x"_s);
    QTest::keyClick(preview(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(code(), u"~k˜b˜g x"_s);
}

void TestDefuseTildes::entryIsDisabledWhileNothingIsMarked()
{
    QAction *entry = m_form->TildenAlsText1;
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Period));
    QVERIFY(!entry->isEnabled());
    QTest::keyClicks(preview(), u"~x"_s);
    QVERIFY(!entry->isEnabled());
    QTest::keyClick(preview(), Qt::Key_Backspace);
    QTest::keyClicks(preview(), u"b"_s);
    QVERIFY(entry->isEnabled());
    // Triggered while disabled, as a click on the greyed-out entry, it changes nothing.
    QTest::keyClick(preview(), Qt::Key_Period, Qt::ControlModifier);
    QVERIFY(!entry->isEnabled());
    const int steps = preview()->document()->availableUndoSteps();
    QVERIFY(useContextMenu(preview(), u"Tilden als Text schreiben"_s));
    QCOMPARE(preview()->document()->availableUndoSteps(), steps);
    QCOMPARE(preview()->toPlainText(), u"˜b"_s);
}

void TestDefuseTildes::tooltipsSayHow()
{
    // The counter says so while a tilde is marked.
    QVERIFY(!m_form->Label1->toolTip().contains(u"Strg+."_s));
    QTest::keyClicks(preview(), u"Preis ~b 5 ~x"_s);
    QVERIFY2(m_form->Label1->toolTip().contains(u"Strg+. schreibt sie als ˜"_s), qPrintable(m_form->Label1->toolTip()));
    for (const int position : {6, 7}) {
        const QString tip = tooltipAt(preview(), position);
        QVERIFY2(tip.contains(u"~b: Blau"_s), qPrintable(tip));
        QVERIFY2(tip.contains(u"Strg+. schreibt sie als ˜"_s), qPrintable(tip));
    }
    // No tip beside the marks.
    for (const int position : {2, 5, 8, 11, 12})
        QCOMPARE(tooltipAt(preview(), position), QString());
    QTest::keyClick(preview(), Qt::Key_Period, Qt::ControlModifier);
    QCOMPARE(tooltipAt(preview(), 6), QString());
    QVERIFY(!m_form->Label1->toolTip().contains(u"Strg+."_s));
}

QTEST_MAIN(TestDefuseTildes)
#include "DefuseTildesTest.moc"
