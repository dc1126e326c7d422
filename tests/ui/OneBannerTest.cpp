// The preview and the code field are one banner: the code field edits only the preview's coded part, both share one
// undo history, the codes copied are kept for the session, and closing asks before a banner is lost.

#include "composition/BannerCode.h"
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CodeField.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <string>

using namespace Qt::StringLiterals;
using namespace testsupport;
using composition::kBlack;
using composition::kRed;

namespace {

Chars repeated(char ch, int count, composition::TColor color = kBlack)
{
    return Chars(std::size_t(count), fc(ch, color));
}

Chars operator+(Chars a, const Chars &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Chars text(const char *chars, composition::TColor color = kBlack)
{
    Chars out;
    for (const char *c = chars; *c; ++c)
        out.push_back(fc(*c, color));
    return out;
}

} // namespace

class TestOneBanner : public FormTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void codeFieldEditsOnlyTheCodedPart_data();
    void codeFieldEditsOnlyTheCodedPart();
    void keysTypedInTheCodeFieldAreOneStep_data();
    void keysTypedInTheCodeFieldAreOneStep();
    void bothContextMenusUndoTheBanner();
    void anEmptyCodeFieldAddsToThePreview();
    void aMoveOutOfTheCodeFieldKeepsThePreview();
    void closingAsksBeforeABannerIsLost_data();
    void closingAsksBeforeABannerIsLost();
    void verlaufBringsBackACopiedCode();
    void verlaufKeepsTwentyCodes();

private:
    ui::CodeField *code() const { return m_form->RichEdit2; }
    QString codeText() const { return fromBytes(text1252(code())); }
    Chars preview() const { return allChars(m_form->RichEdit1); }
    bool grey() const { return !code()->extraSelections().isEmpty(); }
    void focus(QWidget *widget)
    {
        widget->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), widget);
    }
    void generate() { QTest::mouseClick(m_form->Button1, Qt::LeftButton); }
    void copy() { QTest::mouseClick(m_form->Button2, Qt::LeftButton); }
    // 60 "x", then "TAIL" in red and "abcdef", typed into the preview, and its code generated.
    void seventyCharacters();
};

void TestOneBanner::initTestCase()
{
    // The tests close the window; the application goes on for the next test.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The README's rule "The rest stays".
void TestOneBanner::seventyCharacters()
{
    QTest::keyClicks(m_form->RichEdit1, QString(60, u'x') + u"TAILabcdef"_s);
    m_form->RichEdit1->setSelection(60, 4);
    QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
    generate();
    QCOMPARE(codeText(), u"~k"_s + QString(60, u'x'));
}

void TestOneBanner::codeFieldEditsOnlyTheCodedPart_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<Chars>("expected");
    const Chars tail = text("TAIL", kRed) + text("abcdef");
    QTest::newRow("a key at the code's end") << u"end Q"_s << repeated('x', 60) + text("Q") + tail;
    QTest::newRow("a key inside the code") << u"at 2 y"_s << text("y") + repeated('x', 60) + tail;
    QTest::newRow("a colour code") << u"at 2 ~r"_s << repeated('x', 60, kRed) + tail;
    QTest::newRow("a deleted character") << u"backspace"_s << repeated('x', 59) + tail;
    QTest::newRow("the whole code deleted") << u"all delete"_s << tail;
    QTest::newRow("a code pasted over the whole code") << u"all paste ~bAB"_s << text("AB", 0xFF0000) + tail;
}

