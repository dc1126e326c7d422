/*
 * Tests the marks the form draws beside the characters' own formats: a lighter ground behind
 * characters past the 60th, red wavy lines under tilde pairs, and a near-black grey over a code
 * the preview has changed since it was generated. All of them must live only in the fields' extra
 * selections, so a scan of every fragment's format checks that none has leaked into the text. The
 * data-driven tests replay a comma-separated list of steps on the preview. They then compare the
 * marks, the tooltips, the note Button2 leaves on Label2, and the clipboard. Button1 generates the
 * code into RichEdit2, and that clears the out-of-date mark.
 */
#include "composition/BannerCode.h"
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CharacterPalette.h"
#include "ui/RichTextField.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

using Range = std::pair<int, int>; // [first, second)

// Ground the viewport must show behind a character the code keeps.
const QColor kFieldGround(196, 160, 116);
// Ground the viewport must show behind a character the code leaves out.
const QColor kLeftOutGround(236, 220, 194);
// What the code field's tooltip says of a code the preview has changed since.
const QString kOutOfDateNote = u"„Generiere Bannercode“ erzeugt ihn neu"_s;

// Takes the first extra selection with any background brush as the edge mark, so it relies on no
// other mark having a ground; nullopt when none has one.
std::optional<Range> edgeMark(const QTextEdit *field)
{
    for (const QTextEdit::ExtraSelection &mark : field->extraSelections())
        if (mark.format.background().style() != Qt::NoBrush)
            return Range{mark.cursor.selectionStart(), mark.cursor.selectionEnd()};
    return std::nullopt;
}

// Collects every wave-underlined extra selection in order, with others such as the grey mark
// skipped.
QList<Range> wavyMarks(const QTextEdit *field)
{
    QList<Range> marks;
    for (const QTextEdit::ExtraSelection &mark : field->extraSelections()) {
        if (mark.format.underlineStyle() != QTextCharFormat::WaveUnderline)
            continue;
        marks << Range{mark.cursor.selectionStart(), mark.cursor.selectionEnd()};
        // A wavy mark that is not clearly red appends {-1, -1} after its range, so the comparison
        // with the expected list fails instead of passing on position alone.
        if (mark.format.underlineColor().red() < 100 || mark.format.underlineColor().green() > 40 ||
            mark.format.underlineColor().blue() > 40)
            marks << Range{-1, -1}; // not red
    }
    return marks;
}

// Whether any character of the field carries a mark as its own format: a ground, a wavy line or a foreground grey.
QString markInFormats(const QTextEdit *field)
{
    // Fragment positions are absolute in the document, so the message names where the leak starts.
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Checks for the property rather than its style, so even an explicit empty ground set
            // as a format counts as a leak.
            if (format.hasProperty(QTextFormat::BackgroundBrush))
                return u"a ground at %1"_s.arg(it.fragment().position());
            if (format.underlineStyle() == QTextCharFormat::WaveUnderline)
                return u"a wavy line at %1"_s.arg(it.fragment().position());
            // The same grey the out-of-date mark uses in codeOutOfDate.
            if (format.foreground().color() == QColor(56, 56, 56))
                return u"grey at %1"_s.arg(it.fragment().position());
        }
    }
    return {};
}

} // namespace

// Lets QTest data columns and QFETCH carry an optional range, where an empty one means no edge
// mark is expected.
Q_DECLARE_METATYPE(std::optional<Range>)

