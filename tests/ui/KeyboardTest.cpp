#include "composition/Cp1252.h"
#include "composition/Palette.h"
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CharacterPalette.h"
#include "ui/CodeSync.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"
#include "ui/Unit2.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

using Keys = QList<int>;

QString byteName(unsigned char byte) { return u"'%1' (%2)"_s.arg(QChar(composition::toUnicode(byte))).arg(int(byte)); }

} // namespace

class TestKeyboard : public FormTestBase
{
    Q_OBJECT

private slots:

    void tabReachesPaletteAndMarksFirstCharacter();
    void walkAlongLines_data();
    void walkAlongLines();
    void upAndDownTakeNearestCharacter();
    void chooseInsertsMarkedCharacter_data();
    void chooseInsertsMarkedCharacter();
    void markShowsOnlyWithFocus();
    void mousePickWhilePaletteHasFocus();

    void shortcutDoesWhatItsButtonDoes_data();
    void shortcutDoesWhatItsButtonDoes();

    void undoAndRedoFromAnywhere_data();
    void undoAndRedoFromAnywhere();
    void helpWindowKeepsItsOwnUndo();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void decodeFromAnywhere_data();
    void decodeFromAnywhere();

    void copyNote_data();
    void copyNote();
    void copyNoteLeavesLayoutAndCodeAlone();

    void namesAndTooltips_data();
    void namesAndTooltips();

private:
    ui::CharacterPalette *palette() const { return m_form->RichEdit3; }
    // The palette's lines as the field holds them, each with the position of its first character.
    std::vector<std::pair<int, std::string>> paletteLines() const;
    int positionOf(unsigned char byte) const { return testsupport::palettePosition(palette(), byte); }
    unsigned char markedByte() const;
    QRect charBox(int position) const { return testsupport::charBox(palette(), position); }
    void focusPalette();
    void press(const Keys &keys);
    // A banner to act on, the same each time: coloured, styled characters, an old code, a clipboard and the focus
    // on the given widget; a selection of two characters or the caret at the end.
    void startBanner(QWidget *focus, bool selection);
    // Everything a key or a click could change, then which character the buttons act on: a click on SCHWARZ, so
    // each measurement begins with startBanner().
    QStringList bannerState();
    // The check that a key does from wherever the focus is what its reference (a click, a menu entry) does: the same
    // start thrice, once left alone, once for the reference and once for the key; the reference must change
    // something, the key must leave the same everything, and the focus must stay where it was.
    void verifySameEffect(QWidget *focus, const std::function<void()> &start, const char *reference,
                          const std::function<void()> &byReference, const std::function<void()> &byKey);
};

std::vector<std::pair<int, std::string>> TestKeyboard::paletteLines() const
{
    std::vector<std::pair<int, std::string>> lines{{0, {}}};
    int position = 0;
    for (const composition::FormattedChar &c : allChars(palette())) {
        ++position;
        if (c.ch == composition::kLineBreak)
            lines.push_back({position, {}});
        else
            lines.back().second += char(c.ch);
    }
    return lines;
}

unsigned char TestKeyboard::markedByte() const
{
    const int marked = palette()->markedCharacter();
    return marked < 0 ? 0 : palette()->formattedChars(marked, 1).front().ch;
}

// The way a player gets there: Tab from the output field.
void TestKeyboard::focusPalette()
{
    m_form->RichEdit2->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_form->RichEdit2);
    QTest::keyClick(m_form->RichEdit2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), palette());
}

void TestKeyboard::press(const Keys &keys)
{
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
}

