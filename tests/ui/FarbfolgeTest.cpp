/*
 * Drives the main window's colour runs ("Farbfolge") the way a player reaches them: text is typed
 * into the preview RichEdit1 and selected, then a run is applied by Ctrl+5 or by an entry of the
 * preview's context submenu. The result is read as the banner code that Button1 generates into
 * RichEdit2. In the expected codes, a tilde and a letter open a colour or style; ~r, ~g, ~b and ~k
 * line up with Rot, Grün, Blau and Schwarz in the rows. withContextMenu is the single way into the
 * menu, and triggerRun builds on it. Each test starts from the fresh, focused window that
 * FormTestBase::init sets up.
 */
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CharacterPalette.h"
#include "ui/RichTextField.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;
using namespace testsupport;

// The colour runs of the preview's context menu and Ctrl+5, as a player reaches them.
class TestFarbfolge : public FormTestBase
{
    Q_OBJECT

private slots:
    void contextMenuOffersTheRuns();
    void runColoursTheBanner_data();
    void runColoursTheBanner();
    void ctrl5FromAnywhere_data();
    void ctrl5FromAnywhere();
    void runKeepsTextStylesSelectionAndInsertPos();
    void oneUndoTakesTheRunBack();
    void nothingToColourLeavesNoUndoStep_data();
    void nothingToColourLeavesNoUndoStep();

private:
    ui::RichTextField *preview() const { return m_form->RichEdit1; }
    // Types the text, Return for each line break.
    void typeLines(const QString &text);
    // Clicks the generate button and returns RichEdit2's text through text1252. It hides the base
    // class's QString code(), so the comparisons here are made against byte strings.
    std::string code();
    // Opens the preview's context menu as a right click does and hands it to inMenu, then closes it.
    void withContextMenu(const std::function<void(QMenu &)> &inMenu);
    void triggerRun(const QString &caption);
};

void TestFarbfolge::typeLines(const QString &text)
{
    // Return goes between the pieces and never after the last one, so "ab\ncd" is typed as a, b,
    // Return, c, d.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(preview(), Qt::Key_Return);
        QTest::keyClicks(preview(), lines[i]);
    }
}

std::string TestFarbfolge::code()
{
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    return text1252(m_form->RichEdit2);
}

void TestFarbfolge::withContextMenu(const std::function<void(QMenu &)> &inMenu)
{
    // Stays false unless the timer found an open popup, so the check after sendEvent fails when no
    // menu appeared.
    bool opened = false;
    // The menu runs its own event loop; the timer fires inside it, once the menu is up.
    QTimer inLoop;
    connect(&inLoop, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        inLoop.stop();
        opened = true;
        inMenu(*menu);
        menu->close();
    });
    // An interval of 0 fires on every pass of the event loop. Until the popup is active, the slot
    // returns without stopping; stop() then keeps inMenu from running a second time.
    inLoop.start(0);
    QWidget *viewport = preview()->viewport();
    const QPoint at = viewport->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    // Returns only after the menu's own loop has ended, that is after the slot closed the menu, so
    // opened is settled by the next line.
    QApplication::sendEvent(viewport, &event);
    QVERIFY(opened);
}

// Clicks the entry of the "Farbfolge" submenu with this caption.
void TestFarbfolge::triggerRun(const QString &caption)
{
    // Set for a matching caption anywhere in the Farbfolge submenu. The action is triggered while
    // the menu is still open, before withContextMenu closes it.
    bool found = false;
    withContextMenu([&](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            if (!action->menu() || action->text() != u"Farbfolge"_s)
                continue;
            for (QAction *run : action->menu()->actions()) {
                if (run->text() == caption) {
                    found = true;
                    run->trigger();
                }
            }
        }
    });
    QVERIFY2(found, qPrintable(caption));
}

