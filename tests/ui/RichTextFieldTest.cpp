/*
 * Qt Test cases for ui::RichTextField, each run on a fresh field that init() builds with Times New
 * Roman 15 in black and cleanup() destroys. The data-driven cases check that positions clamp to
 * the text, that insertion stops at setMaxLength and signals truncated, and that Windows-1252 text
 * round trips with CR LF as one position. Other cases check that the word wrap mode follows the
 * longest stretch without a break opportunity through every edit, undo and redo. The pixel cases
 * put a field in a window of its own and count highlight-coloured pixels in a grab of its
 * viewport.
 */
#include "ui/RichTextField.h"

#include "composition/PlainText.h"
#include "composition/Types.h"
#include "tests/ui/TestSupport.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using composition::FormattedChar;
using testsupport::runs;

// Lets QTest::addColumn and QFETCH carry std::string values in the data tables.
Q_DECLARE_METATYPE(std::string)

namespace {

// How many pixels of the field show the selection. Qt draws an unfocused selection in the inactive highlight colour,
// so both colours count.
int highlightedPixels(ui::RichTextField *field)
{
    const QColor active = field->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = field->palette().color(QPalette::Inactive, QPalette::Highlight);
    // The count compares exact colours, so pixels blended at a glyph's edge do not count.
    const QImage image = field->viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == active || image.pixelColor(x, y) == inactive;
    return count;
}

// A field in a window of its own, its eight characters selected.
ui::RichTextField *selectedField(QWidget &window)
{
    // The window owns the field as its parent and deletes it, so callers keep only the raw
    // pointer.
    auto *field = new ui::RichTextField(&window);
    field->setDefaultFormat(ui::timesNewRoman(15), composition::kBlack);
    field->setGeometry(0, 0, 200, 30);
    field->insertFormatted(runs({{u"WWWWWWWW"_s, testsupport::black}}));
    // Selects all eight characters, 0 through 8.
    field->setSelection(0, 8);
    return field;
}

} // namespace

class TestRichTextField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void positionsClampToText_data();
    void positionsClampToText();
    void insertionStopsAtLimit_data();
    void insertionStopsAtLimit();
    void formattedCharsStopAtEnd();
    void text1252RoundTrip();
    void selectionShowsOnlyWithFocus();
    void longStretchesWrapAnywhere_data();
    void longStretchesWrapAnywhere();
    void wrapFollowsEveryChange();
    void selectionShowsWhileContextMenuIsOpen();
    void typedMarkComposesWithTheLetterBefore_data();
    void typedMarkComposesWithTheLetterBefore();

private:
    // Rebuilt for every case by init(); cases that need a parent window build their own fields
    // instead.
    std::unique_ptr<ui::RichTextField> m_field;
};

// Runs once, before any case builds a field.
void TestRichTextField::initTestCase() { ui::registerFontSubstitutes(); }

void TestRichTextField::init()
{
    m_field = std::make_unique<ui::RichTextField>();
    m_field->setDefaultFormat(ui::timesNewRoman(15), composition::kBlack);
}

void TestRichTextField::cleanup() { m_field.reset(); }

void TestRichTextField::positionsClampToText_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    // The field holds "ab", a line break and "cd": five positions.
    QTest::newRow("inside") << 1 << 3 << 1 << 3;
    // Positions are a=0, b=1, the break=2, c=3, d=4; this row selects the break alone.
    QTest::newRow("across the break") << 2 << 1 << 2 << 1;
    // The end is clamped to 5, so 3 + 100 leaves a length of 5 - 3 = 2.
    QTest::newRow("length past the end") << 3 << 100 << 3 << 2;
    // The start is clamped to 5, and nothing lies past it, so the selection becomes a caret.
    QTest::newRow("start past the end") << 9 << 2 << 5 << 0;
    // The start is clamped to 0 and the length of 2 is kept.
    QTest::newRow("negative start") << -4 << 2 << 0 << 2;
    QTest::newRow("negative length is a caret") << 2 << -1 << 2 << 0;
    // start + length exceeds int's range, yet the expected length is what remains after the start:
    // 5 - 1 = 4.
    QTest::newRow("huge length") << 1 << std::numeric_limits<int>::max() << 1 << 4;
}

void TestRichTextField::positionsClampToText()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    m_field->setText1252("ab\r\ncd");
    // Six bytes give five positions, because CR LF counts as one.
    QCOMPARE(m_field->length(), 5);
    m_field->setSelection(start, length);
    QCOMPARE(m_field->selectionStart(), selectionStart);
    QCOMPARE(m_field->selectionLength(), selectionLength);
}