void TestKeyboard::tabReachesPaletteAndMarksFirstCharacter()
{
    // A press has already selected "A"; the walk still starts at the palette's first character.
    QTest::mouseClick(palette()->viewport(), Qt::LeftButton, {}, charBox(positionOf('A')).center());
    QCOMPARE(m_form->RichEdit1->toPlainText(), u"A"_s);
    focusPalette();
    QCOMPARE(palette()->markedCharacter(), 0);
    QCOMPARE(markedByte(), 0xFF);

    // Leaving and coming back keeps the mark where the player left it, from either side.
    press({Qt::Key_Right, Qt::Key_Right});
    QTest::keyClick(palette(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->BitBtn2);
    QTest::keyClick(m_form->BitBtn2, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), palette());
    QCOMPARE(markedByte(), 0xFD);
    QTest::keyClick(palette(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_form->RichEdit2);
    QCOMPARE(m_form->RichEdit1->toPlainText(), u"A"_s);
}

void TestKeyboard::walkAlongLines_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<int>("expected");
    const int L = Qt::Key_Left, R = Qt::Key_Right, U = Qt::Key_Up, D = Qt::Key_Down, H = Qt::Key_Home, E = Qt::Key_End;
    // Line 1 runs from 255 to 217, line 2 from 216 to 185, line 3 from 184 to 138, line 4 from 137 to 96, line 5
    // from 95 to 65 and line 6 from 64 to the space.
    QTest::newRow("Right") << Keys{R} << 254;
    QTest::newRow("Left at the very start stays") << Keys{L} << 255;
    QTest::newRow("Up in line 1 stays") << Keys{U} << 255;
    QTest::newRow("End") << Keys{E} << 217;
    QTest::newRow("End, Home") << Keys{E, H} << 255;
    QTest::newRow("Right at a line's end goes to the next line") << Keys{E, R} << 216;
    QTest::newRow("Left at a line's start goes to the previous line") << Keys{E, R, L} << 217;
    QTest::newRow("Down from a line's start") << Keys{D} << 216;
    QTest::newRow("Down to line 6") << Keys{D, D, D, D, D, H} << 64;
    QTest::newRow("Down in line 6 stays") << Keys{D, D, D, D, D, H, D} << 64;
    QTest::newRow("Up from line 6") << Keys{D, D, D, D, D, H, U} << 95;
    QTest::newRow("line 4: End") << Keys{D, D, D, E} << 96;
    QTest::newRow("line 4: End, Home") << Keys{D, D, D, E, H} << 137;
    QTest::newRow("Left from line 3's start") << Keys{D, D, H, L} << 185;
    // Line 6 is far shorter than line 5, so its last character, the space, is the nearest below "A".
    QTest::newRow("Down from line 5's end to shorter line 6") << Keys{D, D, D, D, E, D} << 32;
    QTest::newRow("Right at the very end stays") << Keys{D, D, D, D, D, E, R} << 32;
}

void TestKeyboard::walkAlongLines()
{
    QFETCH(Keys, keys);
    QFETCH(int, expected);
    focusPalette();
    press(keys);
    QCOMPARE(byteName(markedByte()), byteName(static_cast<unsigned char>(expected)));
    QCOMPARE(palette()->selectionLength(), 1);
    QCOMPARE(QApplication::focusWidget(), palette());
    QCOMPARE(m_form->RichEdit1->length(), 0);
}

// Every character, Up and Down: the mark lands in the neighbouring line on the character nearest below or above.
void TestKeyboard::upAndDownTakeNearestCharacter()
{
    focusPalette();
    const auto lines = paletteLines();
    QCOMPARE(lines.size(), std::size_t(6));
    for (std::size_t from = 0; from < lines.size(); ++from) {
        for (const int key : {int(Qt::Key_Up), int(Qt::Key_Down)}) {
            const std::size_t to = key == Qt::Key_Up ? from - 1 : from + 1;
            if (to >= lines.size())
                continue;
            for (int column = 0; column < int(lines[from].second.size()); ++column) {
                const int position = lines[from].first + column;
                palette()->setSelection(position, 1);
                QTest::keyClick(palette(), Qt::Key(key));
                const int landed = palette()->markedCharacter();
                const QString where = u"%1 from %2"_s.arg(key == Qt::Key_Up ? u"Up"_s : u"Down"_s,
                                                          byteName(std::uint8_t(lines[from].second[column])));
                const int start = lines[to].first;
                const int end = start + int(lines[to].second.size());
                QVERIFY2(landed >= start && landed < end, qPrintable(where));
                const qreal x = QRectF(charBox(position)).center().x();
                auto distance = [x, this](int p) {
                    const QRectF box = charBox(p);
                    return x < box.left() ? box.left() - x : x > box.right() + 1 ? x - box.right() - 1 : 0.0;
                };
                for (int other = start; other < end; ++other)
                    QVERIFY2(
                        distance(landed) <= distance(other) + 1,
                        qPrintable(u"%1: landed on %2, %3 is nearer"_s.arg(
                            where, byteName(markedByte()), byteName(palette()->formattedChars(other, 1).front().ch))));
            }
        }
    }
}

