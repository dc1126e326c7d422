// How the preview reads its characters and their formats, and where typing and a press put them.

#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/RichTextField.h"

#include <QTest>
#include <QTextCursor>

using namespace Qt::StringLiterals;
using namespace testsupport;
using composition::FormattedChar;
using composition::TColor;

class TestReadingRules : public FormTestBase
{
    Q_OBJECT

private slots:
    void readingRules_data();
    void readingRules();
    void emptyFieldReadsExplicitBlack();
    void typingTakesFormatOfPreviousCharacter_data();
    void typingTakesFormatOfPreviousCharacter();
    void typingIntoEmptiedFieldIsBlack_data();
    void typingIntoEmptiedFieldIsBlack();
    void pressInPreviewSetsInsertPos_data();
    void pressInPreviewSetsInsertPos();
};

void TestReadingRules::readingRules_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<TColor>("colour");
    QTest::addColumn<unsigned>("styles");

    // The field holds a (red), b (blue, bold), a line break in b's format, c (black, underlined).
    QTest::newRow("selection reports its first char") << 1 << 3 << composition::kBlue << B;
    QTest::newRow("whole text") << 0 << 4 << composition::kRed << 0u;
    QTest::newRow("backward selection") << 4 << 1 << composition::kBlue << B;
    QTest::newRow("selection starting at c") << 3 << 4 << composition::kBlack << U;
    QTest::newRow("caret after a") << 1 << 1 << composition::kRed << 0u;
    QTest::newRow("caret after b") << 2 << 2 << composition::kBlue << B;
    // At the start of a line the char before the caret is the break, not the first char of the line.
    QTest::newRow("caret after the break") << 3 << 3 << composition::kBlue << B;
    QTest::newRow("caret at the end") << 4 << 4 << composition::kBlack << U;
    QTest::newRow("caret at 0 reads the first char") << 0 << 0 << composition::kRed << 0u;
}

void TestReadingRules::readingRules()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(TColor, colour);
    QFETCH(unsigned, styles);

    ui::RichTextField *field = m_form->RichEdit1;
    const Chars chars{fc('a', composition::kRed), fc('b', composition::kBlue, B),
                      fc(char(composition::kLineBreak), composition::kBlue, B), fc('c', composition::kBlack, U)};
    QCOMPARE(field->insertFormatted(chars), 4);
    QCOMPARE(previewChars(), chars);

    QTextCursor cursor = field->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
    QCOMPARE((Chars{fc('?', selectionFormat(field).color, selectionFormat(field).styles.bits)}),
             (Chars{fc('?', colour, styles)}));
}

void TestReadingRules::emptyFieldReadsExplicitBlack()
{
    for (ui::RichTextField *field : std::initializer_list<ui::RichTextField *>{m_form->RichEdit1, m_form->RichEdit2}) {
        QCOMPARE(field->length(), 0);
        QCOMPARE(selectionFormat(field).color, composition::kBlack);
        QVERIFY(selectionFormat(field).styles.empty());
    }
    // What is typed into a fresh preview carries the explicit black, so that the code starts with ~k.
    QTest::keyClicks(m_form->RichEdit1, u"x"_s);
    QCOMPARE(previewChars(), (Chars{fc('x', composition::kBlack)}));
}

void TestReadingRules::typingTakesFormatOfPreviousCharacter_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<FormattedChar>("typed");
    QTest::newRow("after the red char") << 1 << fc('x', composition::kRed);
    QTest::newRow("after the bold italic char") << 2 << fc('x', composition::kBlue, B | I);
    QTest::newRow("after the line break") << 3 << fc('x', composition::kBlue, B | I);
    QTest::newRow("at the end") << 4 << fc('x', composition::kGreen, U);
    QTest::newRow("at the start of the preview") << 0 << fc('x', composition::kRed);
}

void TestReadingRules::typingTakesFormatOfPreviousCharacter()
{
    QFETCH(int, caret);
    QFETCH(FormattedChar, typed);
    Chars chars{fc('a', composition::kRed), fc('b', composition::kBlue, B | I),
                fc(char(composition::kLineBreak), composition::kBlue, B | I), fc('c', composition::kGreen, U)};
    m_form->RichEdit1->insertFormatted(chars);
    m_form->RichEdit1->setCaret(caret);
    QTest::keyClicks(m_form->RichEdit1, u"x"_s);
    chars.insert(chars.begin() + caret, typed);
    QCOMPARE(previewChars(), chars);
}

void TestReadingRules::typingIntoEmptiedFieldIsBlack_data()
{
    QTest::addColumn<bool>("selectAll");
    QTest::newRow("select all, Delete") << true;
    QTest::newRow("Backspace one by one") << false;
}

void TestReadingRules::typingIntoEmptiedFieldIsBlack()
{
    QFETCH(bool, selectAll);
    ui::RichTextField *field = m_form->RichEdit1;
    field->insertFormatted(Chars{fc('a', composition::kRed, B | U), fc('b', composition::kRed, B | U)});
    if (selectAll) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    QCOMPARE(field->length(), 0);
    QCOMPARE(selectionFormat(field).color, composition::kBlack);
    QTest::keyClicks(field, u"x"_s);
    QCOMPARE(previewChars(), (Chars{fc('x', composition::kBlack)}));
    generate();
    QCOMPARE(code(), u"~kx"_s);
}

void TestReadingRules::pressInPreviewSetsInsertPos_data()
{
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("expected");
    // The preview holds "abc def" with the caret at 2, or "c def" selected from there; each press aims at the
    // boundary before "e".
    QTest::newRow("left press moves the caret") << 0 << Qt::LeftButton << false << 5;
    QTest::newRow("right press leaves the caret") << 0 << Qt::RightButton << false << 2;
    QTest::newRow("double-click selects the word") << 0 << Qt::LeftButton << true << 4;
    // Qt keeps the selection until the release, in case it is dragged; the press counts at the pointer all the same.
    QTest::newRow("left press inside a selection") << 5 << Qt::LeftButton << false << 5;
    QTest::newRow("right press inside a selection") << 5 << Qt::RightButton << false << 2;
}

void TestReadingRules::pressInPreviewSetsInsertPos()
{
    QFETCH(int, selectionLength);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    QFETCH(int, expected);

    ui::RichTextField *field = m_form->RichEdit1;
    QTest::keyClicks(field, u"abc def"_s);
    field->setSelection(2, selectionLength);
    // Typing has left InsertPos at 0, where no press here would put it.
    const QPoint at = caretPoint(field, 5);
    QTest::mousePress(field->viewport(), button, {}, at);
    QTest::mouseRelease(field->viewport(), button, {}, at);
    if (doubleClick) {
        QCOMPARE(m_form->InsertPos, 5);
        QTest::mouseDClick(field->viewport(), button, {}, at);
        QTest::mouseRelease(field->viewport(), button, {}, at);
    }
    QCOMPARE(field->selectionStart(), expected);
    QCOMPARE(m_form->InsertPos, expected);
}

QTEST_MAIN(TestReadingRules)
#include "ReadingRulesTest.moc"
