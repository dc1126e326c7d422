#include "ui/CodeField.h"

#include "composition/BannerCode.h"
#include "composition/BannerHistory.h"
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/Clipboard.h"
#include "ui/CodeSync.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <string>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

// Plain text and, beside it, rich text that says something else, as a word processor offers a copied code.
QMimeData *richAndPlain(const QString &plain)
{
    auto *mime = new QMimeData;
    mime->setText(plain);
    mime->setHtml(u"<b style=\"color:#0000ff\">anders</b>"_s);
    mime->setData(u"text/rtf"_s, "{\\rtf1 {\\b anders}}");
    return mime;
}

} // namespace

class TestCodeField : public FormTestBase
{
    Q_OBJECT

private slots:
    void isAnEditableLineWithAnIBeam();
    void typingShowsInThePreviewAtOnce();
    void editMovesTheTargetToTheEnd();
    void generatingWritesTheCanonicalCode();
    void copyTakesTheFieldsText_data();
    void copyTakesTheFieldsText();
    void everyCodeDecodes_data();
    void everyCodeDecodes();
    void pasteAndDropTakeOnlyPlainText_data();
    void pasteAndDropTakeOnlyPlainText();
    void leftOutCharactersAreNamedInTheTooltip_data();
    void leftOutCharactersAreNamedInTheTooltip();
    void boundedByWhatThePreviewHolds();
    void theHistoryStaysBounded();
    void undoInTheFieldAndElsewhere();
    void typedCodeLeadsUntilThePreviewChanges();
    void outOfDateOnlyOnceThePreviewChanges_data();
    void outOfDateOnlyOnceThePreviewChanges();
    void isOneLineScrolledToTheCaret();

private:
    ui::CodeField *field() const { return m_form->RichEdit2; }
    QString fieldText() const { return fromBytes(text1252(m_form->RichEdit2)); }
    Chars preview() const { return allChars(m_form->RichEdit1); }
    static Chars decoded(const std::string &code) { return composition::decodeBannerCode(code); }
    void focusField()
    {
        field()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field());
    }
    // The preview holds a banner already, whose generated code is selected in the code field, so that what the
    // player types there replaces the banner; the focus is in the code field.
    void start()
    {
        QTest::keyClicks(m_form->RichEdit1, u"alt"_s);
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        focusField();
        field()->selectAll();
    }
    // As start(), with the code and so the banner deleted: a drop goes where it lands, not over a selection.
    void startEmpty()
    {
        start();
        QTest::keyClick(field(), Qt::Key_Delete);
        QCOMPARE(m_form->RichEdit1->length(), 0);
    }
};

