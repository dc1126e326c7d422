#include "composition/BannerColour.h"
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CodeField.h"
#include "ui/RichTextField.h"
#include "ui/Unit2.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace testsupport;
using composition::FormattedChar;
using composition::TColor;
using composition::TFontStyles;

namespace {

struct FixtureKey
{
    QString file;
    Chars chars;
    QString code;
};

// The answer key of the files LibreOffice and AbiWord wrote. In the preview a character without a colour of its
// own is explicit black, and a line break reads as the text before it.
std::vector<FixtureKey> fixtureKeys()
{
    const Chars a = runs({{u"A"_s, red}, {u"BC"_s, black}});
    const Chars b = runs({{u"ab"_s, black, B}, {u"c"_s, black}});
    const Chars e = runs({{u"H"_s, green, I}, {u"a"_s, blue, U}, {u"llo ÄÖÜß€"_s, black}});
    const Chars g = runs({{u"one  two\n"_s, black}, {u"cell"_s, red}});
    // AbiWord's import lost the second space and every colour of this case.
    const Chars gAbiword = runs({{u"one two\ncell"_s, black}});
    const Chars h = runs({{u"Z??Z"_s, black}});
    const Chars l = runs({{u"A"_s, blue, B}, {u"b"_s, black}});
    // Written by AbiWord from <font color> runs of a web page's red #ff0000 and green #008000, grey #808080, orange
    // #ffa500, navy #000080 and the game's own red #800000: each pastes as the banner colour it looks like.
    const Chars c =
        runs({{u"R"_s, red}, {u"G"_s, green}, {u"y"_s, black}, {u"o"_s, red}, {u"n"_s, blue}, {u"r"_s, red}});
    const QString cCode = u"~rR~gG~ky~ro~bn~rr"_s;
    // Qt keeps the line break AbiWord writes before </p> as a space, without a colour of its own.
    const Chars cHtml = runs({{u"R"_s, red},
                              {u"G"_s, green},
                              {u"y"_s, black},
                              {u"o"_s, red},
                              {u"n"_s, blue},
                              {u"r"_s, red},
                              {u" "_s, black}});
    const QString aCode = u"~rA~kBC"_s, bCode = u"~k~Bab~Bc"_s, eCode = u"~g~IH~b~U~Ia~k~Ullo ÄÖÜß€"_s,
                  gCode = u"~kone  two\r\n~rcell"_s, hCode = u"~kZ??Z"_s, lCode = u"~b~BA~k~Bb"_s;
    return {
        {u"a-red-then-black.lo.rtf"_s, a, aCode},
        {u"a-red-then-black.lo.html"_s, a, aCode},
        {u"a-red-then-black.abiword.rtf"_s, a, aCode},
        {u"b-bold-then-regular.lo.rtf"_s, b, bCode},
        {u"c-lookalike-colours.abiword.rtf"_s, c, cCode},
        {u"c-lookalike-colours.abiword.html"_s, cHtml, cCode + u"~k "_s},
        {u"b-bold-then-regular.lo.html"_s, b, bCode},
        {u"e-hallo-umlauts.lo.rtf"_s, e, eCode},
        {u"e-hallo-umlauts.lo.html"_s, e, eCode},
        {u"e-hallo-umlauts.abiword.rtf"_s, e, eCode},
        {u"g-image-and-table.lo.rtf"_s, g, gCode},
        {u"g-image-and-table.lo.html"_s, g, gCode},
        {u"g-image-and-table.abiword.rtf"_s, gAbiword, u"~kone two\r\ncell"_s},
        {u"h-outside-cp1252.lo.rtf"_s, h, hCode},
        {u"h-outside-cp1252.lo.html"_s, h, hCode},
        {u"h-outside-cp1252.abiword.rtf"_s, h, hCode},
        {u"l-heading-bold-off.lo.rtf"_s, l, lCode},
        {u"l-heading-bold-off.lo.html"_s, l, lCode},
        {u"l-heading-bold-off.abiword.rtf"_s, l, lCode},
    };
}

} // namespace