void TestKeyboard::chooseInsertsMarkedCharacter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
}

// The README's rule "The palette by keys".
void TestKeyboard::chooseInsertsMarkedCharacter()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    // Red bold text with the caret inside it, where a press in the preview left it.
    ui::RichTextField *preview = m_form->RichEdit1;
    preview->insertFormatted(Chars{fc('x', composition::kRed, B), fc('y', composition::kRed, B)});
    pressAt(preview, 1);
    QGuiApplication::clipboard()->setText(u"keep"_s);

    focusPalette();
    press({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_End}); // "A"
    QTest::keyClick(palette(), Qt::Key(key), modifiers);
    QTest::keyClick(palette(), Qt::Key_Left);
    QTest::keyClick(palette(), Qt::Key(key), modifiers);

    QCOMPARE(allChars(preview), (Chars{fc('x', composition::kRed, B), fc('A', composition::kBlack),
                                       fc('B', composition::kBlack), fc('y', composition::kRed, B)}));
    QCOMPARE(preview->selectionStart(), 3);
    QCOMPARE(preview->selectionLength(), 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"keep"_s);
    QCOMPARE(QApplication::focusWidget(), palette());
    QCOMPARE(markedByte(), 'B');
    // The buttons then act on the character just inserted, and on no other.
    QTest::mouseClick(m_form->BitBtn4, Qt::LeftButton);
    QCOMPARE(allChars(preview), (Chars{fc('x', composition::kRed, B), fc('A', composition::kBlack),
                                       fc('B', composition::kBlue), fc('y', composition::kRed, B)}));
}

void TestKeyboard::markShowsOnlyWithFocus()
{
    const QImage unfocused = palette()->grab().toImage();
    focusPalette();
    QTest::keyClick(palette(), Qt::Key_Right);
    const QImage focused = palette()->grab().toImage();
    const QRect box = charBox(palette()->markedCharacter()).translated(palette()->viewport()->pos());
    QCOMPARE(focused.size(), unfocused.size());
    int changed = 0;
    // The field's focus frame lies on its edge; among the characters, only the marked one changes.
    const QRect inside = focused.rect().adjusted(2, 2, -2, -2);
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (inside.contains(x, y) && focused.pixel(x, y) != unfocused.pixel(x, y)) {
                QVERIFY2(box.adjusted(-2, -2, 2, 2).contains(x, y), qPrintable(u"changed at %1,%2"_s.arg(x).arg(y)));
                ++changed;
            }
    // Most of the character's box changes, so the mark is plain to see.
    QVERIFY2(changed > box.width() * box.height() / 2, qPrintable(u"%1 pixels changed"_s.arg(changed)));

    QTest::keyClick(palette(), Qt::Key_Tab);
    QCOMPARE(palette()->grab().toImage(), unfocused);
}