// What the preview and the code field show beside the characters' formats: the characters the code leaves out, the
// tildes the game reads as codes, and a code the preview has changed since.
class TestPreviewMarks : public FormTestBase
{
    Q_OBJECT

private slots:
    void edgeMarkFollowsEveryChange_data();
    void edgeMarkFollowsEveryChange();
    void edgeGroundFillsTheLineBehindTheLeftOutCharacters();
    void codeOutOfDate_data();
    void codeOutOfDate();
    void tildeMarks_data();
    void tildeMarks();
    void tildeMarkIsDrawnAndNeverCopied();
    void counterTooltipExplainsTheMarks();

private:
    // RichEdit1 is the preview every test here works on.
    ui::RichTextField *preview() const { return m_form->RichEdit1; }
    void type(const QString &text) { QTest::keyClicks(preview(), text); }
    // Overwrites the clipboard with the code, then triggers the paste-code action, which reads it
    // from there.
    void decode(const QString &code)
    {
        QGuiApplication::clipboard()->setText(code);
        m_form->BannercodeEinfuegen1->trigger();
    }
    // Clicks Button2 and returns the note Label2 shows afterwards.
    QString copyNote()
    {
        QTest::mouseClick(m_form->Button2, Qt::LeftButton);
        return m_form->Label2->text();
    }
};

void TestPreviewMarks::edgeMarkFollowsEveryChange_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<std::optional<Range>>("mark");
    // Each expected mark runs from 60 to the preview's length; exactly 60 characters leave none.
    QTest::newRow("typing up to the 60th") << u"type 60"_s << std::optional<Range>();
    QTest::newRow("typing past the 60th") << u"type 65"_s << std::optional(Range{60, 65});
    QTest::newRow("deleting back to 60") << u"type 65, backspace 5"_s << std::optional<Range>();
    // Deleting the first of 65 leaves 64, so the mark shrinks to 60..64 rather than staying put.
    QTest::newRow("deleting inside the first 60") << u"type 65, delete at 0"_s << std::optional(Range{60, 64});
    QTest::newRow("paste") << u"paste 70"_s << std::optional(Range{60, 70});
    QTest::newRow("drop") << u"drop 70"_s << std::optional(Range{60, 70});
    QTest::newRow("undo of a paste") << u"paste 70, undo"_s << std::optional<Range>();
    QTest::newRow("redo of a paste") << u"paste 70, undo, redo"_s << std::optional(Range{60, 70});
    // The leading ~r is read as a colour code, so 70 characters remain and the mark is 60..70.
    QTest::newRow("decode") << u"decode 70"_s << std::optional(Range{60, 70});
    // The picked character is inserted at the caret after 60 characters, giving the one-character
    // mark 60..61.
    QTest::newRow("palette pick") << u"type 60, pick"_s << std::optional(Range{60, 61});
    QTest::newRow("colour run") << u"paste 70, run"_s << std::optional(Range{60, 70});
}

void TestPreviewMarks::edgeMarkFollowsEveryChange()
{
    QFETCH(QString, way);
    QFETCH(std::optional<Range>, mark);
    const QString x70(70, u'x');
    // Steps run in order; an unknown step fails the row with its own text.
    for (const QString &step : way.split(u", "_s)) {
        if (step.startsWith(u"type "_s)) {
            type(QString(step.mid(5).toInt(), u'x'));
        } else if (step == u"backspace 5"_s) {
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(preview(), Qt::Key_Backspace);
        } else if (step == u"delete at 0"_s) {
            preview()->setCaret(0);
            QTest::keyClick(preview(), Qt::Key_Delete);
        } else if (step == u"paste 70"_s) {
            paste(preview(), plainMime(x70));
        } else if (step == u"drop 70"_s) {
            drop(preview(), plainMime(x70));
        } else if (step == u"undo"_s) {
            QTest::keyClick(preview(), Qt::Key_Z, Qt::ControlModifier);
        } else if (step == u"redo"_s) {
            QTest::keyClick(preview(), Qt::Key_Y, Qt::ControlModifier);
        } else if (step == u"decode 70"_s) {
            decode(u"~r"_s + x70);
        } else if (step == u"pick"_s) {
            // Clicks the middle of the palette cell for A in RichEdit3.
            const int a = palettePosition(m_form->RichEdit3, 'A');
            QTest::mouseClick(m_form->RichEdit3->viewport(), Qt::LeftButton, {}, pointIn(m_form->RichEdit3, a, 0.5));
        } else if (step == u"run"_s) {
            // Ctrl+5 is the key the rows call a colour run.
            QTest::keyClick(preview(), Qt::Key_5, Qt::ControlModifier);
        } else {
            QFAIL(qPrintable(step));
        }
    }
    QCOMPARE(edgeMark(preview()), mark);
    // The edge mark must be an extra selection only, never a character format.
    QVERIFY2(markInFormats(preview()).isEmpty(), qPrintable(markInFormats(preview())));
    // The code takes the first 60 as they are.
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    // Decoding the generated code must give back the preview's first kMaxBannerChars characters
    // with their formats, so marked characters never reach the code.
    QCOMPARE(describe(composition::decodeBannerCode(text1252(m_form->RichEdit2))),
             describe(preview()->formattedChars(0, int(composition::kMaxBannerChars))));
}