// What a paste or a drop reads from each form content is offered in: the files word processors write, the richest
// form first, every way in, colours, tables and drops.
class TestPasteForms : public FormTestBase
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void everyFixtureHasAKey();

    void richestFormWins_data();
    void richestFormWins();
    void everyWayInTakesEveryForm_data();
    void everyWayInTakesEveryForm();
    void pastedColoursBecomeBannerColours_data();
    void pastedColoursBecomeBannerColours();
    void dropIntoPreview();
    void dropSetsInsertPosAfterDroppedText_data();
    void dropSetsInsertPosAfterDroppedText();
    void tablesPasteNoStrayLineBreak_data();
    void tablesPasteNoStrayLineBreak();
    void strikeOutAndLinks_data();
    void strikeOutAndLinks();
    void everyFormAsOtherProgramsOfferIt_data();
    void everyFormAsOtherProgramsOfferIt();
    void decomposedLettersCompose_data();
    void decomposedLettersCompose();
    void formatCharactersAreLeftOut_data();
    void formatCharactersAreLeftOut();
};

void TestPasteForms::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Chars>("expected");
    QTest::addColumn<QString>("code");
    for (const FixtureKey &key : fixtureKeys())
        QTest::newRow(qPrintable(key.file)) << key.file << key.chars << key.code;
}

void TestPasteForms::fixtures()
{
    QFETCH(QString, file);
    QFETCH(Chars, expected);
    QFETCH(QString, code);

    const QByteArray bytes = readFixture(file);
    paste(m_form->RichEdit1, file.endsWith(u".html"_s) ? htmlMime(QString::fromUtf8(bytes)) : rtfMime(bytes));

    QCOMPARE(allChars(m_form->RichEdit1), expected);
    verifyPreviewFont(m_form->RichEdit1);
    QCOMPARE(m_form->RichEdit1->selectionStart(), int(expected.size()));

    m_form->Button1Click();
    QCOMPARE(fromBytes(text1252(m_form->RichEdit2)), code);
}

void TestPasteForms::everyFixtureHasAKey()
{
    QStringList keyed;
    for (const FixtureKey &key : fixtureKeys())
        keyed << key.file;
    keyed.sort();
    QStringList files = QDir(QStringLiteral(SKRIVOLANT_FIXTURES)).entryList({u"*.rtf"_s, u"*.html"_s}, QDir::Files);
    files.sort();
    QCOMPARE(files, keyed);
}

void TestPasteForms::richestFormWins_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("richtext");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<Chars>("before");
    QTest::addColumn<Chars>("expected");

    const QByteArray rtf = R"({\rtf1{\colortbl;\red128\green0\blue0;}\cf1 R})";
    const QByteArray notRtf = "R, but no RTF";
    const QString html = u"<b>H</b>"_s;
    const QString plain = u"P"_s;
    const Chars none;
    const Chars fromRtf = runs({{u"R"_s, red}});
    const Chars fromHtml = runs({{u"H"_s, black, B}});
    const Chars fromPlain = runs({{u"P"_s, black}});
    const Chars redBold = runs({{u"X"_s, red, B}});

    QTest::newRow("RTF, HTML and plain") << rtf << QByteArray() << html << plain << none << fromRtf;
    QTest::newRow("HTML and plain") << QByteArray() << QByteArray() << html << plain << none << fromHtml;
    QTest::newRow("text/richtext holding RTF") << QByteArray() << rtf << html << plain << none << fromRtf;
    QTest::newRow("text/rtf without RTF, HTML") << notRtf << QByteArray() << html << plain << none << fromHtml;
    QTest::newRow("text/rtf without RTF, plain") << notRtf << QByteArray() << QString() << plain << none << fromPlain;
    QTest::newRow("text/richtext without RTF") << QByteArray() << notRtf << QString() << plain << none << fromPlain;
    QTest::newRow("plain only") << QByteArray() << QByteArray() << QString() << plain << none << fromPlain;
    QTest::newRow("plain outside Windows-1252")
        << QByteArray() << QByteArray() << QString() << u"ł→"_s << none << runs({{u"??"_s, black}});
    QTest::newRow("plain CR LF") << QByteArray() << QByteArray() << QString() << u"a\r\nb"_s << none
                                 << runs({{u"a\nb"_s, black}});
    // Pasted text never takes on the format of the character before the caret.
    QTest::newRow("plain after red bold")
        << QByteArray() << QByteArray() << QString() << plain << redBold << runs({{u"X"_s, red, B}, {u"P"_s, black}});
    QTest::newRow("automatic RTF after red bold") << QByteArray(R"({\rtf1 a})") << QByteArray() << QString()
                                                  << QString() << redBold << runs({{u"X"_s, red, B}, {u"a"_s, black}});
    QTest::newRow("uncoloured HTML after red bold") << QByteArray() << QByteArray() << u"<i>a</i>"_s << QString()
                                                    << redBold << runs({{u"X"_s, red, B}, {u"a"_s, black, I}});
    // Windows' "HTML Format" as Qt hands it on: the whole document, the copied fragment padded with line breaks.
    QTest::newRow("HTML Format with padded fragment")
        << QByteArray() << QByteArray()
        << u"<html><body>\r\n<!--StartFragment--><html><body><b>ab</b>c</body></html>\n<!--EndFragment-->\r\n"
           "</body></html>"_s
        << QString() << none << runs({{u"ab"_s, black, B}, {u"c"_s, black}});
}