void TestCodeField::isAnEditableLineWithAnIBeam()
{
    start();
    QVERIFY(!field()->isReadOnly());
    QCOMPARE(field()->viewport()->cursor().shape(), Qt::IBeamCursor);
    QTest::keyClicks(field(), u"~ra"_s);
    // Enter makes no second line, with or without Shift.
    QTest::keyClick(field(), Qt::Key_Return);
    QTest::keyClick(field(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(field(), u"b"_s);
    QCOMPARE(fieldText(), u"~rab"_s);
    QCOMPARE(field()->document()->blockCount(), 1);
    // Plain text: nothing typed takes a colour or style, whatever the code says.
    for (const composition::FormattedChar &c : allChars(field())) {
        QCOMPARE(c.color, composition::kBlack);
        QVERIFY(c.styles.empty());
    }
}

// The README's rule "A typed code shows at once".
void TestCodeField::typingShowsInThePreviewAtOnce()
{
    start();
    const QString typed = u"~r~rA~k"_s;
    for (qsizetype n = 1; n <= typed.size(); ++n) {
        QTest::keyClick(field(), typed.at(n - 1).toLatin1());
        // Each keystroke: the preview shows what the code so far decodes into, and no more.
        QCOMPARE(preview(), decoded(typed.left(n).toStdString()));
        QCOMPARE(m_form->InsertPos, m_form->RichEdit1->length());
    }
    QCOMPARE(preview(), (Chars{fc('A', composition::kRed)}));
    QCOMPARE(m_form->RichEdit1->selectionStart(), 1);
    // The code stays as typed, with the caret where the player left it.
    QCOMPARE(fieldText(), typed);
    QCOMPARE(field()->selectionStart(), int(typed.size()));
    QCOMPARE(QApplication::focusWidget(), field());

    // Changing a code in the middle changes the preview there.
    field()->setCaret(4);
    QTest::keyClick(field(), Qt::Key_Backspace);
    QTest::keyClicks(field(), u"b"_s);
    QCOMPARE(fieldText(), u"~r~bA~k"_s);
    QCOMPARE(preview(), (Chars{fc('A', composition::kBlue)}));
}

// The README's rule "What moves the target": the preview is made anew from the code, so whatever the buttons acted
// on before is gone, and an edit anywhere in the code leaves them on the preview's last character.
void TestCodeField::editMovesTheTargetToTheEnd()
{
    start();
    QTest::keyClicks(field(), u"~kxyz"_s);
    // An edit between x and y, with the target elsewhere before it.
    m_form->InsertPos = 1;
    QTest::keyClick(field(), Qt::Key_Left);
    QTest::keyClick(field(), Qt::Key_Left);
    QTest::keyClicks(field(), u"Q"_s);
    QCOMPARE(fieldText(), u"~kxQyz"_s);
    QCOMPARE(m_form->InsertPos, 4);
    QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
    QCOMPARE(preview(), (Chars{fc('x', composition::kBlack), fc('Q', composition::kBlack), fc('y', composition::kBlack),
                               fc('z', composition::kRed)}));
}

void TestCodeField::generatingWritesTheCanonicalCode()
{
    start();
    QTest::keyClicks(field(), u"~r~rA~k"_s);
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QCOMPARE(fieldText(), u"~rA"_s);
    QCOMPARE(preview(), (Chars{fc('A', composition::kRed)}));
    // A generated code is no edit of the player's: the preview stays as it was, ~k and all.
    QTest::keyClicks(m_form->RichEdit1, u"b"_s);
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QCOMPARE(fieldText(), u"~rAb"_s);
}

void TestCodeField::copyTakesTheFieldsText_data()
{
    QTest::addColumn<bool>("generate");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed") << false << u"~r~rA~k"_s;
    QTest::newRow("generated") << true << u"~rA"_s;
}

void TestCodeField::copyTakesTheFieldsText()
{
    start();
    QFETCH(bool, generate);
    QFETCH(QString, expected);
    QTest::keyClicks(field(), u"~r~rA~k"_s);
    if (generate)
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // Rich text and plain text, as every copy: the rich forms hold the same code in black.
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied->hasFormat(u"text/rtf"_s) && copied->hasHtml());
    QMimeData rtfAlone;
    rtfAlone.setData(u"text/rtf"_s, copied->data(u"text/rtf"_s));
    Chars black;
    for (const QChar c : expected)
        black.push_back(fc(char(c.unicode()), composition::kBlack));
    QCOMPARE(ui::readPasted(rtfAlone, composition::kMaxPreviewChars).chars, black);
    QCOMPARE(m_form->Label2->text(), u"kopiert"_s);
}

void TestCodeField::everyCodeDecodes_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("held");
    QTest::newRow("a trailing tilde") << u"~ra~"_s << u"~ra~"_s;
    QTest::newRow("two tildes") << u"~~"_s << u"~~"_s;
    QTest::newRow("tilde tilde code") << u"~~ra"_s << u"~~ra"_s;
    QTest::newRow("unknown letters") << u"~x~R~?a"_s << u"~x~R~?a"_s;
    QTest::newRow("a lone CR") << u"~ra\rb"_s << u"~ra\r\nb"_s;
    QTest::newRow("CR LF") << u"a\r\nb"_s << u"a\r\nb"_s;
    QTest::newRow("NUL and C1") << u"a\u0000b\u0085\u009Fc"_s << u"abc"_s;
    QTest::newRow("only codes") << u"~r~B~U~I~k"_s << u"~r~B~U~I~k"_s;
}

// Whatever is pasted gives a preview at once, the decoding of what the field holds.
void TestCodeField::everyCodeDecodes()
{
    start();
    QFETCH(QString, pasted);
    QFETCH(QString, held);
    paste(field(), plainMime(pasted));
    QCOMPARE(fieldText(), held);
    QCOMPARE(preview(), decoded(held.toStdString()));
}

void TestCodeField::pasteAndDropTakeOnlyPlainText_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("paste") << false;
    QTest::newRow("drop") << true;
}

// The README's rule "Plain code only".
void TestCodeField::pasteAndDropTakeOnlyPlainText()
{
    startEmpty();
    QFETCH(bool, dropped);
    const auto bring = [&](QMimeData *mime) { dropped ? drop(field(), mime) : paste(field(), mime); };
    bring(richAndPlain(u"~gX"_s));
    QCOMPARE(fieldText(), u"~gX"_s);
    for (const composition::FormattedChar &c : allChars(field())) {
        QCOMPARE(c.color, composition::kBlack);
        QVERIFY(c.styles.empty());
    }
    QCOMPARE(preview(), (Chars{fc('X', composition::kGreen)}));
    QCOMPARE(m_form->InsertPos, 1);

    // Rich text without plain text brings nothing.
    auto *richOnly = new QMimeData;
    richOnly->setHtml(u"<b>~bY</b>"_s);
    bring(richOnly);
    QCOMPARE(fieldText(), u"~gX"_s);
    QCOMPARE(preview(), (Chars{fc('X', composition::kGreen)}));
}