// A press keeps behaving as before while the palette has the focus; the mark follows the picked character.
void TestKeyboard::mousePickWhilePaletteHasFocus()
{
    focusPalette();
    const int a = positionOf('A');
    QTest::mouseClick(palette()->viewport(), Qt::LeftButton, {}, charBox(a).center());
    QCOMPARE(allChars(m_form->RichEdit1), (Chars{fc('A', composition::kBlack)}));
    QCOMPARE(QApplication::focusWidget(), palette());
    QCOMPARE(markedByte(), 'A');
    QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
    QTest::keyClick(palette(), Qt::Key_Left);
    QTest::keyClick(palette(), Qt::Key_Space);
    QTest::mouseClick(m_form->BitBtn4, Qt::LeftButton);
    // Each button acted on the character picked just before it.
    QCOMPARE(allChars(m_form->RichEdit1), (Chars{fc('A', composition::kRed), fc('B', composition::kBlue)}));
}

void TestKeyboard::shortcutDoesWhatItsButtonDoes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("selection");
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const struct
    {
        const char16_t *button;
        const char *keys;
        int key;
        Qt::KeyboardModifiers modifiers;
    } shortcuts[] = {
        {u"BitBtn2", "Ctrl+1", Qt::Key_1, ctrl},
        {u"BitBtn1", "Ctrl+2", Qt::Key_2, ctrl},
        {u"BitBtn3", "Ctrl+3", Qt::Key_3, ctrl},
        {u"BitBtn4", "Ctrl+4", Qt::Key_4, ctrl},
        {u"BitBtn5", "Ctrl+B", Qt::Key_B, ctrl},
        {u"BitBtn6", "Ctrl+I", Qt::Key_I, ctrl},
        {u"BitBtn7", "Ctrl+U", Qt::Key_U, ctrl},
        {u"Button1", "Ctrl+Return", Qt::Key_Return, ctrl},
        {u"Button1", "Ctrl+Enter", Qt::Key_Enter, ctrl | Qt::KeypadModifier},
        {u"Button2", "Ctrl+Shift+C", Qt::Key_C, ctrl | Qt::ShiftModifier},
    };
    const struct
    {
        const char16_t *widget;
        bool selection;
        const char *name;
    } places[] = {{u"RichEdit1", false, "preview"},
                  {u"RichEdit1", true, "preview with selection"},
                  {u"RichEdit2", false, "output"},
                  {u"RichEdit3", false, "palette"},
                  {u"BitBtn4", false, "a button"}};
    for (const auto &s : shortcuts)
        for (const auto &p : places)
            QTest::addRow("%s in the %s", s.keys, p.name)
                << QString::fromUtf16(s.button) << s.key << s.modifiers << QString::fromUtf16(p.widget) << p.selection;
}

void TestKeyboard::startBanner(QWidget *focus, bool selection)
{
    ui::RichTextField *preview = m_form->RichEdit1;
    preview->clear();
    // Italic and underlined characters, so that no button leaves them as they were.
    preview->insertFormatted(
        Chars{fc('a', composition::kRed, I), fc('b', composition::kBlue, U), fc('c', composition::kGreen, I | U)});
    // A press after b makes it the buttons' character.
    pressAt(preview, 2);
    if (selection)
        preview->setSelection(1, 2);
    else
        preview->setCaret(3);
    m_form->RichEdit2->setGeneratedCode("~kalt");
    m_form->Label2->hide();
    QGuiApplication::clipboard()->setText(u"vorher"_s);
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);
}

QStringList TestKeyboard::bannerState()
{
    const ui::RichTextField *preview = m_form->RichEdit1;
    QStringList seen{describe(allChars(preview)),
                     u"%1+%2"_s.arg(preview->selectionStart()).arg(preview->selectionLength()),
                     fromBytes(text1252(m_form->RichEdit2)), QGuiApplication::clipboard()->text(),
                     m_form->Label2->isVisible() ? m_form->Label2->text() : QString()};
    // Last, a click on SCHWARZ shows which character the buttons act on from there.
    QTest::mouseClick(m_form->BitBtn2, Qt::LeftButton);
    return seen << describe(allChars(preview));
}