void TestPasteForms::richestFormWins()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, richtext);
    QFETCH(QString, html);
    QFETCH(QString, plain);
    QFETCH(Chars, before);
    QFETCH(Chars, expected);

    m_form->RichEdit1->insertFormatted(before);
    auto *mime = new QMimeData;
    if (!plain.isNull())
        mime->setText(plain);
    if (!html.isNull())
        mime->setHtml(html);
    if (!rtf.isNull())
        mime->setData(u"text/rtf"_s, rtf);
    if (!richtext.isNull())
        mime->setData(u"text/richtext"_s, richtext);
    paste(m_form->RichEdit1, mime);

    QCOMPARE(allChars(m_form->RichEdit1), expected);
    verifyPreviewFont(m_form->RichEdit1);
}

void TestPasteForms::everyWayInTakesEveryForm_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Chars>("expected");

    const QByteArray rtf = R"({\rtf1{\colortbl;\red128\green0\blue0;}\cf1 R})";
    const Chars fromRtf = runs({{u"R"_s, red}});
    for (const QString &format : {u"text/rtf"_s, u"application/rtf"_s, u"text/richtext"_s,
                                  u"application/x-qt-windows-mime;value=\"Rich Text Format\""_s})
        QTest::newRow(qPrintable(format)) << format << rtf << fromRtf;
    QTest::newRow("text/html") << u"text/html"_s << QByteArray("<b>H</b>") << runs({{u"H"_s, black, B}});
    QTest::newRow("text/plain") << u"text/plain"_s << QByteArray("P") << runs({{u"P"_s, black}});
}

// Ctrl+V, the context menu's "Einfügen" and a drop from another program take the same forms.
void TestPasteForms::everyWayInTakesEveryForm()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(Chars, expected);
    ui::RichTextField *preview = m_form->RichEdit1;
    const auto offered = [&] {
        auto *mime = new QMimeData;
        mime->setData(format, data);
        return mime;
    };

    QGuiApplication::clipboard()->setMimeData(offered());
    QVERIFY(preview->canPaste());
    const std::unique_ptr<QMenu> menu(preview->createStandardContextMenu());
    const QAction *paste = menu->findChild<QAction *>(u"edit-paste"_s);
    QVERIFY(paste);
    QVERIFY(paste->isEnabled());

    QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(allChars(preview), expected);

    preview->clear();
    drop(preview, offered());
    QCOMPARE(allChars(preview), expected);
}