void TestRichTextField::insertionStopsAtLimit_data()
{
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<std::string>("inserted");
    QTest::addColumn<int>("taken");
    QTest::addColumn<QString>("text");
    // A limit of 5 over "abc": room for two more, plus whatever a selection frees.
    QTest::newRow("fits") << 3 << 0 << std::string("xy") << 2 << u"abcxy"_s;
    // The caret sits after "a" and the room is 5 - 3 = 2, so only "xy" goes in, giving "axybc".
    QTest::newRow("truncated at the limit") << 1 << 0 << std::string("xyz") << 2 << u"axybc"_s;
    QTest::newRow("selection frees room") << 0 << 3 << std::string("vwxyz") << 5 << u"vwxyz"_s;
    // Selecting "b" frees one place, so the room is 3 and "wxy" replaces it, giving "awxyc".
    QTest::newRow("selection frees some room") << 1 << 1 << std::string("wxyz") << 3 << u"awxyc"_s;
}

void TestRichTextField::insertionStopsAtLimit()
{
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(std::string, inserted);
    QFETCH(int, taken);
    QFETCH(QString, text);
    m_field->setMaxLength(5);
    m_field->setText1252("abc");
    m_field->setSelection(selectionStart, selectionLength);
    QSignalSpy limit(m_field.get(), &ui::RichTextField::truncated);
    // insertFormatted returns how many characters it took.
    QCOMPARE(m_field->insertFormatted(runs({{QString::fromStdString(inserted), testsupport::black}})), taken);
    QCOMPARE(m_field->toPlainText(), text);
    const bool truncated = taken < int(inserted.size());
    // truncated fires once exactly when fewer characters went in than were offered.
    QCOMPARE(limit.count(), truncated ? 1 : 0);
    // The caret ends right after the characters taken.
    QCOMPARE(m_field->selectionStart(), selectionStart + taken);
}

void TestRichTextField::formattedCharsStopAtEnd()
{
    m_field->insertFormatted(runs({{u"ab"_s, composition::kRed}}));
    // From position 1 only "b" remains, however long the request.
    QCOMPARE(m_field->formattedChars(1, 50).size(), std::size_t(1));
    // Position 2 is the end of "ab", so nothing follows it.
    QVERIFY(m_field->formattedChars(2, 3).empty());
    QVERIFY(m_field->formattedChars(7, 1).empty());
    QVERIFY(m_field->formattedChars(0, -1).empty());
    QCOMPARE(m_field->formattedChars(0, 2), runs({{u"ab"_s, composition::kRed}}));
}

void TestRichTextField::text1252RoundTrip()
{
    // The bytes hold three CR LF pairs, so there are four blocks and seven positions: a, break,
    // two high bytes, two breaks, z.
    const std::string bytes = "a\r\n\x80\xE9\r\n\r\nz";
    m_field->setText1252(bytes);
    QCOMPARE(m_field->document()->blockCount(), 4);
    QCOMPARE(m_field->length(), 7);
    // Reading back gives the same bytes, with each break written as CR LF again.
    QCOMPARE(testsupport::text1252(m_field.get()), bytes);
    QCOMPARE(m_field->toPlainText(), u"a\n€é\n\nz"_s);
    for (const FormattedChar &c : m_field->formattedChars(0, m_field->length())) {
        QCOMPARE(c.color, composition::kBlack);
        QVERIFY(c.styles.empty());
    }
    // Positions 1 to 4 cover the first break and the two high bytes; plainText writes the break as
    // CR LF.
    m_field->setSelection(1, 3);
    QCOMPARE(composition::plainText(m_field->formattedChars(m_field->selectionStart(), m_field->selectionLength())),
             std::string("\r\n\x80\xE9"));
}

void TestRichTextField::longStretchesWrapAnywhere_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("anywhere");
    const std::string words = "Die Gilde traf sich am Hafen von Tos. ";
    QTest::newRow("words") << words + words + words << false;
    // Per these rows, 256 characters without a break opportunity still wrap at words, and 257
    // switch the field to WrapAnywhere.
    QTest::newRow("a stretch as long as a word may be") << std::string(256, 'x') << false;
    QTest::newRow("one character longer") << std::string(257, 'x') << true;
    QTest::newRow("among words") << words + std::string(300, 'x') + words << true;
    // Each block holds 200 characters, so the line break keeps every stretch under the threshold.
    QTest::newRow("line breaks part it") << std::string(200, 'x') + "\r\n" + std::string(200, 'x') << false;
    // The no-break space 0xA0 offers no break, so 401 characters count as one stretch.
    QTest::newRow("no-break spaces do not") << std::string(200, 'x') + "\xA0" + std::string(200, 'x') << true;
}