// The code stands for the characters it holds; what lies past them stays with its formats.
// The README's rule "The code stands for its part".
void TestOneBanner::codeFieldEditsOnlyTheCodedPart()
{
    QFETCH(QString, edit);
    QFETCH(Chars, expected);
    seventyCharacters();
    const Chars before = preview();
    focus(code());
    if (edit.startsWith(u"end "_s)) {
        QTest::keyClick(code(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(code(), edit.mid(4));
    } else if (edit.startsWith(u"at 2 "_s)) {
        code()->setCaret(2);
        QTest::keyClicks(code(), edit.mid(5));
    } else if (edit == u"backspace"_s) {
        QTest::keyClick(code(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(code(), Qt::Key_Backspace);
    } else if (edit == u"all delete"_s) {
        code()->selectAll();
        QTest::keyClick(code(), Qt::Key_Delete);
    } else {
        code()->selectAll();
        paste(code(), plainMime(edit.mid(10)));
    }
    QCOMPARE(preview(), expected);
    // The code is what the preview's coded part is now.
    QVERIFY(!grey());
    // One Ctrl+Z, in either field, gives the banner and its generated code back.
    QTest::keyClick(code(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(preview(), before);
    QCOMPARE(codeText(), u"~k"_s + QString(60, u'x'));
    QTest::keyClick(m_form->RichEdit1, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(preview(), expected);
}

void TestOneBanner::keysTypedInTheCodeFieldAreOneStep_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("undoIn");
    QTest::newRow("three keys, undone in the preview") << u"QRS"_s << u"preview"_s;
    QTest::newRow("three keys, undone in the code field") << u"QRS"_s << u"code"_s;
    QTest::newRow("24 keys with codes, undone from a button") << u"~rRot ~bBlau ~gGruen ~kUU"_s << u"button"_s;
}

// The README's rule "One history".
void TestOneBanner::keysTypedInTheCodeFieldAreOneStep()
{
    QFETCH(QString, keys);
    QFETCH(QString, undoIn);
    QTest::keyClicks(m_form->RichEdit1, u"Hallo Welt"_s);
    generate();
    const Chars banner = preview();
    focus(code());
    code()->setCaret(code()->length());
    QTest::keyClicks(code(), keys);
    const Chars typed = preview();
    QCOMPARE(typed, composition::decodeBannerCode("~kHallo Welt" + keys.toStdString()));
    QWidget *place = undoIn == u"preview"_s ? static_cast<QWidget *>(m_form->RichEdit1)
                     : undoIn == u"code"_s  ? static_cast<QWidget *>(code())
                                            : m_form->BitBtn4;
    focus(place);
    QTest::keyClick(place, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(preview(), banner);
    QCOMPARE(codeText(), u"~kHallo Welt"_s);
    // Once more goes back past the generated code to the preview's own typing, which leaves no code.
    QTest::keyClick(place, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(preview(), Chars{});
    QCOMPARE(codeText(), QString());
    QTest::keyClick(place, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(place, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(preview(), typed);
    QCOMPARE(codeText(), u"~kHallo Welt"_s + keys);
}

// The fields' own undo is off; their context menus offer the banner's in its place.
void TestOneBanner::bothContextMenusUndoTheBanner()
{
    QTest::keyClicks(m_form->RichEdit1, u"ab"_s);
    focus(code());
    QTest::keyClicks(code(), u"QRS"_s);
    QStringList offered;
    QVERIFY(useContextMenu(code(), u"Rueckgaengig1"_s, &offered));
    QVERIFY2(!offered.contains(u"&Undo"_s) && !offered.contains(u"&Rückgängig"_s), qPrintable(offered.join(u'|')));
    QCOMPARE(codeText(), QString());
    QCOMPARE(preview(), text("ab"));
    QVERIFY(useContextMenu(m_form->RichEdit1, u"Wiederholen1"_s));
    QCOMPARE(codeText(), u"QRS"_s);
    QVERIFY(useContextMenu(m_form->RichEdit1, u"Rueckgaengig1"_s));
    QVERIFY(useContextMenu(m_form->RichEdit1, u"Rueckgaengig1"_s));
    QCOMPARE(preview(), Chars{});
}

void TestOneBanner::anEmptyCodeFieldAddsToThePreview()
{
    QTest::keyClicks(m_form->RichEdit1, u"Hallo Welt"_s);
    focus(code());
    QTest::keyClicks(code(), u"x"_s);
    // An empty code field stands for none of the preview: what is typed there goes before it.
    QCOMPARE(preview(), text("xHallo Welt"));
    QCOMPARE(codeText(), u"x"_s);
    QTest::keyClick(code(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(preview(), text("Hallo Welt"));
    QCOMPARE(codeText(), QString());
}

void TestOneBanner::aMoveOutOfTheCodeFieldKeepsThePreview()
{
    focus(code());
    QTest::keyClicks(code(), u"world"_s);
    m_form->RichEdit1->setCaret(5);
    QTest::keyClicks(m_form->RichEdit1, u" Spieler"_s);
    QCOMPARE(preview(), text("world Spieler"));
    // What a move does: the drop into the preview, then the code field's removal of what moved.
    drop(m_form->RichEdit1, plainMime(u"wor"_s), caretPoint(m_form->RichEdit1, 13));
    code()->setSelection(0, 3);
    QTest::keyClick(code(), Qt::Key_Delete);
    QCOMPARE(codeText(), u"ld"_s);
    QCOMPARE(preview(), text("ld Spielerwor"));
}

void TestOneBanner::closingAsksBeforeABannerIsLost_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("an empty preview") << u""_s << u""_s << false << true << u""_s;
    QTest::newRow("never copied, Escape") << u"type"_s << u"Escape"_s << true << false << u""_s;
    QTest::newRow("never copied, Abbrechen") << u"type"_s << u"Abbrechen"_s << true << false << u""_s;
    QTest::newRow("never copied, Ohne Kopieren beenden")
        << u"type"_s << u"Ohne Kopieren beenden"_s << true << true << u""_s;
    QTest::newRow("never copied, Enter copies") << u"type"_s << u"Enter"_s << true << true << u"~kab"_s;
    QTest::newRow("never copied, Kopieren und beenden")
        << u"type, generate"_s << u"Kopieren und beenden"_s << true << true << u"~kab"_s;
    QTest::newRow("copied") << u"type, generate, copy"_s << u""_s << false << true << u"~kab"_s;
    QTest::newRow("copied, changed") << u"type, generate, copy, type"_s << u"Escape"_s << true << false << u"~kab"_s;
    QTest::newRow("copied, changed and undone")
        << u"type, generate, copy, type, undo"_s << u""_s << false << true << u"~kab"_s;
    QTest::newRow("an out-of-date code copied")
        << u"type, generate, type, copy"_s << u"Kopieren und beenden"_s << true << true << u"~kabab"_s;
    QTest::newRow("a typed code copied") << u"code, copy"_s << u""_s << false << true << u"~rab"_s;
    QTest::newRow("emptied after a change") << u"type, delete all"_s << u""_s << false << true << u""_s;
}

// The README's rule "Closing asks".
// The README's rule "The close question's answers".
void TestOneBanner::closingAsksBeforeABannerIsLost()
{
    QFETCH(QString, steps);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(QString, clipboard);
    for (const QString &step : steps.split(u", "_s, Qt::SkipEmptyParts)) {
        if (step == u"type"_s) {
            focus(m_form->RichEdit1);
            QTest::keyClicks(m_form->RichEdit1, u"ab"_s);
        } else if (step == u"generate"_s) {
            generate();
        } else if (step == u"copy"_s) {
            copy();
        } else if (step == u"undo"_s) {
            QTest::keyClick(m_form->RichEdit1, Qt::Key_Z, Qt::ControlModifier);
        } else if (step == u"code"_s) {
            focus(code());
            QTest::keyClicks(code(), u"~rab"_s);
        } else if (step == u"delete all"_s) {
            m_form->RichEdit1->selectAll();
            QTest::keyClick(m_form->RichEdit1, Qt::Key_Delete);
        } else {
            QFAIL(qPrintable(step));
        }
    }
    bool questionShown = false;
    // Answers from inside the question's own event loop, as the player does.
    QTimer answerer;
    answerer.setSingleShot(true);
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        questionShown = true;
        QCOMPARE(box->text(), u"Der Banner wurde seit der letzten Änderung nicht kopiert."_s);
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        buttons.sort();
        QCOMPARE(buttons, (QStringList{u"Abbrechen"_s, u"Kopieren und beenden"_s, u"Ohne Kopieren beenden"_s}));
        QCOMPARE(box->defaultButton()->text(), u"Kopieren und beenden"_s);
        if (answer == u"Escape"_s || answer == u"Enter"_s) {
            QTest::keyClick(box, answer == u"Escape"_s ? Qt::Key_Escape : Qt::Key_Return);
            return;
        }
        for (QAbstractButton *button : box->buttons())
            if (button->text() == answer)
                button->click();
    });
    answerer.start(0);
    QCOMPARE(m_form->close(), closed);
    QCOMPARE(questionShown, asked);
    QCOMPARE(m_form->isVisible(), !closed);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

// The README's rule "A code from the Verlauf".
void TestOneBanner::verlaufBringsBackACopiedCode()
{
    QTest::keyClicks(m_form->RichEdit1, u"eins"_s);
    generate();
    copy();
    m_form->RichEdit1->selectAll();
    QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
    generate();
    copy();
    copy(); // the same code again is no new row
    auto *verlauf = m_form->findChild<QDialog *>(u"Verlauf"_s);
    QVERIFY(verlauf);
    QVERIFY(!verlauf->isVisible());
    QTest::keyClick(m_form->RichEdit1, Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(verlauf->isVisible());
    auto *list = verlauf->findChild<QTreeWidget *>(u"VerlaufListe"_s);
    QVERIFY(list);
    QCOMPARE(list->topLevelItemCount(), 2);
    // Newest first, each row with the code and the banner's text.
    QCOMPARE(list->topLevelItem(0)->text(0), u"~reins"_s);
    QCOMPARE(list->topLevelItem(1)->text(0), u"~keins"_s);
    QCOMPARE(list->topLevelItem(1)->text(1), u"eins"_s);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!verlauf->isVisible());
    // A window manager gives the focus back to the main window; the offscreen platform has none.
    m_form->activateWindow();
    QTRY_VERIFY(m_form->isActiveWindow());
    // In place of the preview's selection, as "Bannercode einfügen" does; one step.
    QCOMPARE(preview(), text("eins"));
    QCOMPARE(m_form->InsertPos, 4);
    QTest::keyClick(m_form->RichEdit1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(preview(), text("eins", kRed));

    // The context menu opens it too, a double-click chooses, and Escape closes it.
    QVERIFY(useContextMenu(m_form->RichEdit1, u"Verlauf"_s));
    QTRY_VERIFY(verlauf->isVisible());
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!verlauf->isVisible());
    QCOMPARE(preview(), text("eins", kRed));
    m_form->activateWindow();
    QTRY_VERIFY(m_form->isActiveWindow());
    QTest::keyClick(m_form->RichEdit1, Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(verlauf->isVisible());
    m_form->RichEdit1->setCaret(4);
    QTRY_VERIFY(list->visualItemRect(list->topLevelItem(1)).isValid());
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    // A double-click begins with a click, which Qt Test's double-click leaves out.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTRY_VERIFY(!verlauf->isVisible());
    QCOMPARE(preview(), text("eins", kRed) + text("eins"));
}

// The README's rule "Verlauf".
void TestOneBanner::verlaufKeepsTwentyCodes()
{
    for (int i = 0; i < 25; ++i) {
        QTest::keyClicks(m_form->RichEdit1, u"a"_s);
        generate();
        copy();
    }
    QTest::keyClick(m_form->RichEdit1, Qt::Key_H, Qt::ControlModifier);
    auto *list = m_form->findChild<QTreeWidget *>(u"VerlaufListe"_s);
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->topLevelItemCount(), 20);
    QCOMPARE(list->topLevelItem(0)->text(0), u"~k"_s + QString(25, u'a'));
    QCOMPARE(list->topLevelItem(19)->text(0), u"~k"_s + QString(6, u'a'));
}

QTEST_MAIN(TestOneBanner)
#include "OneBannerTest.moc"