void TestPasteForms::pastedColoursBecomeBannerColours_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QByteArray>("bytes"); // a fixture's name, RTF as is, HTML as UTF-8
    QTest::addColumn<Chars>("expected");
    QTest::addColumn<QString>("code");

    // The office files whose colours change; every other fixture uses the banner colours alone.
    for (const FixtureKey &key : fixtureKeys())
        if (key.file.startsWith(u"c-lookalike-colours"_s))
            QTest::newRow(qPrintable(key.file)) << u"fixture"_s << key.file.toUtf8() << key.chars << key.code;
    QTest::newRow("HTML: web colours, grey and white")
        << u"html"_s
        << QByteArray("<font color=\"#ff0000\">a</font><span style=\"color:rgb(0,128,0)\">b</span>"
                      "<font color=\"gray\">c</font><font color=\"#ffffff\">d</font><font color=\"#4169e1\">e</font>")
        << runs({{u"a"_s, red}, {u"b"_s, green}, {u"cd"_s, black}, {u"e"_s, blue}}) << u"~ra~gb~kcd~be"_s;
    QTest::newRow("RTF: a word processor's red, green, dark grey and blue")
        << u"rtf"_s
        << QByteArray(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green128\blue0;\red51\green51\blue51;)"
                      R"(\red0\green0\blue255;}\cf1 a\cf2 b\cf3 c\cf4 d})")
        << runs({{u"a"_s, red}, {u"b"_s, green}, {u"c"_s, black}, {u"d"_s, blue}}) << u"~ra~gb~kc~bd"_s;
    // What the game's chat and the program itself write pastes exactly as before.
    QTest::newRow("HTML: the banner colours and automatic")
        << u"html"_s
        << QByteArray("<font color=\"#800000\">r</font><font color=\"#006400\">g</font>"
                      "<font color=\"#0000ff\">b</font><font color=\"#000000\">k</font>x")
        << runs({{u"r"_s, red}, {u"g"_s, green}, {u"b"_s, blue}, {u"kx"_s, black}}) << u"~rr~gg~bb~kkx"_s;
    QTest::newRow("RTF: the banner colours and automatic")
        << u"rtf"_s
        << QByteArray(R"({\rtf1{\colortbl;\red128\green0\blue0;\red0\green100\blue0;\red0\green0\blue255;)"
                      R"(\red0\green0\blue0;}\cf1 r\cf2 g\cf3 b\cf4 k\cf0 x})")
        << runs({{u"r"_s, red}, {u"g"_s, green}, {u"b"_s, blue}, {u"kx"_s, black}}) << u"~rr~gg~bb~kkx"_s;
}

// The README's rule "Banner colours only".
void TestPasteForms::pastedColoursBecomeBannerColours()
{
    QFETCH(QString, form);
    QFETCH(QByteArray, bytes);
    QFETCH(Chars, expected);
    QFETCH(QString, code);

    QString html;
    QByteArray rtf;
    if (form == u"fixture"_s) {
        const QString file = QString::fromUtf8(bytes);
        if (file.endsWith(u".html"_s))
            html = QString::fromUtf8(readFixture(file));
        else
            rtf = readFixture(file);
    } else if (form == u"html"_s) {
        html = QString::fromUtf8(bytes);
    } else {
        rtf = bytes;
    }
    // By paste and by a drop from another program alike.
    for (const bool dropped : {false, true}) {
        m_form->RichEdit1->clear();
        QMimeData *mime = html.isNull() ? rtfMime(rtf) : htmlMime(html);
        if (dropped)
            drop(m_form->RichEdit1, mime);
        else
            paste(m_form->RichEdit1, mime);
        QCOMPARE(allChars(m_form->RichEdit1), expected);
        m_form->Button1Click();
        QCOMPARE(fromBytes(text1252(m_form->RichEdit2)), code);
    }
}

// Dropped content goes where the pointer lets go of it, by the rules of a paste.
void TestPasteForms::dropIntoPreview()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    preview->insertFormatted(runs({{u"xyz"_s, blue, I}}));
    const auto pointAt = [preview](int position) { return testsupport::caretPoint(preview, position); };
    drop(preview, htmlMime(u"<b style=\"color:#800000\">Q</b>"_s), pointAt(1));
    QCOMPARE(allChars(preview), runs({{u"x"_s, blue, I}, {u"Q"_s, red, B}, {u"yz"_s, blue, I}}));
    QCOMPARE(preview->selectionStart(), 2);
    QCOMPARE(preview->selectionLength(), 0);
    m_form->Button1Click();
    QCOMPARE(fromBytes(text1252(m_form->RichEdit2)), u"~b~Ix~r~B~IQ~b~B~Iyz"_s);

    // Plain text, at the end: black and regular, whatever it lands beside.
    drop(preview, plainMime(u"a\r\nb"_s), pointAt(4));
    QCOMPARE(allChars(preview), runs({{u"x"_s, blue, I}, {u"Q"_s, red, B}, {u"yz"_s, blue, I}, {u"a\nb"_s, black}}));

    // A drop into a full preview takes what fits and says so.
    preview->setText1252(std::string(9998, 'a'));
    drop(preview, plainMime(u"BCD"_s), pointAt(0));
    QCOMPARE(preview->length(), 10000);
    QCOMPARE(textOf(preview->formattedChars(0, 3)), u"BCa"_s);
    QVERIFY(m_form->Label1->toolTip().contains(u"nicht übernommen"_s));
}

