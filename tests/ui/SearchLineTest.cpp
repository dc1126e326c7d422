/*
 * Qt Test cases for the character search line that Ctrl+F opens on the main form provided by
 * FormTestBase. search() opens the line from the focused widget and types a word key by key; the
 * cases then check the marked best match, the note, Label3, the palette's lights and its
 * accessible description. Enter inserts the marked character into the preview as a palette pick
 * does, as one step of the banner's history, and closes the line. Escape closes it and gives the
 * focus back. A press elsewhere also closes it, and an empty line offers the characters inserted
 * most recently.
 */
#include "composition/CharacterNames.h"
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CodeSync.h"
#include "ui/CharacterPalette.h"
#include "ui/CharacterSearchLine.h"
#include "ui/PaletteLights.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using namespace testsupport;

class TestSearchLine : public FormTestBase
{
    Q_OBJECT

private slots:
    void ctrlFOpensBesideTheButtonFromAnywhere_data();
    void ctrlFOpensBesideTheButtonFromAnywhere();
    void enterInsertsTheBestMatchAsAPickDoes_data();
    void enterInsertsTheBestMatchAsAPickDoes();
    void insertsAtTheCaretAndMovesTheButtonsTarget();
    void keysWalkTheMatchesAndTheNamesFollow();
    void noMatchSaysSoAndEnterInsertsNothing();
    void escapeClosesAndGivesTheFocusBack_data();
    void escapeClosesAndGivesTheFocusBack();
    void emptyLineOffersTheLastInserted();
    void pressElsewhereClosesTheSearch();

private:
    // Edit1 is the search line.
    ui::CharacterSearchLine *line() const { return m_form->Edit1; }
    ui::PaletteLights *lights() const { return m_form->findChild<ui::PaletteLights *>(); }
    // Sent to whatever holds the focus, so the shortcut is exercised from anywhere in the window.
    void ctrlF() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier); }
    void search(const QString &typed)
    {
        ctrlF();
        QTRY_VERIFY(line()->hasFocus());
        // Key by key, as typed; QTest's own typing knows only ASCII.
        for (const QChar c : typed) {
            // Key_unknown with the character as text lets non-ASCII letters such as ö and §
            // arrive.
            QTest::sendKeyEvent(QTest::Press, line(), Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, line(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // Confirms that every typed character reached the line.
        QCOMPARE(line()->text(), typed);
    }
    static QString description(unsigned char byte)
    {
        // The same description that Label3 and the palette's accessible description show for a
        // byte.
        return QString::fromStdString(composition::characterDescription(byte));
    }
};

namespace {

// Where the focus is when the search opens: the three fields, and a button too where it can hold the focus.
void addFocusRows(bool button)
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("preview") << u"RichEdit1"_s;
    QTest::newRow("code field") << u"RichEdit2"_s;
    QTest::newRow("palette") << u"RichEdit3"_s;
    if (button)
        QTest::newRow("a button") << u"BitBtn1"_s;
}

} // namespace

void TestSearchLine::ctrlFOpensBesideTheButtonFromAnywhere_data() { addFocusRows(true); }

void TestSearchLine::ctrlFOpensBesideTheButtonFromAnywhere()
{
    QFETCH(QString, focus);
    QWidget *client = m_form->findChild<QWidget *>(u"ClientArea"_s);
    QList<QRect> places;
    // Direct children of ClientArea only; their geometries are recorded before the line opens, to
    // prove afterwards that nothing moved.
    const QList<QWidget *> controls = client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls)
        places << control->geometry();
    QVERIFY(!line()->isVisible());

    m_form->findChild<QWidget *>(focus)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
    ctrlF();
    QTRY_VERIFY(line()->hasFocus());
    QVERIFY(line()->isVisible());
    // A fixed place beside the button, checked to the pixel.
    QCOMPARE(line()->geometry(), QRect(329, 320, 192, 25));
    QCOMPARE(line()->accessibleName(), u"Zeichensuche"_s);
    // It covers no control but the picture's black ground, and every control keeps its place.
    for (int i = 0; i < controls.size(); ++i) {
        QWidget *control = controls[i];
        QCOMPARE(control->geometry(), places[i]);
        // Skips the line itself, Image1, which it may cover, and hidden controls.
        if (control == line() || control == m_form->Image1 || !control->isVisible())
            continue;
        QVERIFY2(!control->geometry().intersects(line()->geometry()), qPrintable(control->objectName()));
    }
}

void TestSearchLine::enterInsertsTheBestMatchAsAPickDoes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("inserted");
    QTest::newRow("euro") << u"euro"_s << 0x80;
    QTest::newRow("paragraf") << u"paragraf"_s << 0xA7;
    // A decimal code finds its byte: 223 is 0xDF, the same byte as "eszett".
    QTest::newRow("0223") << u"0223"_s << 0xDF;
    QTest::newRow("eszett") << u"eszett"_s << 0xDF;
    QTest::newRow("gedankenstrich") << u"gedankenstrich"_s << 0x96;
    QTest::newRow("geviert") << u"geviert"_s << 0x97;
    // Four guillemets match; the first in palette order, 0xBB, is the best match.
    QTest::newRow("guillemet: the first of four in palette order") << u"guillemet"_s << 0xBB;
    QTest::newRow("kleine tilde") << u"kleine tilde"_s << 0x98;
    QTest::newRow("Größer") << u"Größer"_s << int('>');
    // Typing the character itself finds it.
    QTest::newRow("the character itself") << u"§"_s << 0xA7;
}

