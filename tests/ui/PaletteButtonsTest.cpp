/*
 * Drives the main form's character palette and its colour and style buttons through simulated
 * mouse and key input, then checks the preview's formatted characters, caret, selection,
 * clipboard, focus and generated code. A pick is a press on the palette's viewport at a point
 * inside one character's box, found from that character's position, so every pick test relies on
 * the palette layout that paletteLinesDoNotWrap and the box-width checks guard. Buttons are looked
 * up by object name and clicked as a player would. Reading the code first clicks the generate
 * button, so each read also generates. Each slot that has a _data twin runs once per row added
 * there.
 */
#include "composition/Cp1252.h"
#include "composition/Palette.h"
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CharacterPalette.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <numeric>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace testsupport;
using composition::FormattedChar;
using composition::TColor;
using composition::TFontStyles;

namespace {

// Where styleTables aims the buttons: at a character made the target by a press right after it, at
// the same with the caret then moved one step on, or at a one-character selection.
enum Target
{
    Picked,
    PickedCaretMoved,
    Selected
};

} // namespace

// QTest runs each private slot as one test; a slot with a _data twin runs once per row and fetches
// that row's columns by name.
class TestPaletteButtons : public FormTestBase
{
    Q_OBJECT

private slots:

    // Palette layout: what the palette holds, that none of its lines wraps, and how characters
    // without ink are drawn.
    void paletteHoldsTheSixLines();
    void paletteLinesDoNotWrap();
    void inklessCharactersShowAsShadedBoxes_data();
    void inklessCharactersShowAsShadedBoxes();

    // Picks: what a press in the palette inserts, where it lands, and when it inserts nothing or
    // fails to count as a pick.
    void pickInsertsPressedCharacter_data();
    void pickInsertsPressedCharacter();
    void pickGoesToCaret_data();
    void pickGoesToCaret();
    void pressBesideCharactersInsertsNothing_data();
    void pressBesideCharactersInsertsNothing();
    void pickKeepsClipboardAndFocus();
    void everyMouseButtonPicks_data();
    void everyMouseButtonPicks();
    void doubleClickPicksTwice();
    void pickAtPreviewLimitInsertsNothing();
    void pickAfterGeneratingGoesToCaret_data();
    void pickAfterGeneratingGoesToCaret();

    // Buttons: which character or selection they act on, and how colours and styles combine on it.
    void buttonActsOnPickedCharacter_data();
    void buttonActsOnPickedCharacter();
    void buttonFollowsPickAfterHome();
    void buttonActsBeforeAClickInsideASelection();
    void buttonWithoutTargetChangesNothing_data();
    void buttonWithoutTargetChangesNothing();
    void colourButtonOnSelection_data();
    void colourButtonOnSelection();
    void styleButtonOnSelection_data();
    void styleButtonOnSelection();
    void styleTables_data();
    void styleTables();
    void typingAfterButtonTakesNewFormat();
    void undoAndRedo();

private:
    // Not const, because reading the code first clicks the generate button, which changes the code
    // field.
    QString code();
    QRect charBox(int position) const { return testsupport::charBox(m_form->RichEdit3, position); }
    int palettePosition(unsigned char byte) const { return testsupport::palettePosition(m_form->RichEdit3, byte); }
    void pressPalette(QPoint at);
    // fraction is handed to pointIn along with the palette position; the data rows use 0.25 for a
    // character box's left half and 0.75 for its right half.
    void pick(unsigned char byte, qreal fraction = 0.5)
    {
        pressPalette(pointIn(m_form->RichEdit3, palettePosition(byte), fraction));
    }
    // Buttons are found by object name, so renaming a button on the form breaks every slot that
    // clicks it.
    QPushButton *button(const QString &name) const { return m_form->findChild<QPushButton *>(name); }
    void click(const QString &name) { QTest::mouseClick(button(name), Qt::LeftButton); }
};

QString TestPaletteButtons::code()
{
    // Generating first makes the code field hold the code for the preview as it is now; the field
    // is then read back as text.
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    return fromBytes(text1252(m_form->RichEdit2));
}

void TestPaletteButtons::pressPalette(QPoint at)
{
    // A full left-button press and release at one point; everyMouseButtonPicks sends other buttons
    // directly instead of through here.
    QTest::mouseClick(m_form->RichEdit3->viewport(), Qt::LeftButton, {}, at);
}