void TestPasteForms::dropSetsInsertPosAfterDroppedText_data() { addFormRows(); }

// A drop inserts like a paste by mouse, so the colour buttons then act on the last dropped character.
void TestPasteForms::dropSetsInsertPosAfterDroppedText()
{
    QFETCH(QString, form);
    ui::RichTextField *preview = m_form->RichEdit1;
    QTest::keyClicks(preview, u"abcdefgh"_s);
    // A press at the start, as a drag from within the field begins with.
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {},
                      preview->cursorRect(QTextCursor(preview->document())).center());
    QCOMPARE(m_form->InsertPos, 0);
    preview->setCaret(8);

    QMimeData *mime = form == u"plain"_s  ? plainMime(u"XY"_s)
                      : form == u"html"_s ? htmlMime(u"<b>XY</b>"_s)
                                          : rtfMime("{\\rtf1 XY}");
    // Dropped right of the text's end.
    const QWidget *viewport = preview->viewport();
    drop(preview, mime, QPoint(viewport->width() - 2, viewport->height() / 2));
    QCOMPARE(preview->toPlainText(), u"abcdefghXY"_s);
    QCOMPARE(m_form->InsertPos, 10);
    QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
    m_form->Button1Click();
    QVERIFY2(fromBytes(text1252(m_form->RichEdit2)).endsWith(u"X~rY"_s), qPrintable(m_form->RichEdit2->toPlainText()));
}

// Qt puts an empty block before every table, and after it; such blocks and empty cells are no line of text.
void TestPasteForms::tablesPasteNoStrayLineBreak_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("code");
    QTest::newRow("a one-cell table") << u"<table><tr><td>abc</td></tr></table>"_s << u"~kQabc"_s;
    QTest::newRow("a spreadsheet cell from a browser")
        << u"<html><body><!--StartFragment--><table><tbody><tr><td><font color=\"#800000\">Rot</font></td></tr>"
           "</tbody></table><!--EndFragment--></body></html>"_s
        << u"~kQ~rRot"_s;
    QTest::newRow("cells of a row") << u"<table><tr><td>a</td><td>b</td></tr></table>"_s << u"~kQa\r\nb"_s;
    QTest::newRow("an empty cell between two")
        << u"<table><tr><td>a</td><td></td><td>b</td></tr></table>"_s << u"~kQa\r\nb"_s;
    QTest::newRow("a cell holding a line break only")
        << u"<table><tr><td>a</td><td><br></td><td>b</td></tr></table>"_s << u"~kQa\r\nb"_s;
    QTest::newRow("two tables") << u"<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>"_s
                                << u"~kQa\r\nb"_s;
    QTest::newRow("paragraphs around a table")
        << u"<p>x</p><table><tr><td>a</td></tr></table><p>y</p>"_s << u"~kQx\r\na\r\ny"_s;
    // Line breaks between real lines of text stay, empty ones included.
    QTest::newRow("paragraphs") << u"<p>a</p><p>b</p>"_s << u"~kQa\r\nb"_s;
    QTest::newRow("an empty line between paragraphs") << u"<p>a</p><p><br></p><p>b</p>"_s << u"~kQa\r\n\r\n\r\nb"_s;
    QTest::newRow("a line break inside a cell") << u"<table><tr><td>a<br>b</td></tr></table>"_s << u"~kQa\r\nb"_s;
}

