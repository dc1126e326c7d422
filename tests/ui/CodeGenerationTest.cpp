// "Generiere Bannercode": what the code holds, how it shows, and that it leaves the preview alone.

#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/RichTextField.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <functional>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;
using namespace testsupport;
using composition::FormattedChar;
using composition::TColor;

namespace {

// Makes CR and LF visible as \r and \n, so a failed comparison's message shows where the code's
// line breaks stand.
QString escaped(QString text) { return text.replace(u"\r"_s, u"\\r"_s).replace(u"\n"_s, u"\\n"_s); }

} // namespace

// Each slot works on m_form through its widgets: text typed into RichEdit1 becomes code in
// RichEdit2 through generate(), and Button2 copies that code to the clipboard.
class TestCodeGeneration : public FormTestBase
{
    Q_OBJECT

private slots:
    void typedTextIsCodedAndCopied();
    void regeneratingReplacesCode();
    void outputShowsItsLineWithoutScrolling_data();
    void outputShowsItsLineWithoutScrolling();
    void onlySixtyCharactersAreCoded();
    void lineBreakIsCodedAsCrLf();
    void lineBreakNeverSwitchesFormat();
    void generationLeavesPreviewAlone_data();
    void generationLeavesPreviewAlone();
};

void TestCodeGeneration::typedTextIsCodedAndCopied()
{
    QTest::keyClicks(m_form->RichEdit1, u"abc"_s);
    generate();
    // Text typed with no format applied is coded in black, so the code opens with ~k.
    QCOMPARE(m_form->RichEdit2->toPlainText(), u"~kabc"_s);

    // The clipboard first holds other text, so the next comparison passes only if Button2 really
    // wrote to it.
    QGuiApplication::clipboard()->setText(u"old"_s);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"~kabc"_s);
    const QTextCursor caret = m_form->RichEdit2->textCursor();
    QCOMPARE(caret.position(), 0);
    QVERIFY(!caret.hasSelection());
}

void TestCodeGeneration::regeneratingReplacesCode()
{
    QTest::keyClicks(m_form->RichEdit1, u"abc"_s);
    generate();
    QTest::keyClicks(m_form->RichEdit1, u"d"_s);
    // The second generation replaces the output; appending would give ~kabc~kabcd.
    generate();
    QCOMPARE(code(), u"~kabcd"_s);
}

void TestCodeGeneration::outputShowsItsLineWithoutScrolling_data()
{
    QTest::addColumn<QString>("typed");
    // A capital W and the descenders of g and j give the line its full height, so the check below
    // sees its whole extent.
    QTest::newRow("short code") << u"Wgj"_s;
    // Wider than the field: it wraps, and the first line is the one shown.
    QTest::newRow("code over several lines") << u"Wgj "_s.repeated(30);
}

void TestCodeGeneration::outputShowsItsLineWithoutScrolling()
{
    QFETCH(QString, typed);
    ui::RichTextField *output = m_form->RichEdit2;
    QTest::keyClicks(m_form->RichEdit1, typed);
    for (int pass = 0; pass < 2; ++pass) {
        // Once after generating, once after "C" has selected all of it and put the caret back at the start.
        if (pass == 0)
            generate();
        else
            QTest::mouseClick(m_form->Button2, Qt::LeftButton);
        // A scroll value of 0 means the view shows the document from its top.
        QCOMPARE(output->verticalScrollBar()->value(), 0);
        const QTextLayout *layout = output->document()->firstBlock().layout();
        // The line's rectangle is relative to its block's layout; adding the layout's position
        // puts it in document coordinates, which match the viewport's because the scroll value is
        // 0.
        const QRectF line = layout->lineAt(0).rect().translated(layout->position());
        QVERIFY2(line.top() >= 0 && line.bottom() <= output->viewport()->height(),
                 qPrintable(u"line %1..%2 in a viewport %3 high"_s.arg(line.top())
                                .arg(line.bottom())
                                .arg(output->viewport()->height())));
        // The line keeps at least a pixel from the viewport's left edge, and the field draws a
        // frame at least a pixel wide.
        QVERIFY(line.left() >= 1);
        QVERIFY(output->frameWidth() >= 1);
    }
}

void TestCodeGeneration::onlySixtyCharactersAreCoded()
{
    const QString sixty = u"0123456789"_s.repeated(6);
    // Sixty-one characters are typed; the counter shows all 61 against the limit of 60.
    QTest::keyClicks(m_form->RichEdit1, sixty + u"Z"_s);
    QCOMPARE(m_form->Label1->text(), u"61/60"_s);
    generate();
    // Only the first sixty reach the code, and the Z past the limit is dropped.
    QCOMPARE(code(), u"~k"_s + sixty);
}

void TestCodeGeneration::lineBreakIsCodedAsCrLf()
{
    type(m_form->RichEdit1, u"a\nb"_s);
    // The line break counts as one character of the field's length but splits its document into
    // two blocks.
    QCOMPARE(m_form->RichEdit1->length(), 3);
    QCOMPARE(m_form->RichEdit1->document()->blockCount(), 2);
    generate();
    // Read through text1252, the output holds the break as CR LF, and the copy carries the same
    // pair.
    QCOMPARE(text1252(m_form->RichEdit2), std::string("~ka\r\nb"));
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"~ka\r\nb"_s);
}