void TestPaletteButtons::paletteHoldsTheSixLines()
{
    ui::CharacterPalette *palette = m_form->RichEdit3;
    // Picks must insert into the preview and never edit the palette itself.
    QVERIFY(palette->isReadOnly());
    // Read through the field, which knows the characters it draws as boxes of their own.
    std::vector<std::string> lines(1);
    // Splits the palette's characters at each kLineBreak: lines starts with one empty string and
    // gains one more per break, so five breaks give six lines.
    for (const composition::FormattedChar &c : palette->formattedChars(0, palette->length())) {
        if (c.ch == composition::kLineBreak)
            lines.emplace_back();
        else
            lines.back() += char(c.ch);
    }
    // Compared with composition::paletteLines() itself, so the field must show exactly those lines
    // in exactly that order.
    QCOMPARE(lines, composition::paletteLines());

    const std::string all = std::accumulate(lines.begin(), lines.end(), std::string());
    // The six lines joined without their breaks must hold 216 characters.
    QCOMPARE(all.size(), std::size_t(216));
    // Codes 32 to 255 make 224; with the eight listed ones absent and each of the other 216
    // present exactly once, they account for every character in all, so there is room for no
    // duplicates and no extras.
    for (int code = 32; code <= 255; ++code) {
        const bool absent = code == 129 || code == 141 || code == 142 || code == 143 || code == 144 || code == 157 ||
                            code == 158 || code == 160;
        // Both sides go through the same char conversion, so codes above 127 compare equal whether
        // char is signed or not.
        const auto count = std::count(all.begin(), all.end(), char(code));
        QVERIFY2(count == (absent ? 0 : 1), qPrintable(u"code %1 appears %2 times"_s.arg(code).arg(count)));
    }
    // Each line is one block: 216 characters and the five breaks between the six lines.
    QCOMPARE(palette->length(), 216 + 5);
}

void TestPaletteButtons::paletteLinesDoNotWrap()
{
    const QTextDocument *doc = m_form->RichEdit3->document();
    // One block per palette line, six in all.
    QCOMPARE(doc->blockCount(), 6);
    // A line count of 1 per block means each palette line lays out on a single row at the field's
    // present width.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        QVERIFY2(
            block.layout()->lineCount() == 1,
            qPrintable(u"line %1 wraps into %2 lines"_s.arg(block.blockNumber()).arg(block.layout()->lineCount())));
    // All six lines are on screen, so every character can be pressed.
    const QTextBlock last = doc->lastBlock();
    // The line's rect is relative to its block's layout, so it is shifted by the layout's position
    // before its bottom is compared with the viewport's height.
    const QRectF lastLine = last.layout()->lineAt(0).rect().translated(last.layout()->position());
    QVERIFY(lastLine.bottom() <= m_form->RichEdit3->viewport()->height());
}

void TestPaletteButtons::inklessCharactersShowAsShadedBoxes_data()
{
    QTest::addColumn<int>("byte");
    QTest::newRow("soft hyphen") << 0xAD;
    QTest::newRow("DEL") << 0x7F;
}

// The font draws these two as nothing; a box shaded against the field's ground shows where to press.
// The README's rule "Inkless characters are boxes".
void TestPaletteButtons::inklessCharactersShowAsShadedBoxes()
{
    QFETCH(int, byte);
    // The box must be at least 4 pixels wide, so a press aimed inside it lands on that character.
    const QRect box = charBox(palettePosition(static_cast<unsigned char>(byte)));
    QVERIFY2(box.width() >= 4, qPrintable(u"box %1 px wide"_s.arg(box.width())));
    // Grabs the viewport as drawn; every pixel in the box that differs from the field's Base
    // colour counts as shaded.
    const QImage drawn = m_form->RichEdit3->viewport()->grab().toImage();
    const QColor ground = m_form->RichEdit3->palette().color(QPalette::Base);
    int shaded = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (QColor(drawn.pixel(x, y)) != ground)
                ++shaded;
    // More than a third of the box must be shaded; a 6 by 18 box of 108 pixels needs at least 37
    // shaded ones.
    QVERIFY2(shaded > box.width() * box.height() / 3,
             qPrintable(u"%1 of %2 pixels shaded"_s.arg(shaded).arg(box.width() * box.height())));
}