void TestPasteForms::tablesPasteNoStrayLineBreak()
{
    QFETCH(QString, html);
    QFETCH(QString, code);
    QTest::keyClicks(m_form->RichEdit1, u"Q"_s);
    paste(m_form->RichEdit1, htmlMime(html));
    m_form->Button1Click();
    QCOMPARE(fromBytes(text1252(m_form->RichEdit2)), code);
}

void TestPasteForms::strikeOutAndLinks_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<Chars>("expected");
    QTest::addColumn<QString>("code");

    QTest::newRow("strike") << u"a<strike>x</strike>b"_s << runs({{u"a"_s, black}, {u"x"_s, black, S}, {u"b"_s, black}})
                            << u"~kaxb"_s;
    QTest::newRow("STRIKE") << u"<STRIKE>x</STRIKE>"_s << runs({{u"x"_s, black, S}}) << u"~kx"_s;
    QTest::newRow("s") << u"<s>y</s>"_s << runs({{u"y"_s, black, S}}) << u"~ky"_s;
    QTest::newRow("CSS line-through") << u"<span style=\"text-decoration: line-through\">z</span>"_s
                                      << runs({{u"z"_s, black, S}}) << u"~kz"_s;
    QTest::newRow("strike in red underline")
        << u"<font color=\"#800000\"><u><strike>v</strike></u></font>"_s << runs({{u"v"_s, red, U | S}}) << u"~r~Uv"_s;
    QTest::newRow("link") << u"<a href=\"#ziel\">t</a>"_s << runs({{u"t"_s, black}}) << u"~kt"_s;
    QTest::newRow("link to a server") << u"x<a href=\"http://127.0.0.1/\">t</a>y"_s << runs({{u"xty"_s, black}}) << u"~kxty"_s;
    QTest::newRow("link around own colour and underline")
        << u"<a href=\"#ziel\"><font color=\"#800000\">t</font><u>u</u></a>"_s
        << runs({{u"t"_s, red}, {u"u"_s, black, U}}) << u"~rt~k~Uu"_s;
}

void TestPasteForms::strikeOutAndLinks()
{
    QFETCH(QString, html);
    QFETCH(Chars, expected);
    QFETCH(QString, code);

    paste(m_form->RichEdit1, htmlMime(html));
    QCOMPARE(allChars(m_form->RichEdit1), expected);
    m_form->Button1Click();
    QCOMPARE(fromBytes(text1252(m_form->RichEdit2)), code);
}

void TestPasteForms::everyFormAsOtherProgramsOfferIt_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Chars>("expected");

    for (const QString &field : {u"preview"_s, u"help"_s, u"code"_s}) {
        const auto row = [&](const char *name, const QString &format, const QByteArray &data, const Chars &expected) {
            QTest::addRow("%s: %s", qPrintable(field), name) << field << format << data << expected;
        };
        // A MIME type with parameters is the same form; its charset says how its bytes are text.
        row("text/plain;charset=utf-8", u"text/plain;charset=utf-8"_s, QByteArray("Gr\xc3\xbc\xc3\x9f"),
            runs({{u"Grüß"_s, black}}));
        row("text/plain; charset=ISO-8859-1", u"text/plain; charset=ISO-8859-1"_s, QByteArray("Gr\xfc\xdf"),
            runs({{u"Grüß"_s, black}}));
        row("text/plain;charset=utf-16le", u"text/plain;charset=utf-16le"_s, QByteArray("G\0r\0\xfc\0\xdf\0", 8),
            runs({{u"Grüß"_s, black}}));
        // The code field takes plain text only, in every form the preview reads it.
        if (field == u"code"_s)
            continue;
        row("text/html;charset=utf-8", u"text/html;charset=utf-8"_s, QByteArray("<b>\xc3\xa4</b>"),
            runs({{u"ä"_s, black, B}}));
        // Text after an unclosed <link> is text like any other.
        row("text after an unclosed link", u"text/html"_s, QByteArray("ab<link rel=stylesheet href=x.css>cd"),
            runs({{u"abcd"_s, black}}));
        // What a page hides does not show, as RTF's hidden text does not.
        row("display:none and visibility:hidden", u"text/html"_s,
            QByteArray("a<span style=\"display:none\">b</span><span style=\"visibility:hidden\">c</span>"
                       "<style>.x{display:none}</style><i class=\"x\">d</i>e"),
            runs({{u"ae"_s, black}}));
        row("RTF hidden text", u"text/rtf"_s, QByteArray(R"({\rtf1 a{\v b}c})"), runs({{u"ac"_s, black}}));
        // HTML's bytes are read as a browser reads a page: neither a meta naming UTF-16 nor a NUL makes UTF-8 bytes
        // UTF-16; bytes that are no UTF-8 follow their meta, or else are Windows-1252.
        row("a meta naming UTF-16 on UTF-8 bytes", u"text/html"_s,
            QByteArray("<meta charset=\"utf-16\"><p>Gr\xc3\xbc\xc3\x9f"
                       "e</p>"),
            runs({{u"Grüße"_s, black}}));
        row("a NUL as the second byte", u"text/html"_s, QByteArray("a\0b\1c", 5), runs({{u"abc"_s, black}}));
        row("a meta naming ISO-8859-15", u"text/html"_s, QByteArray("<meta charset=iso-8859-15><p>\xa4 \xbd</p>"),
            runs({{u"€ œ"_s, black}}));
        row("Latin-1 bytes without a meta", u"text/html"_s,
            QByteArray("<p>Gr\xfc\xdf"
                       "e</p>"),
            runs({{u"Grüße"_s, black}}));
    }
}