void TestFarbfolge::contextMenuOffersTheRuns()
{
    QStringList entries;
    QStringList runs;
    // Both flags start opposite to what is expected, so a missing Wortweise entry fails both
    // checks below instead of passing by default.
    bool wordwiseCheckable = false;
    bool wordwiseChecked = true;
    withContextMenu([&](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            if (action->isSeparator())
                continue;
            entries << action->text();
            if (action->text() != u"Farbfolge"_s || !action->menu())
                continue;
            for (QAction *run : action->menu()->actions()) {
                // Separators are recorded as "|", so the comparison below also fixes where the
                // separator sits: after the seven runs and before the two toggles.
                runs << (run->isSeparator() ? u"|"_s : run->text());
                if (run->text() == u"Wortweise"_s) {
                    wordwiseCheckable = run->isCheckable();
                    wordwiseChecked = run->isChecked();
                }
            }
        }
    });
    // Below "Bannercode einfügen", the last of the entries.
    QVERIFY2(entries.size() >= 2, qPrintable(entries.join(u", "_s)));
    QCOMPARE(entries.mid(entries.size() - 2), (QStringList{u"Bannercode einfügen"_s, u"Farbfolge"_s}));
    QCOMPARE(runs,
             (QStringList{u"Rot, Grün, Blau"_s, u"Rot, Blau"_s, u"Rot, Grün"_s, u"Grün, Blau"_s, u"Schwarz, Rot"_s,
                          u"Schwarz, Blau"_s, u"Schwarz, Grün"_s, u"|"_s, u"Wortweise"_s, u"Umgekehrt"_s}));
    QVERIFY(wordwiseCheckable);
    QVERIFY(!wordwiseChecked);
    // Umgekehrt starts unchecked, so every run goes forward unless a test switches it.
    QVERIFY(m_form->Umgekehrt1->isCheckable());
    QVERIFY(!m_form->Umgekehrt1->isChecked());
    // Ctrl+5 is the shortcut of the "Rot, Grün, Blau" action. That is why the Ctrl+5 rows expect
    // the same code as that menu row: abcd gives ~ra~gb~bc~rd either way.
    QCOMPARE(m_form->RotGruenBlau1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_5));
}

void TestFarbfolge::runColoursTheBanner_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");  // -1: Ctrl+A
    QTest::addColumn<int>("selectionLength"); // 0 with selectionStart 0: no selection
    QTest::addColumn<bool>("wordwise");
    QTest::addColumn<QString>("run"); // a caption of the submenu, or "Ctrl+5"
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("reversed");
    // Three colours over four letters: a red, b green, c blue, then d wraps round to red.
    QTest::newRow("abcd, Ctrl+A, Ctrl+5") << u"abcd"_s << -1 << 0 << false << u"Ctrl+5"_s << u"~ra~gb~bc~rd"_s << false;
    // The space takes no step: it follows the green b without a code, and c goes on with blue.
    QTest::newRow("ab cd, Ctrl+A, Ctrl+5")
        << u"ab cd"_s << -1 << 0 << false << u"Ctrl+5"_s << u"~ra~gb ~bc~rd"_s << false;
    // Start 0 with length 0 selects nothing, and the run then colours the whole preview.
    QTest::newRow("abc, no selection") << u"abc"_s << 0 << 0 << false << u"Ctrl+5"_s << u"~ra~gb~bc"_s << false;
    // Wortweise gives each word one colour: ab red, cd green, ef blue, with each space carried
    // along in the colour of the word before it.
    QTest::newRow("ab cd ef, Wortweise") << u"ab cd ef"_s << -1 << 0 << true << u"Ctrl+5"_s << u"~rab ~gcd ~bef"_s
                                         << false;
    QTest::newRow("menu: Rot, Grün, Blau")
        << u"abcd"_s << -1 << 0 << false << u"Rot, Grün, Blau"_s << u"~ra~gb~bc~rd"_s << false;
    QTest::newRow("menu: Rot, Blau") << u"abc"_s << -1 << 0 << false << u"Rot, Blau"_s << u"~ra~bb~rc"_s << false;
    QTest::newRow("menu: Rot, Grün") << u"abc"_s << -1 << 0 << false << u"Rot, Grün"_s << u"~ra~gb~rc"_s << false;
    QTest::newRow("menu: Grün, Blau") << u"abc"_s << -1 << 0 << false << u"Grün, Blau"_s << u"~ga~bb~gc"_s << false;
    QTest::newRow("menu: Schwarz, Rot") << u"abc"_s << -1 << 0 << false << u"Schwarz, Rot"_s << u"~ka~rb~kc"_s << false;
    QTest::newRow("menu: Schwarz, Blau, Wortweise")
        << u"ab cd"_s << -1 << 0 << true << u"Schwarz, Blau"_s << u"~kab ~bcd"_s << false;
    // A selection starting inside a word: the rest of the preview keeps its colour.
    QTest::newRow("selection inside a word")
        << u"Gilde am"_s << 2 << 6 << true << u"Ctrl+5"_s << u"~kGi~rlde ~gam"_s << false;
    // The break is written as CR LF and passes without a step: b is green, and c after the break
    // goes on with blue.
    QTest::newRow("line break costs no step")
        << u"ab\ncd"_s << -1 << 0 << false << u"Ctrl+5"_s << u"~ra~gb\r\n~bc~rd"_s << false;
    QTest::newRow("menu: Schwarz, Grün") << u"abc"_s << -1 << 0 << false << u"Schwarz, Grün"_s << u"~ka~gb~kc"_s
                                         << false;
    // Umgekehrt: from the last colour to the first.
    QTest::newRow("abcd, Umgekehrt, Ctrl+5")
        << u"abcd"_s << -1 << 0 << false << u"Ctrl+5"_s << u"~ba~gb~rc~bd"_s << true;
    // Reversed runs start at the last colour: abcd under Ctrl+5 reads blue, green, red, blue, and
    // here ab is green, cd black, ef green.
    QTest::newRow("menu: Schwarz, Grün, Umgekehrt, Wortweise")
        << u"ab cd ef"_s << -1 << 0 << true << u"Schwarz, Grün"_s << u"~gab ~kcd ~gef"_s << true;
}