void TestKeyboard::verifySameEffect(QWidget *focus, const std::function<void()> &start, const char *reference,
                                    const std::function<void()> &byReference, const std::function<void()> &byKey)
{
    start();
    const QStringList before = bannerState();
    start();
    byReference();
    const QStringList expected = bannerState();
    QVERIFY2(expected != before, qPrintable(u"%1 changed nothing, so the comparison would prove nothing"_s.arg(
                                     QLatin1StringView(reference))));

    start();
    byKey();
    QCOMPARE(bannerState(), expected);
    QCOMPARE(QApplication::focusWidget(), focus);
}

// Once clicked and once by shortcut: both must leave the same everything.
// The README's rule "Shortcuts".
void TestKeyboard::shortcutDoesWhatItsButtonDoes()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, focus);
    QFETCH(bool, selection);
    auto *target = m_form->findChild<QPushButton *>(button);
    auto *focusWidget = m_form->findChild<QWidget *>(focus);
    QVERIFY(target && focusWidget);

    verifySameEffect(
        focusWidget, [&] { startBanner(focusWidget, selection); }, "the click",
        [&] { QTest::mouseClick(target, Qt::LeftButton); },
        [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers); });
}

namespace {

// Where a keyboard player may be when a key is meant for the banner.
const struct
{
    const char16_t *widget;
    const char *name;
} kPlaces[] = {{u"RichEdit1", "preview"},
               {u"RichEdit2", "output field"},
               {u"RichEdit3", "palette"},
               {u"BitBtn4", "button BLAU"},
               {u"Button1", "button Generiere Bannercode"}};

} // namespace

void TestKeyboard::undoAndRedoFromAnywhere_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("redo");
    QTest::addColumn<QString>("focus");
    const struct
    {
        const char *keys;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool redo;
    } edits[] = {{"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, false},
                 {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, true},
                 {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, true}};
    for (const auto &e : edits)
        for (const auto &p : kPlaces)
            // The code field's own edits are steps of the banner's history too (OneBannerTest).
            QTest::addRow("%s, focus on the %s", e.keys, p.name)
                << e.key << e.modifiers << e.redo << QString::fromUtf16(p.widget);
}

// Undo and redo reach the banner from wherever the focus is, the code field included.
// The README's rule "Undo from anywhere".
void TestKeyboard::undoAndRedoFromAnywhere()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, redo);
    QFETCH(QString, focus);
    auto *focusWidget = m_form->findChild<QWidget *>(focus);
    QVERIFY(focusWidget);
    ui::RichTextField *preview = m_form->RichEdit1;
    auto start = [&] {
        startBanner(focusWidget, false);
        // A red "X" as the last edit, undone already where the key is to redo it.
        preview->insertFormatted(Chars{fc('X', composition::kRed)});
        if (redo)
            m_form->codeSync()->undo();
        focusWidget->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focusWidget);
    };

    verifySameEffect(
        focusWidget, start, "the edit", [&] { redo ? m_form->codeSync()->redo() : m_form->codeSync()->undo(); },
        [&] { QTest::keyClick(focusWidget, Qt::Key(key), modifiers); });
}

void TestKeyboard::helpWindowKeepsItsOwnUndo()
{
    QTest::keyClicks(m_form->RichEdit1, u"ab"_s);
    m_form->Hilfe1Click();
    TForm2 *help = m_form->helpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    ui::RichTextField *notes = help->RichEdit1;
    notes->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), notes);
    const QString helpText = notes->toPlainText();
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, u"xyz"_s);

    QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(notes->toPlainText(), helpText);
    QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(notes->toPlainText(), helpText + u"xyz"_s);
    QTest::keyClick(notes, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_form->RichEdit1->toPlainText(), u"ab"_s);
    QCOMPARE(QApplication::focusWidget(), notes);
}