void TestPaletteButtons::pickInsertsPressedCharacter_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<qreal>("fraction");
    // Bytes from high to low, including the two inkless ones and narrow characters such as i, |
    // and !, each pressed once in each half of its box.
    const std::initializer_list<unsigned char> bytes{0xFF, 0xD9, 0xB8, 0xAD, 0x9F, 0x8C, 0x80,
                                                     0x7F, 'A',  'i',  '|',  '!',  ' '};
    for (const unsigned char byte : bytes) {
        // Row names show the character and its byte as two hex digits, such as "A (0x41)".
        const QString name = u"%1 (0x%2)"_s.arg(QChar(composition::toUnicode(byte))).arg(byte, 2, 16, QChar(u'0'));
        QTest::addRow("%s, left half", qPrintable(name)) << int(byte) << 0.25;
        QTest::addRow("%s, right half", qPrintable(name)) << int(byte) << 0.75;
    }
}

// The README's rule "Pick under the pointer".
void TestPaletteButtons::pickInsertsPressedCharacter()
{
    QFETCH(int, byte);
    QFETCH(qreal, fraction);
    const int position = palettePosition(static_cast<unsigned char>(byte));
    // A negative position would mean the byte is not in the palette at all.
    QVERIFY(position >= 0);
    const QRect box = charBox(position);
    QVERIFY2(box.width() >= 4, qPrintable(u"box %1 px wide"_s.arg(box.width())));

    pick(static_cast<unsigned char>(byte), fraction);
    // A pick into the empty preview inserts the byte in black and leaves the caret after it, at 1,
    // with no selection.
    QCOMPARE(previewChars(), (Chars{fc(char(byte), composition::kBlack)}));
    ui::RichTextField *preview = m_form->RichEdit1;
    QCOMPARE(preview->selectionStart(), 1);
    QCOMPARE(preview->selectionLength(), 0);
    // A cursor at 1 reports the format of the character before it, which is the one just inserted.
    QTextCursor inserted(preview->document());
    inserted.setPosition(1);
    // The inserted character takes the family of ui::timesNewRoman(15) and a size of 15 pixels.
    QCOMPARE(inserted.charFormat().font().family(), ui::timesNewRoman(15).family());
    QCOMPARE(inserted.charFormat().font().pixelSize(), 15);
    // The buttons act on the character just picked.
    click(u"BitBtn1"_s);
    QCOMPARE(previewChars(), (Chars{fc(char(byte), composition::kRed)}));
}

void TestPaletteButtons::pickGoesToCaret_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    // The preview holds "xyz", red and bold; the picked A is black and regular wherever it lands.
    QTest::newRow("caret at 0") << 0 << 0 << u"Axyz"_s << 1;
    // anchor and position set the preview's cursor before the pick; text is the expected plain
    // text and caret is where the caret ends, right after the A.
    QTest::newRow("caret inside") << 1 << 1 << u"xAyz"_s << 2;
    QTest::newRow("caret at the end") << 3 << 3 << u"xyzA"_s << 4;
    QTest::newRow("selection replaced") << 1 << 2 << u"xAz"_s << 2;
    // Anchor 3 and position 1 select y and z backwards; the A replaces both, giving "xA" with the
    // caret at 2.
    QTest::newRow("backward selection replaced") << 3 << 1 << u"xA"_s << 2;
    QTest::newRow("everything replaced") << 0 << 3 << u"A"_s << 1;
}

void TestPaletteButtons::pickGoesToCaret()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(int, caret);
    ui::RichTextField *preview = m_form->RichEdit1;
    // The neighbours are red with a style set, so a black A shows that the pick did not take the
    // format of the text around it.
    preview->insertFormatted(
        Chars{fc('x', composition::kRed, B), fc('y', composition::kRed, B), fc('z', composition::kRed, B)});
    QTextCursor cursor = preview->textCursor();
    // Setting the anchor first and then the position with KeepAnchor allows a backward selection
    // when position is below anchor.
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    preview->setTextCursor(cursor);

    pick('A');
    QCOMPARE(preview->toPlainText(), text);
    // caret - 1 is the A's index.
    QCOMPARE(preview->formattedChars(caret - 1, 1), (Chars{fc('A', composition::kBlack)}));
    QCOMPARE(preview->textCursor().position(), caret);
    QVERIFY(!preview->textCursor().hasSelection());
    // ROT colours the A just picked and nothing else.
    Chars expected = previewChars();
    expected[std::size_t(caret - 1)].color = composition::kRed;
    click(u"BitBtn1"_s);
    QCOMPARE(previewChars(), expected);
}