// However a line break enters, it shows nothing and reads as the text before it, or at the very start as the text
// after it, so the code never switches colour or style at it.
void TestCodeGeneration::lineBreakNeverSwitchesFormat()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    // Eight ways a break can enter the preview: three keys, four pastes of plain text, and
    // Ctrl+Shift+V with a CR LF code on the clipboard.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"Enter", [preview] { QTest::keyClick(preview, Qt::Key_Return); }},
        {"Enter on the keypad", [preview] { QTest::keyClick(preview, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Shift+Enter", [preview] { QTest::keyClick(preview, Qt::Key_Return, Qt::ShiftModifier); }},
        {"paste of CR", [preview] { paste(preview, plainMime(u"\r"_s)); }},
        {"paste of LF", [preview] { paste(preview, plainMime(u"\n"_s)); }},
        {"paste of CR LF", [preview] { paste(preview, plainMime(u"\r\n"_s)); }},
        {"paste of a line separator", [preview] { paste(preview, plainMime(u"\u2028"_s)); }},
        {"decoded",
         [preview] {
             QGuiApplication::clipboard()->setText(u"\r\n"_s);
             QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
         }},
    };
    // The break goes into "ab" after so many presses of Right; then "a" is made red bold and "b" black bold, so the
    // break must follow formats given after it was made.
    const struct
    {
        int rights;
        QString code;
        QString typed; // with an x typed right after the break
    } places[] = {
        {1, u"~r~Ba\r\n~kb"_s, u"~r~Ba\r\nx~kb"_s},
        {0, u"~r~B\r\na~kb"_s, u"~r~B\r\nxa~kb"_s},
        {2, u"~r~Ba~kb\r\n"_s, u"~r~Ba~kb\r\nx"_s},
    };
    // Every place is tried with every way, each time starting from a cleared preview that holds
    // just ab.
    for (const auto &place : places) {
        for (const auto &[way, enterBreak] : ways) {
            preview->clear();
            QTest::keyClicks(preview, u"ab"_s);
            QTest::keyClick(preview, Qt::Key_Home);
            for (int i = 0; i < place.rights; ++i)
                QTest::keyClick(preview, Qt::Key_Right);
            enterBreak();
            // Where a and b stand once the break is in: with 0 presses the break comes first and a
            // moves to 1; with 2 presses it comes last and b stays at 1; with 1 press a is at 0
            // and b at 2.
            const int a = place.rights == 0 ? 1 : 0;
            const int b = place.rights == 2 ? 1 : 2;
            preview->setSelection(a, 1);
            // BitBtn1 and then BitBtn5 make a red bold, and BitBtn5 alone makes b black bold, as
            // the expected codes show.
            QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
            QTest::mouseClick(m_form->BitBtn5, Qt::LeftButton);
            preview->setSelection(b, 1);
            QTest::mouseClick(m_form->BitBtn5, Qt::LeftButton);
            generate();
            const QString where = u"%1 after %2 characters"_s.arg(QLatin1String(way)).arg(place.rights);
            QVERIFY2(code() == place.code, qPrintable(where + u": "_s + escaped(code())));
            // Text typed right after the break goes on in the format the break reads as.
            preview->setCaret(place.rights + 1);
            QTest::keyClicks(preview, u"x"_s);
            generate();
            QVERIFY2(code() == place.typed, qPrintable(where + u", then x: "_s + escaped(code())));
            // Focus returns to the preview after the button clicks, so the next pass's key presses
            // land in it.
            preview->setFocus();
        }
    }
}

void TestCodeGeneration::generationLeavesPreviewAlone_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::newRow("caret at 0") << 0 << 0;
    QTest::newRow("caret inside") << 2 << 2;
    QTest::newRow("caret at the end") << 5 << 5;
    QTest::newRow("forward selection") << 1 << 4;
    QTest::newRow("backward selection") << 4 << 1;
}

void TestCodeGeneration::generationLeavesPreviewAlone()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    ui::RichTextField *field = m_form->RichEdit1;
    // Five characters, the third a line break carrying blue bold, so the caret can stand at 0 to
    // 5, the end.
    const Chars chars{fc('a', composition::kRed), fc('b', composition::kBlue, B),
                      fc(char(composition::kLineBreak), composition::kBlue, B), fc('c', composition::kGreen, I | U),
                      fc('d', composition::kBlack, B | I)};
    field->insertFormatted(chars);
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);

    generate();
    QCOMPARE(code(), u"~ra~b~Bb\r\n~g~B~U~Ic~k~B~Ud"_s);
    // Generating changes neither the preview's characters and formats nor its caret or selection.
    QCOMPARE(previewChars(), chars);
    QCOMPARE(field->textCursor().anchor(), anchor);
    QCOMPARE(field->textCursor().position(), position);
}

QTEST_MAIN(TestCodeGeneration)
#include "CodeGenerationTest.moc"
