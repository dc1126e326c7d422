// Editing the preview by keys, picks, pastes and drops: what one Ctrl+Z takes back, the format a typed key takes,
// and characters the font draws as nothing. Each case is one the long model session found.

#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CharacterPalette.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

constexpr composition::TColor kBlack = composition::kBlack;
constexpr composition::TColor kRed = composition::kRed;

} // namespace

class TestEditing : public FormTestBase
{
    Q_OBJECT

private slots:
    void oneUndoTakesBackOneChange_data();
    void oneUndoTakesBackOneChange();
    void typedKeyTakesFormatReadAtCaret_data();
    void typedKeyTakesFormatReadAtCaret();
    void htmlCopyOfBlanksPastesBack();
    void invisibleCharactersShowInPreview();

private:
    void pick(unsigned char byte);
    // Runs a script of the player's actions on the preview, one letter each: t types "x", p picks "A", e is Enter,
    // b Backspace, d Delete, h Ctrl+Home, a Ctrl+A, v pastes "PQ" copied from another program, r drops "PQ" at the
    // end, u undoes, y redoes, R is "ROT".
    void play(const QString &script);
};

void TestEditing::pick(unsigned char byte)
{
    ui::CharacterPalette *palette = m_form->RichEdit3;
    const int position = palettePosition(palette, byte);
    QVERIFY(position >= 0);
    QTest::mouseClick(palette->viewport(), Qt::LeftButton, {}, pointIn(palette, position, 0.5));
}

void TestEditing::play(const QString &script)
{
    ui::RichTextField *preview = m_form->RichEdit1;
    for (const QChar step : script) {
        switch (step.unicode()) {
        case 't': QTest::keyClick(preview, Qt::Key_X); break;
        case 'p': pick('A'); break;
        case 'e': QTest::keyClick(preview, Qt::Key_Return); break;
        case 'b': QTest::keyClick(preview, Qt::Key_Backspace); break;
        case 'd': QTest::keyClick(preview, Qt::Key_Delete); break;
        case 'h': QTest::keyClick(preview, Qt::Key_Home, Qt::ControlModifier); break;
        case 'a': QTest::keyClick(preview, Qt::Key_A, Qt::ControlModifier); break;
        case 'v': paste(preview, plainMime(u"PQ"_s)); break;
        case 'r':
            drop(preview, plainMime(u"PQ"_s), QPoint(preview->viewport()->width() - 2, preview->viewport()->height() / 2));
            break;
        case 'u': QTest::keyClick(preview, Qt::Key_Z, Qt::ControlModifier); break;
        case 'y': QTest::keyClick(preview, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); break;
        case 'R': QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton); break;
        default: QFAIL(qPrintable(u"no such step: "_s + step));
        }
    }
}

void TestEditing::oneUndoTakesBackOneChange_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("left");
    // Keys typed one after another are one change; a pick, a paste and a drop are each one of their own, and so is
    // each key that deletes and each line break.
    QTest::newRow("typing, one change") << u"tttu"_s << u""_s;
    QTest::newRow("typing after a pick") << u"ptu"_s << u"A"_s;
    QTest::newRow("typing after a paste") << u"vtu"_s << u"PQ"_s;
    QTest::newRow("typing after a drop") << u"rtu"_s << u"PQ"_s;
    QTest::newRow("typing over a selection and on") << u"tattu"_s << u"x"_s;
    QTest::newRow("each Backspace") << u"tttbbu"_s << u"xx"_s;
    QTest::newRow("each Delete") << u"ttthddu"_s << u"xx"_s;
    QTest::newRow("each line break, however many") << u"eeuu"_s << u""_s;
    QTest::newRow("line break, then typing") << u"eetuuu"_s << u""_s;
    QTest::newRow("nothing to undo before the first change") << u"puuy"_s << u"A"_s;
}

// The README's rule "One change, one undo".
void TestEditing::oneUndoTakesBackOneChange()
{
    QFETCH(QString, script);
    QFETCH(QString, left);
    play(script);
    QCOMPARE(m_form->RichEdit1->toPlainText(), left);
}

void TestEditing::typedKeyTakesFormatReadAtCaret_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<Chars>("expected");
    // A leading line break reads as the text after it, and so does a key typed before it.
    QTest::newRow("before a leading line break") << u"epRhTt"_s
                                                 << Chars{fc('x', kRed), fc('\n', kRed), fc('A', kRed)};
    // Typed over a selection, the key takes the format read where the selection was: over all of the text, the
    // empty preview's black.
    QTest::newRow("over the whole text") << u"pRaTt"_s << Chars{fc('x', kBlack)};
    QTest::newRow("over a line break alone") << u"eaTt"_s << Chars{fc('x', kBlack)};
}

// The README's rule "Typing over a selection".
void TestEditing::typedKeyTakesFormatReadAtCaret()
{
    QFETCH(QString, script);
    QFETCH(Chars, expected);
    // T only marks where the typing starts, for the reader; t types.
    play(QString(script).remove(u'T'));
    QCOMPARE(describe(allChars(m_form->RichEdit1)), describe(expected));
    QTest::keyClick(m_form->RichEdit1, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(m_form->RichEdit2->toPlainText().startsWith(expected.front().color == kRed ? u"~r"_s : u"~k"_s));
}

// The program's own copy of nothing but spaces and line breaks, offered as HTML alone, pastes back whole.
void TestEditing::htmlCopyOfBlanksPastesBack()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    QTest::keyClicks(preview, u"a  "_s);
    QTest::keyClick(preview, Qt::Key_Return);
    preview->setSelection(1, 3);
    QTest::keyClick(preview, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied && copied->hasHtml());
    QTest::keyClick(preview, Qt::Key_End, Qt::ControlModifier);
    paste(preview, htmlMime(copied->html()));
    QCOMPARE(text1252(preview), std::string("a  \r\n  \r\n"));
}

// The soft hyphen and the delete character take room in the preview, so that the caret can be put on either side.
void TestEditing::invisibleCharactersShowInPreview()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    for (const unsigned char byte : {0xAD, 0x7F}) {
        preview->clear();
        pick(byte);
        QCOMPARE(describe(allChars(preview)), describe(Chars{fc(char(byte), kBlack)}));
        QVERIFY2(charBox(preview, 0).width() >= 4, qPrintable(u"%1"_s.arg(charBox(preview, 0).width())));
        pressAt(preview, 1);
        QCOMPARE(m_form->InsertPos, 1);
    }
}

QTEST_MAIN(TestEditing)
#include "EditingTest.moc"