void TestPaletteButtons::pressBesideCharactersInsertsNothing_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("below");
    for (int line = 0; line < 6; ++line)
        QTest::addRow("right of line %d", line) << line << false;
    QTest::newRow("below the last line") << 5 << true;
}

// The README's rule "Pick beside the text".
void TestPaletteButtons::pressBesideCharactersInsertsNothing()
{
    QFETCH(int, line);
    QFETCH(bool, below);
    const QTextBlock block = m_form->RichEdit3->document()->findBlockByNumber(line);
    // block.length() counts the block's trailing separator, so position + length - 2 is its last
    // character; a block at 0 of length 41 ends at 39.
    const int lastChar = block.position() + block.length() - 2;
    const QRect box = charBox(lastChar);
    const QSize viewport = m_form->RichEdit3->viewport()->size();
    // 3 pixels past the right edge of the last box, or 3 below it for the last line, is beside the
    // text yet still inside the palette.
    const QPoint at = below ? QPoint(box.center().x(), box.bottom() + 3) : QPoint(box.right() + 3, box.center().y());
    QVERIFY2(QRect(QPoint(), viewport).contains(at), "the press must still land in the palette");

    ui::RichTextField *preview = m_form->RichEdit1;
    // Picks a then b and moves the caret back to 1, so anything the press inserted would show up
    // between them.
    pick('a');
    pick('b');
    QTest::keyClick(preview, Qt::Key_Left);
    pressPalette(at);
    QCOMPARE(preview->toPlainText(), u"ab"_s);
    // The caret stays at 1 after the press.
    QCOMPARE(preview->selectionStart(), 1);
    // The press counted as no pick: the buttons still act on the b picked last.
    click(u"BitBtn1"_s);
    QCOMPARE(previewChars(), (Chars{fc('a', composition::kBlack), fc('b', composition::kRed)}));
}

// The README's rules "Clicks keep the focus" and "A pick leaves the clipboard as it was".
void TestPaletteButtons::pickKeepsClipboardAndFocus()
{
    QGuiApplication::clipboard()->setText(u"keep"_s);
    pick('A');
    QCOMPARE(m_form->RichEdit1->toPlainText(), u"A"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"keep"_s);
    QCOMPARE(QApplication::focusWidget(), m_form->RichEdit1);
    // Each of the seven buttons must hand the focus back to the preview after its click.
    for (const QString &name :
         {u"BitBtn2"_s, u"BitBtn1"_s, u"BitBtn3"_s, u"BitBtn4"_s, u"BitBtn5"_s, u"BitBtn6"_s, u"BitBtn7"_s}) {
        click(name);
        QVERIFY2(QApplication::focusWidget() == m_form->RichEdit1, qPrintable(name));
    }
    // A second pick, after the buttons, still leaves the focus in the preview and the clipboard
    // unchanged.
    pick('B');
    QCOMPARE(QApplication::focusWidget(), m_form->RichEdit1);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"keep"_s);
    // With the focus still in the preview, typing goes on right after the pick.
    QTest::keyClicks(QApplication::focusWidget(), u"c"_s);
    QCOMPARE(m_form->RichEdit1->toPlainText(), u"ABc"_s);
}

void TestPaletteButtons::everyMouseButtonPicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

// The README's rule "Any button picks".
void TestPaletteButtons::everyMouseButtonPicks()
{
    QFETCH(Qt::MouseButton, button);
    // Presses with the row's button directly, because pick always goes through the left button.
    QTest::mouseClick(m_form->RichEdit3->viewport(), button, {}, pointIn(m_form->RichEdit3, palettePosition('M'), 0.5));
    QCOMPARE(previewChars(), (Chars{fc('M', composition::kBlack)}));
    QCOMPARE(QApplication::focusWidget(), m_form->RichEdit1);
    // It was a pick like any other: the buttons act on the M.
    click(u"BitBtn1"_s);
    // code() generates, so the red M reads back as "~rM".
    QCOMPARE(code(), u"~rM"_s);
}

// The README's rule "Double-click picks twice".
void TestPaletteButtons::doubleClickPicksTwice()
{
    const QPoint at = pointIn(m_form->RichEdit3, palettePosition('Q'), 0.5);
    QWidget *viewport = m_form->RichEdit3->viewport();
    // A press and release come before the double-click event, and its own release after it, in the
    // order a real mouse sends them; the result must be two Qs.
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QCOMPARE(m_form->RichEdit1->toPlainText(), u"QQ"_s);
    // The second Q is the character just picked.
    click(u"BitBtn1"_s);
    QCOMPARE(previewChars(), (Chars{fc('Q', composition::kBlack), fc('Q', composition::kRed)}));
}

