// What typing can put into the preview: only Windows-1252, AltGr but not Ctrl, and no more than the preview holds.

#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/RichTextField.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testsupport;
using composition::FormattedChar;
using composition::TColor;

class TestInputLimits : public FormTestBase
{
    Q_OBJECT

private slots:
    void onlyWindows1252Arrives_data();
    void onlyWindows1252Arrives();
    void altGrTypesButCtrlDoesNot();
    void previewLengthLimit_data();
    void previewLengthLimit();
};

void TestInputLimits::onlyWindows1252Arrives_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("inputMethod");
    QTest::addColumn<QString>("held");
    // Neither ł nor → is in Windows-1252, so each is held as a single "?" in its place; the rows
    // with € and é show that code page characters pass through unchanged.
    QTest::newRow("key ł") << u"ł"_s << false << u"?"_s;
    QTest::newRow("key →") << u"→"_s << false << u"?"_s;
    QTest::newRow("key € is in the code page") << u"€"_s << false << u"€"_s;
    QTest::newRow("key é") << u"é"_s << false << u"é"_s;
    QTest::newRow("keys mixed") << u"ał€→z"_s << false << u"a?€?z"_s;
    // The emoji takes two UTF-16 units, yet a single "?" replaces it, so the mapping works per
    // character and not per unit.
    QTest::newRow("key outside the BMP") << u"a😀b"_s << false << u"a?b"_s;
    QTest::newRow("input method") << u"ł€→"_s << true << u"?€?"_s;
    QTest::newRow("input method, outside the BMP") << u"a😀b"_s << true << u"a?b"_s;
    // Typing goes by the rule of every other way in: no control character but the tab enters a banner.
    QTest::newRow("input method, control characters") << u"a\u0001\u0085\uFFFCb"_s << true << u"ab"_s;
}

void TestInputLimits::onlyWindows1252Arrives()
{
    QFETCH(QString, typed);
    QFETCH(bool, inputMethod);
    QFETCH(QString, held);
    ui::RichTextField *field = m_form->RichEdit1;
    enter(field, typed, inputMethod);
    QCOMPARE(field->toPlainText(), held);
    // The length must agree with the plain text, so a replaced character outside the BMP counts as
    // one.
    QCOMPARE(field->length(), held.size());
    generate();
    // The generated code carries the characters exactly as the preview holds them, so a "?" put in
    // by typing also reaches the code.
    QCOMPARE(code(), u"~k"_s + held);
}

// Windows reports AltGr as Ctrl+Alt: such keys type characters and must be mapped like any other, while Ctrl alone
// makes a shortcut and types nothing.
void TestInputLimits::altGrTypesButCtrlDoesNot()
{
    ui::RichTextField *field = m_form->RichEdit1;
    // With Qt::Key_unknown, only the event's text decides what arrives.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, u"ł"_s, Qt::ControlModifier | Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, u"€"_s, Qt::ControlModifier | Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, u"q"_s, Qt::ControlModifier);
    // The Ctrl+q press typed nothing, so only the two AltGr characters are held.
    QCOMPARE(field->toPlainText(), u"?€"_s);
}

void TestInputLimits::previewLengthLimit_data()
{
    QTest::addColumn<int>("filled");
    QTest::addColumn<bool>("selectLast");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("inputMethod");
    QTest::addColumn<QString>("tail");

    const int max = int(composition::kMaxPreviewChars);
    // At the limit nothing is added, whether by key, Enter or input method, so the tail stays as
    // it was filled.
    QTest::newRow("key at the limit") << max << false << u"y"_s << false << u"xx"_s;
    QTest::newRow("Enter at the limit") << max << false << u"\n"_s << false << u"xx"_s;
    QTest::newRow("input method at the limit") << max << false << u"yz"_s << true << u"xx"_s;
    // One place is free, so only "y" of "yz" fits and "z" is dropped.
    QTest::newRow("input method truncated to fit") << max - 1 << false << u"yz"_s << true << u"xy"_s;
    // The selected last "x" is replaced, which keeps the length at the limit.
    QTest::newRow("key replaces a selection at the limit") << max << true << u"y"_s << false << u"xy"_s;
}

void TestInputLimits::previewLengthLimit()
{
    QFETCH(int, filled);
    QFETCH(bool, selectLast);
    QFETCH(QString, typed);
    QFETCH(bool, inputMethod);
    QFETCH(QString, tail);

    ui::RichTextField *field = m_form->RichEdit1;
    QCOMPARE(field->maxLength(), int(composition::kMaxPreviewChars));
    Chars filler = fillerChars(std::size_t(filled));
    // A distinct last character shows where the typed text lands.
    filler.back() = fc('x', composition::kBlack);
    // insertFormatted returns how many characters it inserted; the row's count is at most the
    // limit, so all of them must arrive.
    QCOMPARE(field->insertFormatted(filler), filled);
    if (selectLast)
        field->setSelection(filled - 1, 1);

    enter(field, typed, inputMethod);
    // Every row ends with the preview full.
    QCOMPARE(field->length(), int(composition::kMaxPreviewChars));
    QCOMPARE(field->toPlainText().right(2), tail);
    QCOMPARE(m_form->Label1->text(), u"%1/60"_s.arg(composition::kMaxPreviewChars));
}

// QTEST_MAIN creates the application and runs each private slot, feeding it the rows of its _data
// slot; the moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestInputLimits)
#include "InputLimitsTest.moc"
