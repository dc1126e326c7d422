/*
 * Tests that the code field shows what each code does as marks drawn over its plain text, while
 * the text itself stays black and unformatted. Most checks grab the field's viewport as an image
 * and count pixels of one kind (any ink, black, red, green, blue or grey) inside the box that
 * charBox gives for a character. These counts compare a picture with marks against one taken after
 * setCodeMarks(false). Other checks read the tooltip at each position and, after typing, copying,
 * undoing and redoing, look at the document's character formats, where formatsInField must find
 * none.
 */
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/Clipboard.h"
#include "ui/CodeField.h"
#include "ui/PreviewMarks.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <cstdlib>
#include <functional>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

// Pixels of a character's box in a picture of the field's viewport that pass the test.
int countIn(const QImage &shown, const QRect &box, const std::function<bool(const QColor &)> &test)
{
    int count = 0;
    // QRect's right and bottom are inclusive, so the <= bounds cover each pixel of the box exactly
    // once.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += test(QColor(shown.pixel(x, y))) ? 1 : 0;
    return count;
}

// Ink is any pixel darker than grey level 110, whatever its colour.
bool isInk(const QColor &c) { return qGray(c.rgb()) < 110; }
bool isBlackInk(const QColor &c) { return c.red() < 70 && c.green() < 70 && c.blue() < 70; }
// Each colour test asks for one channel that is strong and well above both others, so the neutral
// grey edges of black letters never count.
bool isRedInk(const QColor &c) { return c.red() > 80 && c.red() > c.green() + 40 && c.red() > c.blue() + 40; }
bool isGreenInk(const QColor &c) { return c.green() > 60 && c.green() > c.red() + 30 && c.green() > c.blue() + 30; }
bool isBlueInk(const QColor &c) { return c.blue() > 120 && c.blue() > c.red() + 60 && c.blue() > c.green() + 60; }
bool isColoured(const QColor &c) { return isRedInk(c) || isGreenInk(c) || isBlueInk(c); }
bool isGreyInk(const QColor &c)
{
    // Near-equal channels with red under 140 mean a neutral mid to dark grey; black passes too.
    return std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() < 140;
}

// Whether any character of the field carries a format other than the field's plain black.
QString formatsInField(const QTextEdit *field)
{
    // Returns a note naming the first fragment whose colour is not black or that is bold, italic
    // or underlined; an empty result means none was found.
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.foreground().color() != QColor(Qt::black) || format.fontWeight() > QFont::Normal ||
                format.fontItalic() || format.fontUnderline())
                return u"a format at %1"_s.arg(it.fragment().position());
        }
    return {};
}

} // namespace

// The code field shows what each code does, as marks drawn over its plain text.
class TestCodeMarks : public FormTestBase
{
    Q_OBJECT

private slots:
    void eachCodeIsDrawnAsWhatItDoes();
    void outOfDateGreyAndSelectionStillRead();
    void tooltipNamesTheCode_data();
    void tooltipNamesTheCode();
    void copyAndUndoCarryNoMarks();

private:
    ui::CodeField *field() const { return m_form->RichEdit2; }
    void typeCode(const QString &code)
    {
        field()->setFocus();
        // Waits until focus has really arrived before typing.
        QTRY_COMPARE(QApplication::focusWidget(), field());
        QTest::keyClicks(field(), code);
    }
    QImage shown() const { return field()->viewport()->grab().toImage(); }
};

// Positions: ~r 0-1, ~g 3-4, ~b 6-7, ~k 9-10, the shown R G B K at 2, 5, 8 and 11, ~B 13-14, x 15,
// ~I 16-17, ~U 18-19, y 20, the unknown ~x 22-23 and ~~ 25-26, with spaces at 12, 21 and 24.
constexpr const char *kEveryCode = "~rR~gG~bB~kK ~Bx~I~Uy ~x ~~";