// The README's rule "Farbfolge".
// The README's rule "Runs both ways".
void TestFarbfolge::runColoursTheBanner()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(bool, wordwise);
    QFETCH(QString, run);
    QFETCH(QString, code);
    QFETCH(bool, reversed);
    typeLines(text);
    if (selectionStart < 0)
        QTest::keyClick(preview(), Qt::Key_A, Qt::ControlModifier);
    else
        preview()->setSelection(selectionStart, selectionLength);
    // With Wortweise on, a selection from 2 to 8 in "Gilde am" starts the run at the selection: Gi
    // keeps black, lde takes red and am takes green.
    if (wordwise)
        m_form->Wortweise1->trigger();
    // With a run from the menu, through the menu as well.
    if (reversed && run == u"Ctrl+5"_s)
        m_form->Umgekehrt1->trigger();
    else if (reversed)
        triggerRun(u"Umgekehrt"_s);
    // The run is applied last, after the selection and both toggles, so it sees the toggles' state
    // at the moment it runs.
    if (run == u"Ctrl+5"_s)
        QTest::keyClick(preview(), Qt::Key_5, Qt::ControlModifier);
    else
        triggerRun(run);
    QCOMPARE(fromBytes(this->code()), code);
}

void TestFarbfolge::ctrl5FromAnywhere_data()
{
    QTest::addColumn<QString>("focus");
    for (const char *focus : {"RichEdit1", "RichEdit3", "Button1", "RichEdit2", "BitBtn1", "BitBtn7", "Button2"})
        QTest::newRow(focus) << QString::fromLatin1(focus);
}

void TestFarbfolge::ctrl5FromAnywhere()
{
    QFETCH(QString, focus);
    // Typed while the focus is still in the preview, where init left it.
    QTest::keyClicks(preview(), u"abc"_s);
    auto *widget = m_form->findChild<QWidget *>(focus);
    QVERIFY(widget);
    widget->setFocus();
    // Focus changes can arrive later, so the check waits until the focus has actually moved.
    QTRY_COMPARE(QApplication::focusWidget(), widget);
    QTest::keyClick(widget, Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), widget);
    // The shortcut colours without moving the focus, and no 5 ends up in the preview.
    QCOMPARE(preview()->toPlainText(), u"abc"_s);
    // Nothing was selected, so the run covers the whole preview.
    QCOMPARE(code(), "~ra~gb~bc");
}