void TestCodeField::leftOutCharactersAreNamedInTheTooltip_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("typed") << u"type"_s;
    QTest::newRow("pasted") << u"paste"_s;
    QTest::newRow("dropped") << u"drop"_s;
}

void TestCodeField::leftOutCharactersAreNamedInTheTooltip()
{
    startEmpty();
    QFETCH(QString, how);
    // ł and the emoji are not in Windows-1252, € is; typed, the last keystroke is the one whose note shows.
    const QString outside = u"~b\u20AC?\u0142\U0001F600"_s;
    if (how == u"type")
        for (const char32_t c : outside.toUcs4())
            QTest::sendKeyEvent(QTest::Click, field(), Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    else if (how == u"paste")
        paste(field(), plainMime(outside));
    else
        drop(field(), plainMime(outside));
    QCOMPARE(fieldText(), u"~b\u20AC?"_s);
    QCOMPARE(preview(), (Chars{fc('\x80', composition::kBlue), fc('?', composition::kBlue)}));
    QVERIFY2(field()->toolTip().contains(u"Windows-1252"_s), qPrintable(field()->toolTip()));
    // The note goes with the next change.
    QTest::keyClick(field(), Qt::Key_Backspace);
    QVERIFY2(!field()->toolTip().contains(u"Windows-1252"_s), qPrintable(field()->toolTip()));
}

void TestCodeField::boundedByWhatThePreviewHolds()
{
    start();
    // A code that decodes into a full preview, with a code before every tenth character.
    std::string code;
    while (composition::decodedLength(code) < composition::kMaxPreviewChars)
        code += composition::decodedLength(code) % 10 == 0 ? "~rx" : "y";
    QCOMPARE(composition::decodedLength(code), composition::kMaxPreviewChars);
    paste(field(), plainMime(QString::fromStdString(code) + u"zzz"_s));
    QCOMPARE(fieldText(), QString::fromStdString(code));
    QCOMPARE(m_form->RichEdit1->length(), int(composition::kMaxPreviewChars));
    QVERIFY2(field()->toolTip().contains(u"10.000"_s), qPrintable(field()->toolTip()));

    // Typing at the end adds nothing more; a code that decodes into nothing still fits.
    field()->setCaret(field()->length());
    QTest::keyClicks(field(), u"q"_s);
    QCOMPARE(field()->length(), int(code.size()));
    paste(field(), plainMime(u"~b"_s));
    QVERIFY(fieldText().endsWith(u"~b"_s));
    QCOMPARE(m_form->RichEdit1->length(), int(composition::kMaxPreviewChars));

    // A megabyte of codes that decode into nothing: the field stops at its own bound, the preview is empty.
    field()->selectAll();
    paste(field(), plainMime(u"~r~b"_s.repeated(256 * 1024)));
    QCOMPARE(field()->length(), int(composition::kMaxCodeChars));
    QCOMPARE(m_form->RichEdit1->length(), 0);
    QVERIFY2(field()->toolTip().contains(u"nicht übernommen"_s), qPrintable(field()->toolTip()));
}

// The README's rule "Undo in the code field".
void TestCodeField::undoInTheFieldAndElsewhere()
{
    start();
    field()->setCaret(field()->length()); // after ~kalt, which generating made and which is no step of its own
    QTest::keyClicks(field(), u"~rX"_s);
    const Chars typed = decoded("~kalt~rX");
    QCOMPARE(preview(), typed);

    // Ctrl+Z and Ctrl+Y act on the banner wherever the focus is, and the code field shows the code of that step:
    // the keys typed there are one step.
    QWidget *const places[] = {field(), m_form->RichEdit1, m_form->BitBtn4};
    for (QWidget *place : places) {
        place->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), place);
        QTest::keyClick(place, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fieldText(), u"~kalt"_s);
        QCOMPARE(preview(), decoded("~kalt"));
        QVERIFY(field()->extraSelections().isEmpty());
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Y, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                             {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}}) {
            QTest::keyClick(place, key, modifiers);
            QCOMPARE(fieldText(), u"~kalt~rX"_s);
            QCOMPARE(preview(), typed);
            QTest::keyClick(place, Qt::Key_Z, Qt::ControlModifier);
        }
        QTest::keyClick(place, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(preview(), typed);
    }
    // Further back is the preview's own typing, before the code was generated: the code field is empty again.
    QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(preview(), Chars{});
    QCOMPARE(fieldText(), QString());
    QTest::keyClick(field(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(preview(), decoded("~kalt"));
    QCOMPARE(fieldText(), u"~kalt"_s);
}

void TestCodeField::typedCodeLeadsUntilThePreviewChanges()
{
    start();
    const auto grey = [this] { return !field()->extraSelections().isEmpty(); };
    QTest::keyClicks(field(), u"~rA"_s);
    QVERIFY(!grey());
    // A change of the preview's own is the player's: from then on the code can be out of date again.
    QTest::mouseClick(m_form->BitBtn4, Qt::LeftButton);
    QCOMPARE(preview(), (Chars{fc('A', composition::kBlue)}));
    QVERIFY(grey());
    QCOMPARE(fieldText(), u"~rA"_s);
    // Typing in the code again leads again: the coded part is what the code says.
    focusField();
    field()->setCaret(field()->length());
    QTest::keyClicks(field(), u"B"_s);
    QVERIFY(!grey());
    QCOMPARE(preview(), decoded("~rAB"));
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QCOMPARE(fieldText(), u"~rAB"_s);
    QVERIFY(!grey());
}

void TestCodeField::outOfDateOnlyOnceThePreviewChanges_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("outOfDate");
    QTest::addColumn<bool>("leftOutNote");
    QTest::newRow("a typed code") << u"code ~rA"_s << false << false;
    QTest::newRow("a typed code, then a pick") << u"code ~rA, pick"_s << true << false;
    QTest::newRow("a typed code, then typing in the preview") << u"code ~rA, type b"_s << true << false;
    QTest::newRow("a typed code, then a colour") << u"code ~rA, BLAU"_s << true << false;
    QTest::newRow("a change in the preview taken back") << u"code ~rA, BLAU, undo"_s << false << false;
    QTest::newRow("a character typed in the preview and deleted") << u"code ~rA, type b, backspace"_s << false << false;
    QTest::newRow("typing in the code after a change in the preview")
        << u"code ~rA, type b, code B"_s << false << false;
    QTest::newRow("typing past the 60th after a typed code") << u"code 62, type b"_s << false << false;
    QTest::newRow("typing in an out-of-date generated code") << u"generate, type b, code B"_s << false << false;
    QTest::newRow("left-out characters, then a pick") << u"paste ~r\u0142A, pick"_s << true << true;
}