void TestPaletteButtons::pickAtPreviewLimitInsertsNothing()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    // Fills the preview to one below kMaxPreviewChars and puts the caret at 10, so the pick lands
    // inside the filler.
    preview->insertFormatted(fillerChars(composition::kMaxPreviewChars - 1));
    preview->setCaret(10);
    // A takes the last free place, bringing the length to the limit.
    pick('A');
    QCOMPARE(preview->length(), int(composition::kMaxPreviewChars));
    // B finds no room and inserts nothing.
    pick('B');
    QCOMPARE(preview->length(), int(composition::kMaxPreviewChars));
    QVERIFY(!preview->toPlainText().contains(u'B'));
    // A pick that did not fit is no pick: the buttons still act on the A.
    click(u"BitBtn1"_s);
    // Positions 9 to 11 are the filler before, the red A at 10 and the filler after, which the
    // test expects as black x.
    QCOMPARE(preview->formattedChars(9, 3),
             (Chars{fc('x', composition::kBlack), fc('A', composition::kRed), fc('x', composition::kBlack)}));
}

void TestPaletteButtons::pickAfterGeneratingGoesToCaret_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("caret");
    // 61 and 70 characters are both past the 60 that generating reads.
    QTest::newRow("61 characters, caret at the end") << 61 << 61;
    QTest::newRow("61 characters, caret before the 61st") << 61 << 60;
    QTest::newRow("70 characters, caret at the start") << 70 << 0;
    QTest::newRow("70 characters, caret inside") << 70 << 30;
}

// Generating reads the first 60 characters without moving the caret, so the next pick lands where the player left
// it and replaces nothing.
// The README's rule "Generating moves nothing".
void TestPaletteButtons::pickAfterGeneratingGoesToCaret()
{
    QFETCH(int, length);
    QFETCH(int, caret);
    ui::RichTextField *preview = m_form->RichEdit1;
    Chars chars;
    for (int i = 0; i < length; ++i)
        chars.push_back(fc(char('a' + i % 26), composition::kBlack));
    preview->insertFormatted(chars);
    preview->setCaret(caret);

    // The code is a two-character prefix plus the first 60 characters, 62 in all, however long the
    // preview is beyond 60.
    QCOMPARE(code().size(), 2 + 60);
    pick('Z');
    // The expected preview has Z inserted at the caret with nothing replaced, and the caret one
    // place further on.
    chars.insert(chars.begin() + caret, fc('Z', composition::kBlack));
    QCOMPARE(previewChars(), chars);
    QCOMPARE(preview->selectionStart(), caret + 1);
    QCOMPARE(preview->selectionLength(), 0);
}

void TestPaletteButtons::buttonActsOnPickedCharacter_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    // Each row picks A and clicks one button; a colour button changes the prefix, while a style
    // button keeps "~k" and adds its own mark before the A.
    QTest::newRow("SCHWARZ") << u"BitBtn2"_s << u"~kA"_s;
    QTest::newRow("ROT") << u"BitBtn1"_s << u"~rA"_s;
    QTest::newRow("GRÜN") << u"BitBtn3"_s << u"~gA"_s;
    QTest::newRow("BLAU") << u"BitBtn4"_s << u"~bA"_s;
    QTest::newRow("FETT") << u"BitBtn5"_s << u"~k~BA"_s;
    QTest::newRow("KURSIV") << u"BitBtn6"_s << u"~k~IA"_s;
    QTest::newRow("UNTERSTR.") << u"BitBtn7"_s << u"~k~UA"_s;
}

void TestPaletteButtons::buttonActsOnPickedCharacter()
{
    QFETCH(QString, button);
    QFETCH(QString, expected);
    pick('A');
    click(button);
    QCOMPARE(code(), expected);
    // The button leaves the caret where the pick put it.
    QCOMPARE(m_form->RichEdit1->selectionStart(), 1);
    QCOMPARE(m_form->RichEdit1->selectionLength(), 0);
}