// The README's rule "A run keeps the rest".
void TestFarbfolge::runKeepsTextStylesSelectionAndInsertPos()
{
    // Picked from the palette, so that InsertPos points at a character, then styled and typed on.
    const int a = palettePosition(m_form->RichEdit3, 'A');
    QTest::mouseClick(m_form->RichEdit3->viewport(), Qt::LeftButton, {}, pointIn(m_form->RichEdit3, a, 0.5));
    QTest::mouseClick(m_form->BitBtn5, Qt::LeftButton);
    QTest::keyClicks(preview(), u"bc de"_s);
    // Selects b, c, the space and d: positions 1 to 4, after A.
    preview()->setSelection(1, 4);
    // BitBtn7 underlines the selection, as the expected styles below show.
    QTest::mouseClick(m_form->BitBtn7, Qt::LeftButton);
    const int insertPos = m_form->InsertPos;
    QCOMPARE(insertPos, 1);
    const Chars before = allChars(preview());

    QTest::keyClick(preview(), Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(preview()->selectionStart(), 1);
    QCOMPARE(preview()->selectionLength(), 4);
    QCOMPARE(m_form->InsertPos, insertPos);
    const Chars after = allChars(preview());
    QCOMPARE(after.size(), before.size());
    // Only the colour may change: every character must keep its letter and its styles.
    for (std::size_t i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i].ch, before[i].ch);
        QCOMPARE(after[i].styles, before[i].styles);
    }
    // The underlined space shows ink, so it takes a colour of its own.
    QCOMPARE(describe(after), describe({fc('A', composition::kBlack, B), fc('b', composition::kRed, B | U),
                                        fc('c', composition::kGreen, B | U), fc(' ', composition::kBlue, B | U),
                                        fc('d', composition::kRed, B | U), fc('e', composition::kBlack, B)}));
    // The next sequence at once, on the same selection.
    m_form->findChild<QAction *>(u"SchwarzBlau1"_s)->trigger();
    // Schwarz, Blau restarts on the same four characters: b black, c blue, space black, d blue. b
    // needs no ~k because A before it is already black, and A and e stay black on either side of
    // the selection.
    QCOMPARE(code(), "~k~BA~Ub~bc~k ~bd~k~Ue");
}

void TestFarbfolge::oneUndoTakesTheRunBack()
{
    QTest::keyClicks(preview(), u"abc"_s);
    QTest::keyClick(preview(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(preview(), Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(code(), "~ra~gb~bc");
    // One undo takes the whole run back: all three letters return to black.
    QTest::keyClick(preview(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(code(), "~kabc");
    // Redo restores the run just as completely.
    QTest::keyClick(preview(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(code(), "~ra~gb~bc");

    // The whole preview, past the 60th character, in one step as well.
    preview()->setCaret(preview()->length());
    // Three typed plus 97 gives 100 characters; 100 = 33 × 3 + 1, so the run ends on red.
    const QString more(97, u'x');
    QTest::keyClicks(preview(), more);
    const Chars typed = allChars(preview());
    preview()->setCaret(0);
    // With the caret at 0 and nothing selected, Ctrl+5 colours all 100 characters.
    QTest::keyClick(preview(), Qt::Key_5, Qt::ControlModifier);
    const Chars run = allChars(preview());
    QCOMPARE(run.size(), std::size_t(100));
    QCOMPARE(run.back().color, composition::kRed); // the 100th: one past a whole number of rounds
    QTest::keyClick(preview(), Qt::Key_Z, Qt::ControlModifier);
    // A single undo must restore every character as typed, not only a first part of them.
    QCOMPARE(describe(allChars(preview())), describe(typed));
}

void TestFarbfolge::nothingToColourLeavesNoUndoStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<bool>("wordwise");
    QTest::newRow("empty preview") << QString() << false << false;
    QTest::newRow("spaces, selected") << u"   "_s << true << false;
    // No selection here, so the run would cover the whole preview, which holds only spaces and
    // breaks.
    QTest::newRow("spaces and line breaks, whole preview") << u" \n \n"_s << false << false;
    QTest::newRow("spaces, Wortweise") << u"  "_s << true << true;
    QTest::newRow("already in the run's colours") << u"~ra~gb~bc"_s << true << false;
}

void TestFarbfolge::nothingToColourLeavesNoUndoStep()
{
    QFETCH(QString, text);
    QFETCH(bool, selectAll);
    QFETCH(bool, wordwise);
    // Text starting with a tilde is banner code. It goes in through the clipboard and "Bannercode
    // einfügen", so the preview already holds the colours Ctrl+5 would give.
    if (text.startsWith(u'~')) {
        QGuiApplication::clipboard()->setText(text);
        m_form->BannercodeEinfuegen1->trigger();
    } else {
        typeLines(text);
    }
    if (selectAll)
        QTest::keyClick(preview(), Qt::Key_A, Qt::ControlModifier);
    if (wordwise)
        m_form->Wortweise1->trigger();
    const Chars before = allChars(preview());
    // Counted before the run; an unchanged count after it shows that no undo step was added.
    const int steps = preview()->document()->availableUndoSteps();
    QTest::keyClick(preview(), Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(describe(allChars(preview())), describe(before));
    QCOMPARE(preview()->document()->availableUndoSteps(), steps);
}

QTEST_MAIN(TestFarbfolge)
#include "FarbfolgeTest.moc"
