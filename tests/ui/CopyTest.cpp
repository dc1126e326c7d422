/*
 * Tests what copying from the preview puts on the clipboard, and whether those clipboard contents
 * bring the same characters back in a second form. copyRoundTrip copies a selection from m_form,
 * then moves only the formats its row names into a fresh QMimeData. It pastes that into a
 * separately built TForm1, so the clipboard bytes are the only link between the two forms. The
 * expected result is the selected slice of the input, with each colour mapped to its nearest
 * banner colour, or plain black for the plain-text row.
 */
#include "composition/BannerColour.h"
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testsupport;
using composition::FormattedChar;
using composition::TColor;
using composition::TFontStyles;

// What a copy and Ctrl+X offer: every form, and the same characters with their formats back in another running copy.
class TestCopy : public FormTestBase
{
    Q_OBJECT

private slots:
    void copyOffersAllForms();
    void copyRoundTrip_data();
    void copyRoundTrip();
    void cutTakesFormatsAlong();
};

void TestCopy::copyOffersAllForms()
{
    // The input mixes a line break, letters beyond ASCII and every style, so each offered format
    // has to carry all of them.
    const Chars content = runs({{u"R"_s, red, B}, {u"\n"_s, red, B}, {u"ä€"_s, green, I | U}, {u"x"_s, blue, S}});
    m_form->RichEdit1->insertFormatted(content);
    m_form->RichEdit1->selectAll();
    m_form->RichEdit1->copy();

    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QVERIFY2(mime->hasFormat(u"text/rtf"_s), qPrintable(mime->formats().join(u", "_s)));
    QVERIFY(mime->data(u"text/rtf"_s).startsWith("{\\rtf"));
    QVERIFY(mime->hasHtml());
    QVERIFY(mime->hasText());
    // The plain-text form writes the line break as CR LF: the five characters R, line break, ä, €
    // and x become a six-character string.
    QCOMPARE(mime->text(), u"R\r\nä€x"_s);
}

void TestCopy::copyRoundTrip_data()
{
    QTest::addColumn<Chars>("content");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length"); // -1: select all
    QTest::addColumn<QString>("form");

    const Chars banner = runs({{u"A"_s, red},
                               {u"B"_s, black, B},
                               {u"c"_s, green, I},
                               {u"d"_s, blue, U},
                               {u"e"_s, black, S},
                               {u"\n"_s, black, S},
                               {u"f"_s, red, B | I | U | S}});
    // Backslash and braces must be escaped in RTF, and <, >, & and the quotes must be escaped in
    // HTML; the other letters need the Windows-1252 range.
    const Chars escapes = runs({{u"\\{}<>&\"' ÄÖÜß€™~"_s, red}});
    const Chars breaks = runs({{u"\nab\n\n"_s, green}});
    const Chars otherColours = runs({{u"a"_s, composition::rgb(255, 0, 0)},
                                     {u"b"_s, composition::rgb(0, 128, 0)},
                                     {u"c"_s, composition::rgb(1, 2, 3), B}});
    const Chars spaces = runs({{u"  a  b\t\t c   "_s, blue}});

    // Each case runs three times: with every format offered, with RTF alone and with HTML alone.
    for (const QString &form : {u"all"_s, u"rtf"_s, u"html"_s}) {
        QTest::addRow("banner colours and styles, %s", qPrintable(form)) << banner << 0 << -1 << form;
        QTest::addRow("escapes and Windows-1252, %s", qPrintable(form)) << escapes << 0 << -1 << form;
        QTest::addRow("line breaks at both ends, %s", qPrintable(form)) << breaks << 0 << -1 << form;
        QTest::addRow("other colours, %s", qPrintable(form)) << otherColours << 0 << -1 << form;
        QTest::addRow("spaces and tabs, %s", qPrintable(form)) << spaces << 0 << -1 << form;
        // Start 2 and length 3 select c, d and e from the banner A, B, c, d, e, line break, f, so
        // only part of the formatted text is copied.
        QTest::addRow("part of the text, %s", qPrintable(form)) << banner << 2 << 3 << form;
    }
    // Plain text runs only once, because it carries no formats and every character arrives black
    // and unstyled.
    QTest::newRow("plain") << banner << 0 << -1 << u"plain"_s;
}

void TestCopy::copyRoundTrip()
{
    QFETCH(Chars, content);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, form);

    m_form->RichEdit1->insertFormatted(content);
    // Checking the insertion first means a later mismatch comes from copying or pasting, not from
    // the input.
    QCOMPARE(allChars(m_form->RichEdit1), content);
    if (length < 0)
        m_form->RichEdit1->selectAll();
    else
        m_form->RichEdit1->setSelection(start, length);
    m_form->RichEdit1->copy();
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);

    // The other running copy only sees what the clipboard holds.
    auto *offered = new QMimeData;
    // The row "all" keeps every format the copy offered; the other rows keep only their one MIME
    // type.
    for (const QString &format : copied->formats()) {
        const bool wanted = form == u"all"_s || (form == u"rtf"_s && format == u"text/rtf"_s) ||
                            (form == u"html"_s && format == u"text/html"_s) ||
                            (form == u"plain"_s && format == u"text/plain"_s);
        if (wanted)
            offered->setData(format, copied->data(format));
    }
    // If the filter matched nothing, the paste would bring nothing and the row would prove
    // nothing.
    QVERIFY(!offered->formats().isEmpty());

    // A second form, separate from m_form, stands for the other running copy.
    TForm1 other;
    paste(other.RichEdit1, offered);

    // What was put in, with other colours arriving as the banner colours they look like.
    Chars expected(content.begin() + start, length < 0 ? content.end() : content.begin() + start + length);
    // For the partial row this turns c, d and e into their expected form: the same letters and
    // styles, with colours mapped by nearestBannerColour.
    for (FormattedChar &c : expected)
        c = form == u"plain"_s ? FormattedChar{c.ch, black, {}}
                               : FormattedChar{c.ch, composition::nearestBannerColour(c.color), c.styles};
    QCOMPARE(allChars(other.RichEdit1), expected);
    verifyPreviewFont(other.RichEdit1);
}

// Ctrl+X takes the selection with its formats, and they come back with Ctrl+V.
void TestCopy::cutTakesFormatsAlong()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    // The four characters each have a different format, so a cut that lost or shifted formats
    // would show in the comparisons below.
    preview->insertFormatted(runs({{u"a"_s, red}, {u"b"_s, blue, B}, {u"c"_s, green, I | U}, {u"d"_s, black}}));
    QTest::keyClick(preview, Qt::Key_Home);
    QTest::keyClick(preview, Qt::Key_Right);
    // Home and one Right put the caret after "a"; the two Shift+Right then select "bc".
    QTest::keyClick(preview, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(preview, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(preview, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(allChars(preview), runs({{u"a"_s, red}, {u"d"_s, black}}));
    // The clipboard's plain text holds only the two cut letters.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"bc"_s);

    // End puts the caret after "d", so Ctrl+V appends the cut letters with their own formats.
    QTest::keyClick(preview, Qt::Key_End);
    QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(allChars(preview), runs({{u"a"_s, red}, {u"d"_s, black}, {u"b"_s, blue, B}, {u"c"_s, green, I | U}}));
}

QTEST_MAIN(TestCopy)
#include "CopyTest.moc"