// The README's rule "Pick is the target".
void TestPaletteButtons::buttonFollowsPickAfterHome()
{
    // After A and B, Home moves the caret to 0 and C is picked there, so the button acts on C and
    // not on B at the end.
    pick('A');
    pick('B');
    QTest::keyClick(m_form->RichEdit1, Qt::Key_Home);
    pick('C');
    QCOMPARE(m_form->RichEdit1->toPlainText(), u"CAB"_s);
    click(u"BitBtn1"_s);
    // Only C is red; the code switches back to "~k" before A and B.
    QCOMPARE(code(), u"~rC~kAB"_s);
}

// Qt moves the caret only on the release of a press inside a selection, so that the selection can still be dragged.
void TestPaletteButtons::buttonActsBeforeAClickInsideASelection()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    QTest::keyClicks(preview, u"abcdefgh"_s);
    // Ctrl+A selects all eight characters.
    QTest::keyClick(preview, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(preview->selectionLength(), 8);
    const QPoint at = caretPoint(preview, 4);

    // On the press, InsertPos already becomes 4 while the whole selection stays; only the release
    // collapses it to the caret.
    QTest::mousePress(preview->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(m_form->InsertPos, 4);
    QCOMPARE(preview->selectionLength(), 8);
    QTest::mouseRelease(preview->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(preview->selectionStart(), 4);
    QCOMPARE(preview->selectionLength(), 0);

    // The button acts on d, the character before the pressed position 4.
    click(u"BitBtn1"_s);
    QCOMPARE(code(), u"~kabc~rd~kefgh"_s);
}

void TestPaletteButtons::buttonWithoutTargetChangesNothing_data()
{
    QTest::addColumn<bool>("stale");
    QTest::newRow("nothing picked yet") << false;
    QTest::newRow("picked character deleted") << true;
}

void TestPaletteButtons::buttonWithoutTargetChangesNothing()
{
    QFETCH(bool, stale);
    ui::RichTextField *preview = m_form->RichEdit1;
    // Picks A and B, then Backspace deletes B, the character picked last, so the buttons' target
    // is gone.
    if (stale) {
        pick('A');
        pick('B');
        QTest::keyClick(preview, Qt::Key_Backspace);
    } else {
        // Typed rather than picked, so no pick has happened yet.
        QTest::keyClicks(preview, u"ab"_s);
    }
    const Chars before = previewChars();
    const int caret = preview->selectionStart();
    for (const QString &name :
         {u"BitBtn2"_s, u"BitBtn1"_s, u"BitBtn3"_s, u"BitBtn4"_s, u"BitBtn5"_s, u"BitBtn6"_s, u"BitBtn7"_s}) {
        click(name);
        // The failure message names the button that changed the preview.
        QVERIFY2(describe(previewChars()) == describe(before), qPrintable(name));
        QCOMPARE(preview->selectionStart(), caret);
        QCOMPARE(preview->selectionLength(), 0);
    }
    // Nor does the caret's format change: what is typed next still follows the text before it.
    QTest::keyClicks(preview, u"z"_s);
    // z follows the black text before it, not a colour left behind by a button.
    QCOMPARE(preview->formattedChars(caret, 1), (Chars{fc('z', composition::kBlack)}));
}

void TestPaletteButtons::colourButtonOnSelection_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<TColor>("colour");
    QTest::addColumn<bool>("backward");
    // The backward rows select the same two characters, from 3 back to 1.
    QTest::newRow("SCHWARZ") << u"BitBtn2"_s << composition::kBlack << false;
    QTest::newRow("ROT") << u"BitBtn1"_s << composition::kRed << false;
    QTest::newRow("GRÜN") << u"BitBtn3"_s << composition::kGreen << true;
    QTest::newRow("BLAU") << u"BitBtn4"_s << composition::kBlue << true;
}

// The README's rule "Selection first".
void TestPaletteButtons::colourButtonOnSelection()
{
    QFETCH(QString, button);
    QFETCH(TColor, colour);
    QFETCH(bool, backward);
    ui::RichTextField *preview = m_form->RichEdit1;
    // start already holds the d; only a, b and c are inserted, and the d comes from the pick.
    const Chars start{fc('a', composition::kBlue, B), fc('b', composition::kBlack, I), fc('c', composition::kGreen),
                      fc('d', composition::kBlack)};
    preview->insertFormatted(Chars(start.begin(), start.begin() + 3));
    // The selection covers b and c; the d picked just before must not get in the way.
    pick('d');
    // Selects b and c after the pick has made d the buttons' character; the selection must win.
    preview->setSelection(1, 2);
    if (backward) {
        QTextCursor cursor = preview->textCursor();
        cursor.setPosition(3);
        cursor.setPosition(1, QTextCursor::KeepAnchor);
        preview->setTextCursor(cursor);
    }
    const int anchor = preview->textCursor().anchor();
    const int position = preview->textCursor().position();

    click(button);
    // Only the colour of b and c changes; their style sets stay, and a and d are untouched.
    const Chars expected{start[0], fc('b', colour, I), fc('c', colour), start[3]};
    QCOMPARE(previewChars(), expected);
    // The selection survives in its own direction, anchor and position each unchanged.
    QCOMPARE(preview->textCursor().anchor(), anchor);
    QCOMPARE(preview->textCursor().position(), position);
}

void TestPaletteButtons::styleButtonOnSelection_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("styles");
    // Selected: italic, underlined, plain, bold italic, struck out; each changes from its own set.
    QTest::newRow("FETT") << u"BitBtn5"_s << u"BI BU B B B"_s;
    QTest::newRow("KURSIV") << u"BitBtn6"_s << u"I IU I I I"_s;
    QTest::newRow("UNTERSTR.") << u"BitBtn7"_s << u"IU U U BIU U"_s;
}

