/*
 * Tests decoding a banner code from the clipboard into the preview, triggered by Ctrl+Shift+V or
 * the context menu entry. decodeFromClipboard sets the clipboard text and sends the key to
 * RichEdit1, so each test prepares the preview's content and selection first. The data rows give
 * the starting text, the selection, the code, the expected characters and the caret position
 * afterwards. Other tests check that generating with Button1Click gives back the same code, that
 * decoding stops at the 10,000-character preview limit, and that a huge clipboard is read only in
 * part. One more checks that a plain Ctrl+V leaves a code as literal text.
 */
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testsupport;
using composition::FormattedChar;
using composition::TColor;
using composition::TFontStyles;

// "Bannercode einfügen": a banner code from the clipboard back into characters with their colours and styles.
class TestDecode : public FormTestBase
{
    Q_OBJECT

private slots:
    void decodeBannerCode_data();
    void decodeBannerCode();
    void decodedCodeComesBackUnchanged_data();
    void decodedCodeComesBackUnchanged();
    void decodeStopsAtPreviewLimit();
    void decodeReadsNoFurtherThanACodeCanReach();
    void ordinaryPasteOfACodeIsLiteral();
    void decodeFromContextMenu();

private:
    void decodeFromClipboard(const QString &code);
};

void TestDecode::decodeFromClipboard(const QString &code)
{
    QGuiApplication::clipboard()->setText(code);
    // Ctrl+Shift+V decodes; plain Ctrl+V inserts the code as text, as
    // ordinaryPasteOfACodeIsLiteral shows.
    QTest::keyClick(m_form->RichEdit1, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
}

void TestDecode::decodeBannerCode_data()
{
    QTest::addColumn<Chars>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("code");
    QTest::addColumn<Chars>("expected");
    // insertPos is the expected caret, one past the last decoded character: three characters
    // decoded into an empty preview leave it at 3.
    QTest::addColumn<int>("insertPos");

    const Chars none;
    const Chars xyz = runs({{u"xyz"_s, black}});
    // ~r makes A red and ~k switches back to black; the first ~B makes B bold, and the second ~B
    // turns bold off again for c.
    QTest::newRow("empty preview") << none << 0 << 0 << u"~rA~k~BB~Bc"_s
                                   << runs({{u"A"_s, red}, {u"B"_s, black, B}, {u"c"_s, black}}) << 3;
    QTest::newRow("replaces the selection")
        << xyz << 1 << 1 << u"~bQ"_s << runs({{u"x"_s, black}, {u"Q"_s, blue}, {u"z"_s, black}}) << 2;
    QTest::newRow("replaces everything") << xyz << 0 << 3 << u"~g~Ii"_s << runs({{u"i"_s, green, I}}) << 1;
    QTest::newRow("at the caret") << xyz << 2 << 0 << u"~r~UAB"_s << runs({{u"xy"_s, black}, {u"AB"_s, red, U}, {u"z"_s, black}})
                                  << 4;
    // The CR LF in the code becomes one line break: "a", the line break and "b" are three
    // characters, so the caret ends at 3.
    QTest::newRow("line break") << none << 0 << 0 << u"~ka\r\n~rb"_s << runs({{u"a\n"_s, black}, {u"b"_s, red}}) << 3;
    QTest::newRow("Windows-1252 letters") << none << 0 << 0 << u"~gÄ€~kß"_s << runs({{u"Ä€"_s, green}, {u"ß"_s, black}}) << 3;
    // Each character with no Windows-1252 byte arrives as "?" and keeps the current colour.
    QTest::newRow("outside Windows-1252") << none << 0 << 0 << u"~rł→"_s << runs({{u"??"_s, red}}) << 2;
    // The code, not the character before the caret, decides the format.
    QTest::newRow("text before any code is black") << runs({{u"R"_s, red, B}}) << 1 << 0 << u"ab~Bc"_s
                                                   << runs({{u"R"_s, red, B}, {u"ab"_s, black}, {u"c"_s, black, B}}) << 4;
    // "~x" is no code and stays as text; in "~~r" the first tilde is literal and the second starts
    // the code, so "~x~" stays black and "!" turns red.
    QTest::newRow("tilde without a code") << none << 0 << 0 << u"~x~~r!"_s << runs({{u"~x~"_s, black}, {u"!"_s, red}}) << 4;
    // As in a paste, control characters other than the tab carry nothing the game could show.
    QTest::newRow("C0 control characters") << none << 0 << 0 << u"~ka\u0001\u001b\tb"_s << runs({{u"a\tb"_s, black}}) << 3;
    // DEL stays as a character, while the C1 controls U+0085 and U+0081 are dropped, so four
    // characters remain.
    QTest::newRow("DEL and C1 controls") << none << 0 << 0 << u"~ka\u007fb\u0085\u0081c"_s << runs({{u"a\u007fbc"_s, black}})
                                         << 4;
    // An empty clipboard changes nothing and leaves the caret where it was, at 1.
    QTest::newRow("empty clipboard") << xyz << 1 << 0 << QString() << xyz << 1;
}

void TestDecode::decodeBannerCode()
{
    QFETCH(Chars, before);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, code);
    QFETCH(Chars, expected);
    QFETCH(int, insertPos);

    m_form->RichEdit1->insertFormatted(before);
    m_form->RichEdit1->setSelection(start, length);
    decodeFromClipboard(code);

    QCOMPARE(allChars(m_form->RichEdit1), expected);
    verifyPreviewFont(m_form->RichEdit1);
    QCOMPARE(m_form->RichEdit1->selectionStart(), insertPos);
    // After decoding, the selection collapses to a caret.
    QCOMPARE(m_form->RichEdit1->selectionLength(), 0);
    // The buttons act on the last character that came in, or on the one before the caret if none did: it turns
    // black, or red where it was black.
    Chars recoloured = expected;
    // Every row has insertPos of at least 1, so this index is never negative; in the
    // empty-clipboard row it points at "x".
    FormattedChar &target = recoloured[std::size_t(insertPos - 1)];
    const bool wasBlack = target.color == black;
    // The button is chosen from the character's colour, so the colour changes in either case.
    QTest::mouseClick(wasBlack ? m_form->BitBtn1 : m_form->BitBtn2, Qt::LeftButton);
    target.color = wasBlack ? red : black;
    QCOMPARE(allChars(m_form->RichEdit1), recoloured);
}