// The preview follows a typed code, so that code is up to date until the player changes the preview otherwise; from
// then on it is out of date as a generated one is, and the next generation makes it current again.
// The README's rule "A typed code is up to date".
void TestCodeField::outOfDateOnlyOnceThePreviewChanges()
{
    QFETCH(QString, steps);
    QFETCH(bool, outOfDate);
    QFETCH(bool, leftOutNote);
    start();
    const QString outOfDateNote = u"„Generiere Bannercode“ erzeugt ihn neu"_s;
    for (const QString &step : steps.split(u", "_s)) {
        if (step.startsWith(u"code "_s)) {
            focusField();
            field()->setCaret(field()->length());
            QTest::keyClicks(field(), step == u"code 62"_s ? u"~r"_s + QString(62, u'x') : step.mid(5));
        } else if (step.startsWith(u"paste "_s)) {
            field()->selectAll();
            paste(field(), plainMime(step.mid(6)));
        } else if (step == u"pick"_s) {
            const int a = palettePosition(m_form->RichEdit3, 'A');
            QTest::mouseClick(m_form->RichEdit3->viewport(), Qt::LeftButton, {}, pointIn(m_form->RichEdit3, a, 0.5));
        } else if (step == u"type b"_s) {
            m_form->RichEdit1->setCaret(m_form->RichEdit1->length());
            QTest::keyClicks(m_form->RichEdit1, u"b"_s);
        } else if (step == u"BLAU"_s) {
            QTest::mouseClick(m_form->BitBtn4, Qt::LeftButton);
        } else if (step == u"undo"_s) {
            QTest::keyClick(m_form->RichEdit1, Qt::Key_Z, Qt::ControlModifier);
        } else if (step == u"backspace"_s) {
            QTest::keyClick(m_form->RichEdit1, Qt::Key_Backspace);
        } else if (step == u"generate"_s) {
            QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        } else {
            QFAIL(qPrintable(step));
        }
    }
    const QString code = fieldText();
    const QList<QTextEdit::ExtraSelection> marks = field()->extraSelections();
    QCOMPARE(!marks.isEmpty(), outOfDate);
    if (outOfDate)
        QCOMPARE(marks.front().format.foreground().color(), QColor(56, 56, 56));
    // One tooltip holds both notes: neither the out-of-date mark nor the note on left-out input drops the other.
    const QString tip = field()->toolTip();
    QVERIFY2(tip.contains(outOfDateNote) == outOfDate, qPrintable(tip));
    QVERIFY2(tip.contains(u"Windows-1252"_s) == leftOutNote, qPrintable(tip));
    QVERIFY2(tip.startsWith(u"Der Bannercode."_s), qPrintable(tip));
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(m_form->Label2->text(), outOfDate ? u"kopiert (veraltet)"_s : u"kopiert"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), code);

    // The next generation makes it current again.
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QVERIFY(field()->extraSelections().isEmpty());
    QVERIFY2(!field()->toolTip().contains(outOfDateNote), qPrintable(field()->toolTip()));
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(m_form->Label2->text(), u"kopiert"_s);
}