// Ctrl+V and a drop alike, into the preview and into the help window.
// The README's rules "Hidden text stays hidden" and "HTML's bytes as a browser reads them".
void TestPasteForms::everyFormAsOtherProgramsOfferIt()
{
    QFETCH(QString, field);
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(Chars, expected);

    std::unique_ptr<TForm2> help;
    ui::RichTextField *target = field == u"code"_s ? m_form->RichEdit2 : m_form->RichEdit1;
    if (field == u"help"_s) {
        help = std::make_unique<TForm2>();
        target = help->RichEdit1;
    }
    const auto offered = [&] {
        auto *mime = new QMimeData;
        mime->setData(format, data);
        return mime;
    };
    for (const bool dropped : {false, true}) {
        target->clear();
        if (dropped)
            drop(target, offered());
        else
            paste(target, offered());
        QCOMPARE(textOf(allChars(target)), textOf(expected));
        if (field == u"preview"_s)
            QCOMPARE(allChars(target), expected);
        // A code shows in the preview as it is read.
        if (field == u"code"_s)
            QCOMPARE(textOf(allChars(m_form->RichEdit1)), textOf(expected));
    }
}

void TestPasteForms::decomposedLettersCompose_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way :
         {"typed", "input method", "plain text", "HTML", "RTF", "dropped", "Bannercode einfügen", "code field: typed",
          "code field: input method", "code field: pasted", "code field: dropped"})
        QTest::newRow(way) << QString::fromUtf8(way);
}