// 58 narrow i's and 7 spaces make 65 characters. Position 59 is a space inside the limit and 62 a
// space outside it.
void TestPreviewMarks::edgeGroundFillsTheLineBehindTheLeftOutCharacters()
{
    // Narrow letters, so that the whole banner fits on the one line the field shows; spaces, so that no glyph
    // covers the ground where it is looked at.
    type(QString(58, u'i') + u"  "_s + u"     "_s);
    QCOMPARE(preview()->length(), 65);
    const QImage shown = preview()->viewport()->grab().toImage();
    const QRect inside = charBox(preview(), 59);
    const QRect outside = charBox(preview(), 62);
    QVERIFY(!inside.isEmpty());
    QVERIFY(!outside.isEmpty());
    // Both boxes on one line, so the two samples differ only by the mark.
    QCOMPARE(inside.top(), outside.top());
    // Top, centre and bottom rows check that the ground fills the whole line height, not just the
    // glyph area.
    for (const int y : {outside.top(), outside.center().y(), outside.bottom()}) {
        QCOMPARE(QColor(shown.pixel(outside.center().x(), y)), kLeftOutGround);
        QCOMPARE(QColor(shown.pixel(inside.center().x(), y)), kFieldGround);
    }
}

void TestPreviewMarks::codeOutOfDate_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("outOfDate");
    // Changes that reach the first 60 characters make the code out of date. Changes past them, a
    // bare press, or an undo back to the generated state do not.
    QTest::newRow("typing in the first 60") << u"type at 10"_s << true;
    QTest::newRow("a colour in the first 60") << u"ROT on 10"_s << true;
    QTest::newRow("a colour run") << u"run"_s << true;
    QTest::newRow("a paste replacing the first 60") << u"paste"_s << true;
    QTest::newRow("typing past the 60th") << u"type at end"_s << false;
    QTest::newRow("a colour past the 60th") << u"ROT on 61"_s << false;
    QTest::newRow("a press in the preview") << u"press"_s << false;
    QTest::newRow("a change, then its undo") << u"type at 10, undo"_s << false;
}