// The README's rule "Codes show what they do".
void TestCodeMarks::eachCodeIsDrawnAsWhatItDoes()
{
    typeCode(QString::fromLatin1(kEveryCode));
    // With the caret at 0 and focus moved to the preview, the field draws no caret, so pictures
    // taken at different moments can match pixel for pixel.
    field()->setCaret(0);
    m_form->RichEdit1->setFocus();
    QTRY_VERIFY(!field()->hasFocus());
    const QImage marked = shown();
    field()->setCodeMarks(false);
    const QImage plain = shown();
    field()->setCodeMarks(true);
    // Turning marks off and on again gives back exactly the first picture.
    QCOMPARE(shown(), marked);

    // Colour codes in their banner colours, both the tilde and the letter.
    const std::pair<int, bool (*)(const QColor &)> colours[] = {{0, isRedInk}, {3, isGreenInk}, {6, isBlueInk}};
    for (const auto &[tilde, test] : colours)
        for (const int at : {tilde, tilde + 1}) {
            // The marked picture needs more than three pixels of the code's colour, and the plain
            // one none of any banner colour.
            QVERIFY2(countIn(marked, charBox(field(), at), test) > 3, qPrintable(u"at %1"_s.arg(at)));
            QCOMPARE(countIn(plain, charBox(field(), at), isColoured), 0);
        }
    // ~k is drawn black, as are the characters the game shows, an unknown letter after a tilde and a tilde before
    // another: nothing coloured, nothing changed.
    for (const int at : {9, 10, 2, 5, 8, 11, 15, 20, 22, 23, 25, 26}) {
        const QRect box = charBox(field(), at);
        QVERIFY2(countIn(marked, box, isBlackInk) > 0, qPrintable(u"at %1"_s.arg(at)));
        QCOMPARE(countIn(marked, box, isColoured), 0);
        QCOMPARE(marked.copy(box), plain.copy(box));
    }
    // Bold: more ink in the same box; italic: other pixels; underlined: a line along the box's foot.
    int boldInk = 0;
    int plainInk = 0;
    for (const int at : {13, 14}) {
        const QRect box = charBox(field(), at);
        QVERIFY2(countIn(marked, box, isInk) > countIn(plain, box, isInk), qPrintable(u"at %1"_s.arg(at)));
        boldInk += countIn(marked, box, isInk);
        plainInk += countIn(plain, box, isInk);
    }
    // Over both characters, bold ink must be at least 23/20 of the plain ink: with 100 plain
    // pixels, 115 or more.
    QVERIFY2(boldInk * 20 >= plainInk * 23, qPrintable(u"%1 against %2"_s.arg(boldInk).arg(plainInk)));
    for (const int at : {16, 17}) {
        const QRect box = charBox(field(), at);
        QVERIFY2(marked.copy(box) != plain.copy(box), qPrintable(u"at %1"_s.arg(at)));
    }
    // Gives the most ink found on any single row of the box's lower half.
    const auto footLine = [&](const QImage &image, const QRect &box) {
        int longest = 0;
        for (int y = box.center().y(); y <= box.bottom(); ++y)
            longest = std::max(longest, countIn(image, QRect(box.left(), y, box.width(), 1), isInk));
        return longest;
    };
    for (const int at : {18, 19}) {
        const QRect box = charBox(field(), at);
        // An underline fills the box's width to within two pixels, and the plain letters have no
        // row that wide.
        QVERIFY2(footLine(marked, box) >= box.width() - 2, qPrintable(u"at %1"_s.arg(at)));
        QVERIFY2(footLine(plain, box) < box.width() - 2, qPrintable(u"at %1"_s.arg(at)));
    }
}

void TestCodeMarks::outOfDateGreyAndSelectionStillRead()
{
    // Typing Rx, selecting all and pressing Ctrl+2 makes the text red, so Button1 codes it as
    // ~rRx.
    QTest::keyClicks(m_form->RichEdit1, u"Rx"_s);
    QTest::keyClick(m_form->RichEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_form->RichEdit1, Qt::Key_2, Qt::ControlModifier);
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QCOMPARE(text1252(field()), "~rRx");
    QTest::keyClicks(m_form->RichEdit1, u"y"_s);
    // Typing y after generating puts the code out of date; the field's first extra selection then
    // takes the grey, possibly after a delay, so the colour is polled.
    QTRY_COMPARE(QColor(field()->extraSelections().value(0).format.foreground().color()), ui::marks::kOutOfDateText);
    const QImage grey = shown();
    // The game's characters grey, nothing darker than the grey left; the code still reddish.
    const std::function<bool(const QColor &)> darkerThanGrey = [](const QColor &c) {
        // A pixel counts as darker when its grey level lies more than 12 below that of the
        // out-of-date grey.
        return qGray(c.rgb()) < qGray(ui::marks::kOutOfDateText.rgb()) - 12;
    };
    for (const int at : {2, 3}) {
        QCOMPARE(countIn(grey, charBox(field(), at), darkerThanGrey), 0);
        QVERIFY(countIn(grey, charBox(field(), at), isGreyInk) > 3);
    }
    // The ~r at 0 and 1 keeps a red lean over the grey, with red more than 25 above green.
    for (const int at : {0, 1})
        QVERIFY2(countIn(grey, charBox(field(), at), [](const QColor &c) { return c.red() > c.green() + 25; }) > 3,
                 qPrintable(u"at %1"_s.arg(at)));

    // Selected, a code shows on the selection's ground like the rest.
    field()->setFocus();
    QTRY_VERIFY(field()->hasFocus());
    // Ctrl+A in the code field selects all four characters, and each box must still show the
    // highlight colour in more than three pixels.
    QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
    const QImage selected = shown();
    const QColor highlight = field()->palette().color(QPalette::Highlight);
    for (int at = 0; at < 4; ++at)
        QVERIFY2(countIn(selected, charBox(field(), at), [&](const QColor &c) { return c == highlight; }) > 3,
                 qPrintable(u"at %1"_s.arg(at)));
}