void TestKeyboard::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    for (const char *button :
         {"Button1", "Button2", "BitBtn2", "BitBtn1", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn6", "BitBtn7"}) {
        QTest::addRow("Return on %s", button)
            << QString::fromUtf8(button) << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::addRow("Enter on the keypad on %s", button)
            << QString::fromUtf8(button) << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
}

// The README's rule "Enter presses the button".
void TestKeyboard::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    auto *target = m_form->findChild<QPushButton *>(button);
    QVERIFY(target);

    verifySameEffect(
        target, [&] { startBanner(target, false); }, "the click", [&] { QTest::mouseClick(target, Qt::LeftButton); },
        [&] { QTest::keyClick(target, Qt::Key(key), modifiers); });
}

void TestKeyboard::decodeFromAnywhere_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("selection");
    for (const auto &p : kPlaces)
        for (const bool selection : {false, true})
            QTest::addRow("focus on the %s%s", p.name, selection ? ", a selection in the preview" : "")
                << QString::fromUtf16(p.widget) << selection;
}

// "Bannercode einfügen" by its shortcut, Ctrl+Shift+V, decodes into the preview and does what the menu entry does,
// wherever the focus is in the main window, and leaves the focus there.
// The README's rule "Bannercode einfügen".
void TestKeyboard::decodeFromAnywhere()
{
    QFETCH(QString, focus);
    QFETCH(bool, selection);
    auto *focusWidget = m_form->findChild<QWidget *>(focus);
    QVERIFY(focusWidget);
    auto start = [&] {
        startBanner(focusWidget, selection);
        QGuiApplication::clipboard()->setText(u"~rQ~k~BZ"_s);
    };

    const auto byKey = [&] { QTest::keyClick(focusWidget, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier); };
    verifySameEffect(
        focusWidget, start, "decoding", [&] { m_form->BannercodeEinfuegen1->trigger(); }, byKey);

    // What arrives is the code's characters, in place of the selection or at the caret.
    start();
    byKey();
    Chars expected =
        selection ? runs({{u"a"_s, red, I}}) : runs({{u"a"_s, red, I}, {u"b"_s, blue, U}, {u"c"_s, green, I | U}});
    const Chars decoded = runs({{u"Q"_s, red}, {u"Z"_s, black, B}});
    expected.insert(expected.end(), decoded.begin(), decoded.end());
    QCOMPARE(allChars(m_form->RichEdit1), expected);
    QCOMPARE(QApplication::focusWidget(), focusWidget);
}

void TestKeyboard::copyNote_data()
{
    QTest::addColumn<bool>("generate");
    QTest::addColumn<bool>("byShortcut");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("nothing generated, C") << false << false << u"noch kein Code"_s << u"vorher"_s;
    QTest::newRow("nothing generated, Ctrl+Shift+C") << false << true << u"noch kein Code"_s << u"vorher"_s;
    QTest::newRow("generated, C") << true << false << u"kopiert"_s << u"~kab"_s;
    QTest::newRow("generated, Ctrl+Shift+C") << true << true << u"kopiert"_s << u"~kab"_s;
}

// The README's rule "Copy note".
void TestKeyboard::copyNote()
{
    QFETCH(bool, generate);
    QFETCH(bool, byShortcut);
    QFETCH(QString, note);
    QFETCH(QString, clipboard);
    QLabel *label = m_form->Label2;
    QVERIFY(!label->isVisible());
    QTest::keyClicks(m_form->RichEdit1, u"ab"_s);
    if (generate)
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QGuiApplication::clipboard()->setText(u"vorher"_s);

    QElapsedTimer shown;
    shown.start();
    if (byShortcut) {
        m_form->RichEdit1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), m_form->RichEdit1);
        QTest::keyClick(m_form->RichEdit1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), m_form->RichEdit1);
    } else {
        QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    }
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), note);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY2(label->fontMetrics().horizontalAdvance(note) <= label->width(), "the note does not fit its place");

    // Two seconds, then the ground is as before. A busy machine can only make the note last longer; Qt's coarse
    // timer may end it at most 5 % early.
    QTRY_VERIFY_WITH_TIMEOUT(!label->isVisible(), 5000);
    QVERIFY2(shown.elapsed() >= 1900, qPrintable(u"gone after %1 ms"_s.arg(shown.elapsed())));
    QCOMPARE(m_form->RichEdit1->toPlainText(), u"ab"_s);
}