void TestPaletteButtons::styleButtonOnSelection()
{
    QFETCH(QString, button);
    QFETCH(QString, styles);
    ui::RichTextField *preview = m_form->RichEdit1;
    // The five selected characters differ in colour, so a style button that touched colour would
    // fail.
    const TColor colours[] = {composition::kRed, composition::kGreen, composition::kBlue, composition::kBlack,
                              composition::kRed};
    const unsigned sets[] = {I, U, 0, B | I, S};
    // The characters '<' and '>' flank the selection with style sets of their own and must come
    // through unchanged.
    Chars start{fc('<', composition::kBlack, B)};
    for (int i = 0; i < 5; ++i)
        start.push_back(fc(char('a' + i), colours[i], sets[i]));
    start.push_back(fc('>', composition::kBlack, I));
    preview->insertFormatted(start);
    // Selects indexes 1 to 5, the five middle characters.
    preview->setSelection(1, 5);

    click(button);
    Chars expected = start;
    const QStringList results = styles.split(u' ');
    for (int i = 0; i < 5; ++i) {
        unsigned bits = 0;
        for (const auto &[bit, letter] : {std::pair{B, u'B'}, {I, u'I'}, {U, u'U'}})
            if (results[i].contains(letter))
                bits |= bit;
        expected[std::size_t(i) + 1].styles = TFontStyles(bits);
    }
    QCOMPARE(previewChars(), expected);
    QCOMPARE(preview->selectionStart(), 1);
    QCOMPARE(preview->selectionLength(), 5);
}

void TestPaletteButtons::styleTables_data()
{
    QTest::addColumn<FormattedChar>("start");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<FormattedChar>("result");
    QTest::addColumn<int>("target");

    struct Row
    {
        const char *name;
        FormattedChar start;
        QStringList buttons;
        FormattedChar result;
    };
    const QString fett = u"BitBtn5"_s, kursiv = u"BitBtn6"_s, unterstr = u"BitBtn7"_s;
    // Each row gives a start character, the buttons clicked in order, and the one expected result.
    const Row rows[] = {
        {"FETT on italic", fc('A', composition::kRed, I), {fett}, fc('A', composition::kRed, B | I)},
        {"FETT twice on italic", fc('A', composition::kRed, I), {fett, fett}, fc('A', composition::kRed, B)},
        {"KURSIV on bold italic", fc('A', composition::kBlue, B | I), {kursiv}, fc('A', composition::kBlue, I)},
        {"UNTERSTR. on bold", fc('A', composition::kGreen, B), {unterstr}, fc('A', composition::kGreen, B | U)},
        {"KURSIV on underlined", fc('A', composition::kRed, U), {kursiv}, fc('A', composition::kRed, I | U)},
        {"UNTERSTR. on all three", fc('A', composition::kRed, B | I | U), {unterstr}, fc('A', composition::kRed, U)},
        {"FETT on struck out", fc('A', composition::kBlue, S), {fett}, fc('A', composition::kBlue, B)},
        {"KURSIV on bold struck out", fc('A', composition::kRed, B | S), {kursiv}, fc('A', composition::kRed, I)},
        {"ROT keeps bold italic",
         fc('A', composition::kBlue, B | I),
         {u"BitBtn1"_s},
         fc('A', composition::kRed, B | I)},
        {"SCHWARZ keeps underline", fc('A', composition::kRed, U), {u"BitBtn2"_s}, fc('A', composition::kBlack, U)},
        {"BLAU then FETT", fc('A', composition::kBlack), {u"BitBtn4"_s, fett}, fc('A', composition::kBlue, B)},
    };
    // Each row runs three times, once for each Target.
    for (const Row &row : rows) {
        QTest::addRow("%s, picked", row.name) << row.start << row.buttons << row.result << int(Picked);
        QTest::addRow("%s, picked, caret moved on", row.name)
            << row.start << row.buttons << row.result << int(PickedCaretMoved);
        QTest::addRow("%s, selected", row.name) << row.start << row.buttons << row.result << int(Selected);
    }
}