void TestCodeMarks::tooltipNamesTheCode_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("tip"); // its first line; empty for the field's own tooltip
    // The seven codes take positions 0 to 13, two each, followed by x at 14, the unknown ~x at 15
    // and 16, and ~~ at 17 and 18.
    const QString code = u"~r~g~b~k~B~I~Ux~x~~"_s;
    const QStringList names = {u"~r: Rot"_s,
                               u"~g: Grün"_s,
                               u"~b: Blau"_s,
                               u"~k: Schwarz"_s,
                               u"~B: Fett an/aus"_s,
                               u"~I: Kursiv an/aus"_s,
                               u"~U: Unterstrichen an/aus"_s};
    for (int i = 0; i < names.size(); ++i) {
        // Each code gets one row for its tilde at 2i and one for its letter at 2i+1, and both
        // expect its name.
        QTest::newRow(qPrintable(names[i] + u" tilde"_s)) << 2 * i << names[i];
        QTest::newRow(qPrintable(names[i] + u" letter"_s)) << 2 * i + 1 << names[i];
    }
    // An empty tip means this position shows the field's own tooltip, not a code's.
    QTest::newRow("shown character") << 14 << QString();
    QTest::newRow("tilde before an unknown letter") << 15 << QString();
    QTest::newRow("unknown letter") << 16 << QString();
    QTest::newRow("tilde before a tilde") << 17 << QString();
}

void TestCodeMarks::tooltipNamesTheCode()
{
    QFETCH(int, position);
    QFETCH(QString, tip);
    typeCode(u"~r~g~b~k~B~I~Ux~x~~"_s);
    const QString shown = tooltipAt(field(), position);
    if (tip.isEmpty())
        QCOMPARE(shown, field()->toolTip());
    else
        QCOMPARE(shown.section(u'\n', 0, 0), tip);
}

// The README's rule "Marks, not formats".
void TestCodeMarks::copyAndUndoCarryNoMarks()
{
    typeCode(QString::fromLatin1(kEveryCode));
    // Typing codes puts no character formats into the field, because the marks are only drawn.
    QVERIFY2(formatsInField(field()).isEmpty(), qPrintable(formatsInField(field())));
    QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(copied->text(), QString::fromLatin1(kEveryCode));
    Chars black;
    for (const char c : std::string(kEveryCode))
        black.push_back(fc(c, composition::kBlack));
    for (const QString &form : {u"text/rtf"_s, u"text/html"_s}) {
        // Each of RTF and HTML goes alone into its own mime data, so readPasted can read only that
        // form, and every character it gives must be plain black.
        QMimeData alone;
        alone.setData(form, copied->data(form));
        QCOMPARE(ui::readPasted(alone, composition::kMaxPreviewChars).chars, black);
    }
    // Undone and redone, the field's text is as plain as ever.
    field()->setCaret(field()->length());
    QTest::keyClicks(field(), u"~bz"_s);
    while (field()->document()->isUndoAvailable()) {
        QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(formatsInField(field()).isEmpty(), qPrintable(formatsInField(field())));
    }
    QTest::keyClick(field(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY2(formatsInField(field()).isEmpty(), qPrintable(formatsInField(field())));
}

QTEST_MAIN(TestCodeMarks)
#include "CodeMarksTest.moc"