// The README's rule "Out-of-date code".
void TestPreviewMarks::codeOutOfDate()
{
    QFETCH(QString, change);
    QFETCH(bool, outOfDate);
    // 62 characters, so changes past the 60th exist to test.
    type(QString(62, u'a'));
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    const std::string code = text1252(m_form->RichEdit2);
    QVERIFY(m_form->RichEdit2->extraSelections().isEmpty());
    // A freshly generated code copies with the plain note.
    QCOMPARE(copyNote(), u"kopiert"_s);

    for (const QString &step : change.split(u", "_s)) {
        if (step == u"type at 10"_s || step == u"type at end"_s) {
            preview()->setCaret(step.endsWith(u"end"_s) ? preview()->length() : 10);
            type(u"b"_s);
        } else if (step.startsWith(u"ROT on "_s)) {
            // Selects the one character at the given index before clicking BitBtn1, the button the
            // rows call ROT.
            preview()->setSelection(step.mid(7).toInt(), 1);
            QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
        } else if (step == u"run"_s) {
            QTest::keyClick(preview(), Qt::Key_5, Qt::ControlModifier);
        } else if (step == u"paste"_s) {
            // Select all first, so the paste replaces the whole text, the first 60 included.
            QTest::keyClick(preview(), Qt::Key_A, Qt::ControlModifier);
            paste(preview(), plainMime(u"neu"_s));
        } else if (step == u"press"_s) {
            pressAt(preview(), 5);
        } else if (step == u"undo"_s) {
            QTest::keyClick(preview(), Qt::Key_Z, Qt::ControlModifier);
        } else {
            QFAIL(qPrintable(step));
        }
    }

    const QList<QTextEdit::ExtraSelection> marks = m_form->RichEdit2->extraSelections();
    // Any extra selection on the code field counts as the out-of-date mark.
    QCOMPARE(!marks.isEmpty(), outOfDate);
    // The label under the code says it in words, since the grey is near black.
    QCOMPARE(m_form->Label4->isVisible(), outOfDate);
    if (outOfDate) {
        // The grey must span the whole code, from 0 to the field's length.
        QCOMPARE(marks.front().cursor.selectionStart(), 0);
        QCOMPARE(marks.front().cursor.selectionEnd(), m_form->RichEdit2->length());
        QCOMPARE(marks.front().format.foreground().color(), QColor(56, 56, 56));
        QVERIFY(m_form->RichEdit2->toolTip().contains(kOutOfDateNote));
    } else {
        QVERIFY(!m_form->RichEdit2->toolTip().contains(kOutOfDateNote));
    }
    // "C" copies what the field holds either way, and says whether it is out of date.
    QCOMPARE(copyNote(), outOfDate ? u"kopiert (veraltet)"_s : u"kopiert"_s);
    // The clipboard holds the code as generated, even when the preview has changed since.
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), code);
    // The longer out-of-date note must still fit Label2's width.
    QVERIFY2(m_form->Label2->fontMetrics().horizontalAdvance(m_form->Label2->text()) <= m_form->Label2->width(),
             "the note does not fit its place");
    QVERIFY2(markInFormats(m_form->RichEdit2).isEmpty(), qPrintable(markInFormats(m_form->RichEdit2)));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->html().contains(u"112"_s));

    // The next generation makes it black again.
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QVERIFY(m_form->RichEdit2->extraSelections().isEmpty());
    QVERIFY(!m_form->RichEdit2->toolTip().contains(kOutOfDateNote));
    QCOMPARE(copyNote(), u"kopiert"_s);
}

// Rows give the typed text, or a code after "decode:", and the tilde pairs expected to be marked.
void TestPreviewMarks::tildeMarks_data()
{
    QTest::addColumn<QString>("text"); // typed, or with "decode:" in front, put in as a banner code
    QTest::addColumn<QList<Range>>("marks");
    const QString a58(58, u'a');
    // The tilde at 6 and its b form the pair 6..8.
    QTest::newRow("Preis ~b 5 Gold") << u"Preis ~b 5 Gold"_s << QList<Range>{{6, 8}};
    QTest::newRow("every code letter") << u"~k~r~g~b~B~U~I"_s
                                       << QList<Range>{{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}, {10, 12}, {12, 14}};
    // Capital K, small u, and tildes followed by a space or nothing are not code letters, so
    // nothing is marked.
    QTest::newRow("other letters") << u"~x ~K ~u ~ ~"_s << QList<Range>{};
    // The first tilde is followed by a tilde, not a code letter; only the second tilde and k are
    // marked.
    QTest::newRow("second of two tildes") << u"~~k"_s << QList<Range>{{1, 3}};
    // The decoded text has a colour code between its tilde and b, and the row expects that to
    // leave them unmarked.
    QTest::newRow("a colour code between") << u"decode:~k~~rb"_s << QList<Range>{};
    // The pair at 58..60 still ends inside the first 60, so it is marked.
    QTest::newRow("the pair ends at the 60th") << a58 + u"~b"_s << QList<Range>{{58, 60}};
    // The tilde sits at 59 but its letter falls at 60, past the limit, so no mark.
    QTest::newRow("the letter past the 60th") << a58 + u"a~b"_s << QList<Range>{};
}