void TestPaletteButtons::styleTables()
{
    QFETCH(FormattedChar, start);
    QFETCH(QStringList, buttons);
    QFETCH(FormattedChar, result);
    QFETCH(int, target);
    ui::RichTextField *preview = m_form->RichEdit1;
    // Neighbours on both sides must come through untouched; their styles differ from every start set, so a button
    // that read the wrong character would give a different result.
    const FormattedChar left = fc('x', composition::kGreen, U);
    const FormattedChar right = fc('y', composition::kBlue, B | U);
    preview->insertFormatted(Chars{left, start, right});
    if (target == Selected) {
        // A selection of only the middle character.
        preview->setSelection(1, 1);
    } else {
        // A press right after A makes it the buttons' character, as a pick of it would.
        pressAt(preview, 2);
        // The caret moves on after the press; the button must still act on the character before
        // the pressed point.
        if (target == PickedCaretMoved)
            QTest::keyClick(preview, Qt::Key_Right);
    }
    for (const QString &name : buttons)
        click(name);
    QCOMPARE(previewChars(), (Chars{left, result, right}));
    // After the caret has moved on, its final place is not checked.
    if (target != PickedCaretMoved) {
        // Buttons leave the selection at 1 with length 1, or the caret at 2 where the press put
        // it.
        QCOMPARE(preview->selectionStart(), target == Selected ? 1 : 2);
        QCOMPARE(preview->selectionLength(), target == Selected ? 1 : 0);
    }
}

void TestPaletteButtons::typingAfterButtonTakesNewFormat()
{
    pick('A');
    click(u"BitBtn1"_s);
    click(u"BitBtn5"_s);
    // Types into whatever holds the focus, which the buttons leave at the preview.
    QTest::keyClicks(QApplication::focusWidget(), u"x"_s);
    // x takes the red colour and the style set that the buttons gave the A before it.
    QCOMPARE(previewChars(), (Chars{fc('A', composition::kRed, B), fc('x', composition::kRed, B)}));
    // One colour mark and one style mark before A, and none between A and x.
    QCOMPARE(code(), u"~r~BAx"_s);
}

// Each of the player's actions is one step back and forth: the typing, the pick, the colour and the style.
void TestPaletteButtons::undoAndRedo()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    const TColor black = composition::kBlack, red = composition::kRed;
    // states[i] is the preview after the i-th action: empty, ab typed, C picked, C turned red, C
    // styled.
    const std::vector<Chars> states{
        {},
        {fc('a', black), fc('b', black)},
        {fc('a', black), fc('b', black), fc('C', black)},
        {fc('a', black), fc('b', black), fc('C', red)},
        {fc('a', black), fc('b', black), fc('C', red, B)},
    };
    QTest::keyClicks(preview, u"ab"_s);
    pick('C');
    click(u"BitBtn1"_s);
    click(u"BitBtn5"_s);
    QCOMPARE(previewChars(), states.back());
    // With five states there are four undos, each going back exactly one state, down to the empty
    // preview.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        QTest::keySequence(preview, QKeySequence::Undo);
        QCOMPARE(previewChars(), states[i - 1]);
    }
    // Four redos walk forward again through the same states.
    for (std::size_t i = 1; i < states.size(); ++i) {
        QTest::keySequence(preview, QKeySequence::Redo);
        QCOMPARE(previewChars(), states[i]);
    }
    // After the redos the generated code matches the final state.
    QCOMPARE(code(), u"~kab~r~BC"_s);
}

QTEST_MAIN(TestPaletteButtons)
#include "PaletteButtonsTest.moc"