void TestDecode::decodedCodeComesBackUnchanged_data()
{
    // The test compares the text exactly, so each code must already be in the form the generator
    // writes.
    QTest::addColumn<QString>("code");
    QTest::newRow("brief example") << u"~rA~k~BB~Bc"_s;
    QTest::newRow("umlauts") << u"~g~IH~b~U~Ia~k~Ullo ÄÖÜß€"_s;
    QTest::newRow("heading") << u"~b~BA~k~Bb"_s;
    QTest::newRow("line break") << u"~kone  two\r\n~rcell"_s;
    QTest::newRow("style left open") << u"~r~B~U~Iall"_s;
}

void TestDecode::decodedCodeComesBackUnchanged()
{
    QFETCH(QString, code);
    decodeFromClipboard(code);
    // Generates the code from the decoded preview into RichEdit2.
    m_form->Button1Click();
    QCOMPARE(fromBytes(text1252(m_form->RichEdit2)), code);
}

void TestDecode::decodeStopsAtPreviewLimit()
{
    // With 9998 characters and the caret at the end, only two of the three letters fit: A and B
    // arrive, C does not.
    m_form->RichEdit1->setText1252(std::string(9998, 'a'));
    m_form->RichEdit1->setCaret(9998);
    decodeFromClipboard(u"~rABC"_s);

    QCOMPARE(m_form->RichEdit1->length(), 10000);
    // This reads the last "a" and the two letters that arrived.
    QCOMPARE(m_form->RichEdit1->formattedChars(9997, 3), runs({{u"a"_s, black}, {u"AB"_s, red}}));
    QVERIFY(m_form->Label1->toolTip().contains(u"nicht übernommen"_s));
    // The buttons act on the last character that came in.
    QTest::mouseClick(m_form->BitBtn4, Qt::LeftButton);
    // Only B, the last character that arrived, turns blue; A stays red.
    QCOMPARE(m_form->RichEdit1->formattedChars(9997, 3), runs({{u"a"_s, black}, {u"A"_s, red}, {u"B"_s, blue}}));
}

// A clipboard far longer than any banner's code is read only as far as a code that fills the preview could reach,
// so a huge one cannot stall the window; what lies beyond that never arrives.
void TestDecode::decodeReadsNoFurtherThanACodeCanReach()
{
    // The two million "~k" make four million characters that decode to no characters at all, so
    // the Z behind them lies past what is read.
    decodeFromClipboard(u"~rA"_s + u"~k"_s.repeated(2'000'000) + u"~bZ"_s);
    const Chars decoded = allChars(m_form->RichEdit1);
    QVERIFY2(!decoded.empty() && decoded.front() == runs({{u"A"_s, red}}).front(), qPrintable(describe(decoded)));
    QVERIFY2(!textOf(decoded).contains(u'Z'), qPrintable(describe(decoded)));
}

void TestDecode::ordinaryPasteOfACodeIsLiteral()
{
    QGuiApplication::clipboard()->setText(u"~rA~k~BB~Bc"_s);
    QTest::keyClick(m_form->RichEdit1, Qt::Key_V, Qt::ControlModifier);
    // All tildes stay as text and the whole code arrives black.
    QCOMPARE(allChars(m_form->RichEdit1), runs({{u"~rA~k~BB~Bc"_s, black}}));
}

void TestDecode::decodeFromContextMenu()
{
    QGuiApplication::clipboard()->setText(u"~bZ"_s);
    QStringList offered;
    // The helper picks the named entry and records every entry the menu offered in offered.
    useContextMenu(m_form->RichEdit1, u"Bannercode einfügen"_s, &offered);

    QVERIFY2(offered.contains(u"Bannercode einfügen"_s), qPrintable(offered.join(u" | "_s)));
    QCOMPARE(allChars(m_form->RichEdit1), runs({{u"Z"_s, blue}}));
}

QTEST_MAIN(TestDecode)
#include "DecodeTest.moc"