// The README's rule "Enter inserts as a pick does".
void TestSearchLine::enterInsertsTheBestMatchAsAPickDoes()
{
    QFETCH(QString, typed);
    QFETCH(int, inserted);
    const auto byte = static_cast<unsigned char>(inserted);
    ui::RichTextField *preview = m_form->RichEdit1;
    // The count before the insertion, so the case can check that it grows by exactly one.
    const std::size_t undoSteps = m_form->codeSync()->history().steps();
    search(typed);
    QCOMPARE(line()->markedCharacter(), std::optional<unsigned char>(byte));
    QTest::keyClick(line(), Qt::Key_Return);

    QCOMPARE(allChars(preview), Chars{fc(char(byte), black)});
    // InsertPos stands after the inserted character, as it does after a pick.
    QCOMPARE(m_form->InsertPos, 1);
    // One step of the banner's history, as a pick is.
    QCOMPARE(m_form->codeSync()->history().steps(), undoSteps + 1);
    QVERIFY(!line()->isVisible());
    QVERIFY(!lights()->isVisible());
    QCOMPARE(QApplication::focusWidget(), preview);
    // Label3 is cleared once the line closes.
    QCOMPARE(m_form->Label3->text(), QString());
    // The same as picking it from the palette.
    QTest::keyClick(preview, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(preview->length(), 0);
    QTest::mouseClick(m_form->RichEdit3->viewport(), Qt::LeftButton, {},
                      pointIn(m_form->RichEdit3, m_form->RichEdit3->positionOf(byte), 0.5));
    QCOMPARE(allChars(preview), Chars{fc(char(byte), black)});
}

void TestSearchLine::insertsAtTheCaretAndMovesTheButtonsTarget()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    QTest::keyClicks(preview, u"ab"_s);
    // The caret now sits between "a" and "b", at 1.
    QTest::keyClick(preview, Qt::Key_Left);
    search(u"euro"_s);
    // The keypad's Enter inserts as Return does.
    QTest::keyClick(line(), Qt::Key_Enter); // the keypad's
    QCOMPARE(allChars(preview), (Chars{fc('a', black), fc(char(0x80), black), fc('b', black)}));
    // Inserted at 1, the caret ends after it, at 2.
    QCOMPARE(preview->selectionStart(), 2);
    // ROT colours the inserted €, as after a pick.
    QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
    QCOMPARE(allChars(preview), (Chars{fc('a', black), fc(char(0x80), red), fc('b', black)}));
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    // The generated code switches to red for the inserted character and back to black for "b".
    QCOMPARE(m_form->RichEdit2->toPlainText(), u"~ka~r€~kb"_s);
}

void TestSearchLine::keysWalkTheMatchesAndTheNamesFollow()
{
    search(u"guill"_s);
    // Every match, in palette order.
    QCOMPARE(line()->matches(), (std::vector<unsigned char>{0xBB, 0xAB, 0x9B, 0x8B}));
    ui::CharacterPalette *palette = m_form->RichEdit3;
    QVERIFY(lights()->isVisible());
    QCOMPARE(lights()->litPositions().size(), 4u);
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        unsigned char marked;
        QString note;
    } steps[] = {
        {Qt::Key_Down, {}, 0xAB, u"2 von 4"_s}, {Qt::Key_Tab, {}, 0x9B, u"3 von 4"_s},
        {Qt::Key_Down, {}, 0x8B, u"4 von 4"_s}, {Qt::Key_Down, {}, 0xBB, u"1 von 4"_s}, // round to the first again
        {Qt::Key_Up, {}, 0x8B, u"4 von 4"_s},   {Qt::Key_Backtab, Qt::ShiftModifier, 0x9B, u"3 von 4"_s},
    };
    for (const auto &step : steps) {
        QTest::keyClick(line(), step.key, step.modifiers);
        // Tab must walk the matches and keep the focus in the line.
        QVERIFY2(line()->hasFocus(), "Tab walks instead of leaving the line");
        QCOMPARE(line()->markedCharacter(), std::optional<unsigned char>(step.marked));
        QCOMPARE(line()->note(), step.note);
        // The lights mark the palette position of the marked byte.
        QCOMPARE(lights()->markedPosition(), palette->positionOf(step.marked));
        QCOMPARE(m_form->Label3->text(), description(step.marked));
        QVERIFY2(palette->accessibleDescription().startsWith(description(step.marked) + u". "_s),
                 qPrintable(palette->accessibleDescription()));
    }
    // The last step left 0x9B marked, so Return inserts it.
    QTest::keyClick(line(), Qt::Key_Return);
    QCOMPARE(allChars(m_form->RichEdit1), Chars{fc(char(0x9B), black)});
    // Once the line closes, the palette's accessible description no longer names the marked byte.
    QVERIFY(!palette->accessibleDescription().contains(description(0x9B)));
}