// The game's chat line is one line: a code wider than the field stays one line, scrolled to the caret, and Home and
// End go to the whole code's ends, even across a line break that a paste brought.
// The README's rule "One line of code".
void TestCodeField::isOneLineScrolledToTheCaret()
{
    start();
    const auto caretShown = [this] { return field()->viewport()->rect().contains(field()->cursorRect().center()); };
    const auto caretAt = [this](int start, int length) {
        return field()->selectionStart() == start && field()->selectionLength() == length;
    };
    QString code;
    for (int i = 0; i < 40; ++i)
        code += u"~rHallo ~bWelt "_s;
    paste(field(), plainMime(code));
    QCOMPARE(field()->document()->blockCount(), 1);
    QCOMPARE(field()->document()->firstBlock().layout()->lineCount(), 1);
    const int end = field()->length();
    QCOMPARE(end, int(code.size()));
    QVERIFY(caretAt(end, 0));
    QVERIFY(caretShown());
    QTest::keyClick(field(), Qt::Key_Home);
    QVERIFY(caretAt(0, 0));
    QVERIFY(caretShown());
    QTest::keyClick(field(), Qt::Key_End);
    QVERIFY(caretAt(end, 0));
    QVERIFY(caretShown());
    QTest::keyClick(field(), Qt::Key_Home, Qt::ShiftModifier);
    QVERIFY(caretAt(0, end));
    QVERIFY(caretShown());
    // Typing in the middle of the line keeps the caret in sight as well.
    field()->setCaret(end / 2);
    QTest::keyClicks(field(), u"x"_s);
    QVERIFY(caretShown());

    paste(field(), plainMime(u"~rHallo\r\n~bWelt"_s));
    QCOMPARE(fieldText(), code.left(end / 2) + u"x~rHallo\r\n~bWelt"_s + code.mid(end / 2));
    QTest::keyClick(field(), Qt::Key_End);
    QVERIFY(caretAt(field()->length(), 0));
    QTest::keyClick(field(), Qt::Key_Home);
    QVERIFY(caretAt(0, 0));
    QVERIFY(caretShown());
}

// A long code whose every key changes the whole banner: the banner's history stays within its bound and still
// goes all the way back.
// The README's rule "A bounded history".
void TestCodeField::theHistoryStaysBounded()
{
    // A code of 19,000 characters, which decodes into 9,500 in 4,750 runs, a tilde put at its start, then B and
    // Backspace in turn: each key changes the style of every character after it.
    std::string pasted;
    for (int i = 0; i < 4750; ++i)
        pasted += i % 2 ? "~bxy" : "~rxy";
    focusField();
    paste(field(), plainMime(QString::fromStdString(pasted)));
    QCOMPARE(m_form->RichEdit1->length(), 9500);
    field()->setCaret(0);
    paste(field(), plainMime(u"~"_s));
    for (int i = 0; i < 150; ++i) {
        QTest::keyClicks(field(), u"B"_s);
        QTest::keyClick(field(), Qt::Key_Backspace);
    }
    const composition::BannerHistory &history = m_form->codeSync()->history();
    QVERIFY2(history.bytes() <= composition::kMaxHistoryBytes, qPrintable(QString::number(history.bytes())));
    QCOMPARE(history.steps(), std::size_t(302));
    // The whole way back still goes.
    for (int i = 0; i < 302; ++i)
        QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_form->RichEdit1->length(), 0);
    QCOMPARE(fieldText(), QString());
}

QTEST_MAIN(TestCodeField)
#include "CodeFieldTest.moc"