// The README's rule "Tilde marks".
void TestPreviewMarks::tildeMarks()
{
    QFETCH(QString, text);
    QFETCH(QList<Range>, marks);
    if (text.startsWith(u"decode:"_s))
        decode(text.mid(7));
    else
        type(text);
    QCOMPARE(wavyMarks(preview()), marks);
    QVERIFY2(markInFormats(preview()).isEmpty(), qPrintable(markInFormats(preview())));
    // A change anywhere takes it along: here the pair's letter goes.
    if (!marks.isEmpty()) {
        // The caret goes after the last pair's letter, so Backspace removes exactly that letter
        // and only the last mark must vanish.
        preview()->setCaret(marks.back().second);
        QTest::keyClick(preview(), Qt::Key_Backspace);
        QCOMPARE(wavyMarks(preview()), marks.mid(0, marks.size() - 1));
    }
}

void TestPreviewMarks::tildeMarkIsDrawnAndNeverCopied()
{
    type(u"Preis ~b 5 Gold"_s);
    QCOMPARE(wavyMarks(preview()), (QList<Range>{{6, 8}}));
    QVERIFY2(markInFormats(preview()).isEmpty(), qPrintable(markInFormats(preview())));
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    // The code starts with ~k because typed text carries an explicit black.
    QCOMPARE(text1252(m_form->RichEdit2), "~kPreis ~b 5 Gold");

    // Red below the pair, nowhere below the rest.
    const QImage shown = preview()->viewport()->grab().toImage();
    // Scans the lower half of a character's box for a strongly red pixel, where the wavy line is
    // drawn.
    auto redBelow = [&](int position) {
        const QRect box = charBox(preview(), position);
        for (int y = box.center().y(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c(shown.pixel(x, y));
                if (c.red() > 170 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    };
    QVERIFY(redBelow(6));
    QVERIFY(redBelow(7));
    // Positions 2 and 9 hold e and 5, outside the pair at 6..7.
    QVERIFY(!redBelow(2));
    QVERIFY(!redBelow(9));

    // A copy of it pastes back without the line.
    QTest::keyClick(preview(), Qt::Key_A, Qt::ControlModifier);
    // The copy carries only the text, so the mark cannot travel with it.
    preview()->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"Preis ~b 5 Gold"_s);
    preview()->setCaret(preview()->length());
    preview()->paste();
    QCOMPARE(preview()->toPlainText(), u"Preis ~b 5 GoldPreis ~b 5 Gold"_s);
    QVERIFY2(markInFormats(preview()).isEmpty(), qPrintable(markInFormats(preview())));
    // The pasted copy's pair is marked afresh at 15 + 6 = 21, from the text alone.
    QCOMPARE(wavyMarks(preview()), (QList<Range>{{6, 8}, {21, 23}}));
}

void TestPreviewMarks::counterTooltipExplainsTheMarks()
{
    // Label1's tooltip explains both marks.
    const QString tip = m_form->Label1->toolTip();
    QVERIFY2(tip.contains(u"hellerem Grund"_s), qPrintable(tip));
    QVERIFY2(tip.contains(u"Meridian liest ~ vor k, r, g, b, B, U oder I als Farb- oder Stilcode."_s), qPrintable(tip));
    // Typing past the limit must leave the tooltip unchanged.
    type(QString(70, u'x'));
    QCOMPARE(m_form->Label1->toolTip(), tip);
}

QTEST_MAIN(TestPreviewMarks)
#include "PreviewMarksTest.moc"