// Text in NFD, as some systems and web pages write it, gives the letters Windows-1252 has, however it comes in.
// The README's rule "Decomposed letters compose".
// The README's rule "The code field reads as the preview".
void TestPasteForms::decomposedLettersCompose()
{
    QFETCH(QString, way);
    const QString decomposed = u"Mu\u0308ller A\u030A"_s;
    ui::RichTextField *preview = m_form->RichEdit1;
    // Each character committed on its own, the combining mark too, as an input method may send them.
    const auto commitEach = [](QWidget *field, const QString &text) {
        for (const QChar c : text) {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(field, &commit);
        }
    };
    if (way == u"typed"_s) {
        // Each character a key press of its own, the combining mark too, as an input method may send them.
        for (const QChar c : decomposed)
            QTest::sendKeyEvent(QTest::Click, preview, Qt::Key_unknown, QString(c), Qt::NoModifier);
    } else if (way == u"input method"_s) {
        commitEach(preview, decomposed);
    } else if (way == u"plain text"_s) {
        paste(preview, plainMime(decomposed));
    } else if (way == u"HTML"_s) {
        paste(preview, htmlMime(u"<p>"_s + decomposed + u"</p>"_s));
    } else if (way == u"RTF"_s) {
        paste(preview, rtfMime(R"({\rtf1 Mu\u776?ller A\u778?})"));
    } else if (way == u"dropped"_s) {
        drop(preview, plainMime(decomposed));
    } else if (way == u"Bannercode einfügen"_s) {
        QGuiApplication::clipboard()->setText(u"~k"_s + decomposed);
        QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    }
    ui::CodeField *code = m_form->RichEdit2;
    if (way == u"code field: typed"_s) {
        // The combining mark as a key of its own, as a combining key on the keyboard sends it.
        for (const QChar c : u"~r"_s + decomposed)
            QTest::sendKeyEvent(QTest::Click, code, Qt::Key_unknown, QString(c), Qt::NoModifier);
    } else if (way == u"code field: input method"_s) {
        commitEach(code, u"~r"_s + decomposed);
    } else if (way == u"code field: pasted"_s) {
        paste(code, plainMime(u"~r"_s + decomposed));
    } else if (way == u"code field: dropped"_s) {
        drop(code, plainMime(u"~r"_s + decomposed));
    }
    QCOMPARE(textOf(allChars(preview)), u"Müller Å"_s);
    if (way.startsWith(u"code field"_s)) {
        QCOMPARE(fromBytes(text1252(code)), u"~rMüller Å"_s);
        // The note names only what was left out, and nothing was.
        QVERIFY2(!code->toolTip().contains(u"Windows-1252"_s), qPrintable(code->toolTip()));
    }
}

void TestPasteForms::formatCharactersAreLeftOut_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("way");
    for (const char *way : {"typed", "plain text", "HTML", "RTF", "dropped"})
        QTest::addRow("preview: %s", way) << u"preview"_s << QString::fromUtf8(way);
    for (const char *way : {"typed", "plain text", "dropped"}) {
        QTest::addRow("code field: %s", way) << u"code"_s << QString::fromUtf8(way);
        QTest::addRow("help: %s", way) << u"help"_s << QString::fromUtf8(way);
    }
}

// Zero-width characters, direction marks, the byte order mark and the bidi controls have no ink: each field leaves
// them out however they come in, and says so, rather than showing a "?" the player never saw. The soft hyphen stays.
// The README's rule "No characters without ink".
void TestPasteForms::formatCharactersAreLeftOut()
{
    QFETCH(QString, field);
    QFETCH(QString, way);
    // Typed, the last key is the one whose note shows: a format character.
    const QString text = u"a\u200Bb\u200Ec\uFEFFd\u202Be\u2067f\u00ADg\u2069"_s;
    std::unique_ptr<TForm2> help;
    ui::RichTextField *target = field == u"code"_s ? m_form->RichEdit2 : m_form->RichEdit1;
    QWidget *noted = field == u"code"_s ? static_cast<QWidget *>(m_form->RichEdit2) : m_form->Label1;
    if (field == u"help"_s) {
        help = std::make_unique<TForm2>();
        target = help->RichEdit1;
        noted = target;
        target->clear();
    }
    if (way == u"typed"_s) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    } else if (way == u"plain text"_s) {
        paste(target, plainMime(text));
    } else if (way == u"HTML"_s) {
        paste(target, htmlMime(u"<p>a&#x200B;b\u200Ec&#xFEFF;d\u202Be&#x2067;f&#xAD;g\u2069</p>"_s));
    } else if (way == u"RTF"_s) {
        paste(target, rtfMime(R"({\rtf1 a\u8203?b\u8206?c\u-257?d\u8235?e\u8295?f\u173?g\u8297?})"));
    } else {
        drop(target, plainMime(text));
    }
    QCOMPARE(textOf(allChars(target)), u"abcdef\u00ADg"_s);
    if (field == u"code"_s)
        QCOMPARE(textOf(allChars(m_form->RichEdit1)), u"abcdef\u00ADg"_s);
    QVERIFY2(noted->toolTip().contains(u"Formatzeichen"_s), qPrintable(noted->toolTip()));
}

QTEST_MAIN(TestPasteForms)
#include "PasteFormsTest.moc"