void TestSearchLine::noMatchSaysSoAndEnterInsertsNothing()
{
    // Two words that match nothing, each run through the whole open, Enter, Escape cycle.
    for (const QString &typed : {u"xyzzy"_s, u"herz"_s}) {
        search(typed);
        QVERIFY(line()->matches().empty());
        QCOMPARE(line()->note(), u"Kein Zeichen gefunden"_s);
        QCOMPARE(m_form->Label3->text(), u"Kein Zeichen gefunden"_s);
        QCOMPARE(lights()->litPositions().size(), 0u);
        // With no match, Return inserts nothing and the line stays open.
        QTest::keyClick(line(), Qt::Key_Return);
        QCOMPARE(m_form->RichEdit1->length(), 0);
        QVERIFY2(line()->isVisible(), "the line stays for the word to be mended");
        QTest::keyClick(line(), Qt::Key_Escape);
        QVERIFY(!line()->isVisible());
    }
    // No case moved InsertPos from the start.
    QCOMPARE(m_form->InsertPos, 0);
}

void TestSearchLine::escapeClosesAndGivesTheFocusBack_data() { addFocusRows(false); }

// The README's rule "Escape closes the search".
void TestSearchLine::escapeClosesAndGivesTheFocusBack()
{
    QFETCH(QString, focus);
    QWidget *widget = m_form->findChild<QWidget *>(focus);
    widget->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), widget);
    search(u"euro"_s);
    QVERIFY(lights()->isVisible());
    QTest::keyClick(line(), Qt::Key_Escape);
    QVERIFY(!line()->isVisible());
    QVERIFY(!lights()->isVisible());
    // Escape returns the focus to the widget that had it before Ctrl+F.
    QCOMPARE(QApplication::focusWidget(), widget);
    QCOMPARE(m_form->RichEdit1->length(), 0);
    QCOMPARE(m_form->InsertPos, 0);
    // Opened again, the line is empty; Ctrl+F on the open line keeps the words, selected.
    ctrlF();
    QTRY_VERIFY(line()->hasFocus());
    QCOMPARE(line()->text(), QString());
    QTest::keyClicks(line(), u"eu"_s);
    // Ctrl+F on the open line keeps the text and selects it, and "eu" still marks 0x80.
    ctrlF();
    QCOMPARE(line()->text(), u"eu"_s);
    QCOMPARE(line()->selectedText(), u"eu"_s);
    QCOMPARE(line()->markedCharacter(), std::optional<unsigned char>(0x80));
}

// The README's rule "The last eight".
void TestSearchLine::emptyLineOffersTheLastInserted()
{
    ctrlF();
    QTRY_VERIFY(line()->hasFocus());
    // With nothing inserted yet there are no matches and no note, and Return does nothing but
    // keeps the line open.
    QVERIFY(line()->matches().empty());
    QCOMPARE(line()->note(), QString());
    QTest::keyClick(line(), Qt::Key_Return);
    QVERIFY(line()->isVisible());
    QTest::keyClick(line(), Qt::Key_Escape);

    // ß picked with the mouse, then § by the search.
    ui::CharacterPalette *palette = m_form->RichEdit3;
    QTest::mouseClick(palette->viewport(), Qt::LeftButton, {}, pointIn(palette, palette->positionOf(0xDF), 0.5));
    search(u"para"_s);
    QTest::keyClick(line(), Qt::Key_Return);
    ctrlF();
    QTRY_VERIFY(line()->hasFocus());
    // Most recent first: § from the search, then ß from the mouse.
    QCOMPARE(line()->matches(), (std::vector<unsigned char>{0xA7, 0xDF}));
    QCOMPARE(line()->note(), u"Zuletzt"_s);
    // Label3 describes the first of the recent characters.
    QCOMPARE(m_form->Label3->text(), description(0xA7));
    // A pick while the line is open joins them at once.
    QTest::mouseClick(palette->viewport(), Qt::LeftButton, {}, pointIn(palette, palette->positionOf('A'), 0.5));
    // A pick while the line is open goes at once to the front of the list.
    QCOMPARE(line()->matches(), (std::vector<unsigned char>{'A', 0xA7, 0xDF}));
    // The pick leaves the focus in the line.
    QVERIFY(line()->hasFocus());
    // Down marks § at the second place, so Return inserts § after ß, §, A.
    QTest::keyClick(line(), Qt::Key_Down);
    QTest::keyClick(line(), Qt::Key_Return);
    QCOMPARE(textOf(allChars(m_form->RichEdit1)), u"ß§A§"_s);
}

void TestSearchLine::pressElsewhereClosesTheSearch()
{
    search(u"euro"_s);
    // A press in the preview at position 0 closes the search without inserting, and the focus
    // lands in the preview.
    pressAt(m_form->RichEdit1, 0);
    QTRY_VERIFY(!line()->isVisible());
    QVERIFY(!lights()->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_form->RichEdit1);
    QCOMPARE(m_form->RichEdit1->length(), 0);
}

QTEST_MAIN(TestSearchLine)
#include "SearchLineTest.moc"