// Qt's word wrap takes the square of a stretch's length without a break opportunity to lay it out.
// The README's rule "Long stretches wrap anywhere".
void TestRichTextField::longStretchesWrapAnywhere()
{
    QFETCH(std::string, text);
    QFETCH(bool, anywhere);
    m_field->setText1252(text);
    QCOMPARE(m_field->wordWrapMode(),
             anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void TestRichTextField::wrapFollowsEveryChange()
{
    m_field->setText1252(std::string(300, 'x'));
    QCOMPARE(m_field->wordWrapMode(), QTextOption::WrapAnywhere);
    // A space at 150 splits the 300 characters into two stretches of 150.
    m_field->setCaret(150);
    m_field->insertFormatted(runs({{u" "_s, testsupport::black}}));
    QCOMPARE(m_field->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Undo goes through the document directly, so the mode must follow the document's content and
    // not only the field's own insert calls.
    m_field->document()->undo();
    QCOMPARE(m_field->wordWrapMode(), QTextOption::WrapAnywhere);
    m_field->document()->redo();
    QCOMPARE(m_field->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// The field keeps its selection without the focus but does not show it, as the platform's rich-text fields do.
void TestRichTextField::selectionShowsOnlyWithFocus()
{
    QWidget window;
    ui::RichTextField *field = selectedField(window);
    // A second field gives the focus somewhere to go.
    auto *other = new ui::RichTextField(&window);
    other->setGeometry(0, 40, 200, 30);
    window.show();
    // Waits for the window to be exposed, since a grab before that shows nothing drawn.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    field->setFocus();
    // Focus arrives through events, so QTRY polls until it does.
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(highlightedPixels(field) > 50);

    other->setFocus();
    QTRY_VERIFY(!field->hasFocus());
    // The field has lost focus, so nothing may show highlighted, yet the next line shows the
    // selection is kept.
    QCOMPARE(highlightedPixels(field), 0);
    QCOMPARE(field->selectionLength(), 8);
}

// The field's context menu acts on the selection, so the selection stays in sight while the menu is open, although
// the menu takes the keyboard for as long.
void TestRichTextField::selectionShowsWhileContextMenuIsOpen()
{
    QWidget window;
    ui::RichTextField *field = selectedField(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());

    // -1 marks that the timer never measured.
    int whileOpen = -1;
    bool menuOpen = false;
    // The timer fires only once the event loop turns, and the context menu event blocks in the
    // menu's own loop, so the timer sees the open menu. It measures, then closes the menu so that
    // sendEvent returns.
    QTimer::singleShot(0, field, [&] {
        QWidget *menu = QApplication::activePopupWidget();
        menuOpen = qobject_cast<QMenu *>(menu) != nullptr;
        whileOpen = highlightedPixels(field);
        if (menu)
            menu->close();
    });
    const QPoint at = field->cursorRect().center();
    // The event carries both the viewport-local point and its global position.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->viewport()->mapToGlobal(at));
    QApplication::sendEvent(field->viewport(), &event);
    QVERIFY(menuOpen);
    QVERIFY2(whileOpen > 50, qPrintable(u"%1 pixels of the selection shown"_s.arg(whileOpen)));
}

// Expands to the main() that runs the slots declared above.
QTEST_MAIN(TestRichTextField)
void TestRichTextField::typedMarkComposesWithTheLetterBefore_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // "u" followed by a combining diaeresis composes into the single character U+00FC.
    QTest::newRow("u and a diaeresis") << u"u\u0308"_s << u"\u00FC"_s;
    // "g" with an acute has no single Windows-1252 character, so the pair becomes one "?".
    QTest::newRow("a letter the code page lacks") << u"g\u0301"_s << u"?"_s;
    // Per this row, a mark with no letter before it becomes "?" and the space stays.
    QTest::newRow("a mark after a space") << u" \u0301"_s << u" ?"_s;
}

void TestRichTextField::typedMarkComposesWithTheLetterBefore()
{
    // A dead key or an input method may type a letter and then its mark, as decomposed text brings them.
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    m_field->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_field.get()));
    for (const QChar c : typed) {
        // Key code 0 with text only, one event per QChar, so the mark arrives as its own key after
        // the letter.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(m_field.get(), &press);
    }
    QCOMPARE(m_field->toPlainText(), expected);
}

#include "RichTextFieldTest.moc"