void TestKeyboard::copyNoteLeavesLayoutAndCodeAlone()
{
    QList<QRect> places;
    const QList<QWidget *> controls = m_form->centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *w : controls)
        places << w->geometry();
    // The note's place shows the black ground while the note is hidden.
    const QRect place = m_form->Label2->geometry();
    const QImage ground = m_form->centralWidget()->grab(place).toImage();
    for (int y = 0; y < ground.height(); ++y)
        for (int x = 0; x < ground.width(); ++x)
            QVERIFY2(QColor(ground.pixel(x, y)) == Qt::black, qPrintable(u"not black at %1,%2"_s.arg(x).arg(y)));

    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QVERIFY(m_form->Label2->isVisible());
    for (qsizetype i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i]->geometry(), places[i]);
    for (const QWidget *control : std::initializer_list<QWidget *>{
             m_form->RichEdit1, m_form->Button1, m_form->RichEdit2, m_form->RichEdit3, m_form->Button2, m_form->Label1})
        QVERIFY2(!control->geometry().intersects(place), qPrintable(control->objectName()));
}

void TestKeyboard::namesAndTooltips_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("preview") << u"RichEdit1"_s << u"Vorschau"_s << QString();
    QTest::newRow("output") << u"RichEdit2"_s << u"Bannercode"_s << QString();
    QTest::newRow("palette") << u"RichEdit3"_s << u"Zeichentabelle"_s << QString();
    QTest::newRow("title picture") << u"Image1"_s << u"Titelbild"_s << QString();
    QTest::newRow("SCHWARZ") << u"BitBtn2"_s << u"Schwarz"_s << u"Strg+1"_s;
    QTest::newRow("ROT") << u"BitBtn1"_s << u"Rot"_s << u"Strg+2"_s;
    QTest::newRow("GRÜN") << u"BitBtn3"_s << u"Grün"_s << u"Strg+3"_s;
    QTest::newRow("BLAU") << u"BitBtn4"_s << u"Blau"_s << u"Strg+4"_s;
    QTest::newRow("FETT") << u"BitBtn5"_s << u"Fett"_s << u"Strg+B"_s;
    QTest::newRow("KURSIV") << u"BitBtn6"_s << u"Kursiv"_s << u"Strg+I"_s;
    QTest::newRow("UNTERSTR.") << u"BitBtn7"_s << u"Unterstrichen"_s << u"Strg+U"_s;
    QTest::newRow("Generiere Bannercode") << u"Button1"_s << u"Generiere Bannercode"_s << u"Strg+Eingabe"_s;
    QTest::newRow("C") << u"Button2"_s << u"Bannercode kopieren"_s << u"Strg+Umschalt+C"_s;
}

// As assistive tools read them: through the accessibility interface.
void TestKeyboard::namesAndTooltips()
{
    QFETCH(QString, object);
    QFETCH(QString, name);
    QFETCH(QString, shortcut);
    auto *widget = m_form->findChild<QWidget *>(object);
    QVERIFY(widget);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    if (!shortcut.isEmpty()) {
        QVERIFY2(widget->toolTip().endsWith(u"(%1)"_s.arg(shortcut)), qPrintable(widget->toolTip()));
        QVERIFY2(widget->toolTip().size() > shortcut.size() + 20, "the tooltip should say what the button does");
        QCOMPARE(accessible->text(QAccessible::Description), widget->toolTip());
    }
}

QTEST_MAIN(TestKeyboard)
#include "KeyboardTest.moc"
