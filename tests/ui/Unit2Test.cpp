/*
 * Qt Test suite for the help window TForm2. It checks the help text line by line against a table
 * of given lines, the credit lines and the closing "can do" section, then the window's size, font
 * and focus, and that closing or Esc only hides the window and keeps edits. Last, it checks that
 * pasted, dropped or typed input is cut to the field's limits and that a tooltip says so. init
 * builds a fresh form before each test function and cleanup destroys it afterwards, so no test
 * sees another's edits, size or visibility.
 */
#include "ui/Unit2.h"

#include "composition/PlainText.h"
#include "tests/ui/TestSupport.h"
#include "ui/Artwork.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

class Unit2Test : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any form is built, so every TForm2 is created after the font substitutes
    // and the application icon are in place.
    void initTestCase();
    void init();
    void cleanup();

    void givenLines_data();
    void givenLines();
    void unlistedLinesAreEmpty();
    void canDoSectionFollowsTheNotes();
    void ownWordingKeepsItsShape();
    void creditValuesAlignWithDescription();

    void windowProperties();
    void fieldFollowsWindowAndScrollsWhenTextIsLonger();
    void lastLineCanBeScrolledIntoView();
    void closingHidesAndKeepsEdits();
    void escapeClosesAndKeepsEdits();
    void closingMainWindowEndsProgramWhileHelpIsOpen();

    void inputIsBoundedAndSaysSo_data();
    void inputIsBoundedAndSaysSo();

private:
    // Line numbers are 1-based, as in the table below, while QTextDocument counts blocks from 0.
    QString line(int number) const { return m_form->RichEdit1->document()->findBlockByNumber(number - 1).text(); }

    // Owned by the test and replaced for each test function by init; cleanup resets it so the
    // window is gone before the next one starts.
    std::unique_ptr<TForm2> m_form;
};

namespace {

// The notes of the original text, then an empty line, the heading of what the program does beyond them, an empty
// line and one line for each thing it does.
constexpr int kFixedLineCount = 51;
constexpr int kCanDoHeadingLine = 53;
constexpr int kFirstCanDoLine = 55;
const int kLineCount = kFirstCanDoLine - 1 + int(TForm2::canDoLines().size());
// Lines whose wording is ours (credits, greeting); every other line is either given below or empty.
constexpr int kOwnLines[] = {11, 12, 46, 47, 48, 49, 50, 51};

// One line the help must show word for word: its 1-based number and its exact text.
struct GivenLine
{
    int number;
    QString text;
};

const QList<GivenLine> &givenLineTable()
{
    // Built on the first call and then shared by givenLines_data and unlistedLinesAreEmpty, so the
    // two can never disagree about which lines are given.
    static const QList<GivenLine> kTable{
        {9, u"Skrivolant"_s},
        {13, u"Kurzbeschreibung:\tDAS ultimative Tool zum Verändern/Kreieren von Meridianbannern"_s},
        {17, u"Wie erstelle ich ein neues Banner?"_s},
        {19, u"- klicke auf ein ASCII-Zeichen deiner Wahl, um es im Vorschaubereich erscheinen zu lassen"_s},
        {20, u"- wähle nun die Farbe bzw/und die Schriftausrichtung"_s},
        {21, u"- in der Vorschau wird der Text so angezeigt, wie er in Meridian zu lesen sein wird"_s},
        {22, u"- hast du dein Kunstwerk vollendet, dann klicke auf den Button \"Generiere Bannercode\""_s},
        {23, u"- wurde der Bannercode angezeigt, kannst du auf den Button mit der Aufschrift \"C\" klicken, um"_s},
        {24, u"  den Code in die Zwischenablage zu kopieren"_s},
        {25, u"- wechsle nun zu Meridian in die F-Tasten-Belegung"_s},
        {26, u"- du kannst den generierten Code mit Shift-Einf hier wieder einfügen"_s},
        {27, u"- nicht vergessen ein s (sprechen), m (Mitteilung an alle) oder gildenn (Gildennachricht)"_s},
        {28, u"  vor den Code zu setzen"_s},
        {30, u"Wie verändere ich ein bestehendes Banner?"_s},
        {32, u"Du hast ein cooles Banner gesehen und willst es dir \"ausborgen\", um es deinen Wünschen anzupassen?"_s},
        {33, u"Kein Problem, hier steht, wie es geht:"_s},
        {35, u"- kopiere das Banner in Meridian, indem du es mit der Maus markierst und Strg-Einfg drückst"_s},
        {36, u"- füge das Banner in der Zwischenablage in Skrivolant ein:"_s},
        {37, u"    Klicke auf den Vorschau-Textbereich"_s},
        {38, u"    Drücke Shift-Einfg"_s},
        {39, u"    Verändere das Banner nach deinen Wünschen"_s},
        {40, u"    Klicke auf \"Generiere Bannercode\""_s},
        {41, u"    Fertig!"_s},
        {43, u"So einfach ist es, ein cooles Banner zu zaubern. "_s},
    };
    return kTable;
}

} // namespace

void Unit2Test::initTestCase()
{
    ui::registerFontSubstitutes();
    ui::setApplicationIcon();
}

void Unit2Test::init() { m_form = std::make_unique<TForm2>(); }

void Unit2Test::cleanup() { m_form.reset(); }

void Unit2Test::givenLines_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    for (const GivenLine &given : givenLineTable())
        QTest::addRow("line %d", given.number) << given.number << given.text;
}

void Unit2Test::givenLines()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    // The count is checked first, so a line added or lost anywhere fails here rather than as a
    // confusing text mismatch on a shifted line.
    QCOMPARE(m_form->RichEdit1->document()->blockCount(), kLineCount);
    QCOMPARE(line(number), text);
}

void Unit2Test::unlistedLinesAreEmpty()
{
    QCOMPARE(m_form->RichEdit1->document()->blockCount(), kLineCount);
    for (int number = 1; number <= kLineCount; ++number) {
        const bool given = std::any_of(givenLineTable().begin(), givenLineTable().end(),
                                       [number](const GivenLine &g) { return g.number == number; });
        const bool own = std::find(std::begin(kOwnLines), std::end(kOwnLines), number) != std::end(kOwnLines);
        // Lines past kFixedLineCount belong to the can-do section, which
        // canDoSectionFollowsTheNotes checks; here only the fixed part must be empty where nothing
        // is given.
        if (!given && !own && number <= kFixedLineCount)
            QVERIFY2(line(number).isEmpty(), qPrintable(u"line %1: \"%2\""_s.arg(number).arg(line(number))));
    }
}

// The README's rule "What else it does".
void Unit2Test::canDoSectionFollowsTheNotes()
{
    QVERIFY(line(kFixedLineCount + 1).isEmpty());
    QCOMPARE(line(kCanDoHeadingLine), u"Was Skrivolant noch kann"_s);
    QVERIFY(line(kCanDoHeadingLine + 1).isEmpty());
    const QStringList &canDo = TForm2::canDoLines();
    for (int i = 0; i < canDo.size(); ++i)
        QCOMPARE(line(kFirstCanDoLine + i), u"- "_s + canDo.at(i));
    // Each thing the notes leave out has its line: the words that line cannot do without.
    const QList<QStringList> topics{
        {u"60 Zeichen"_s, u"hellerem Grund"_s},
        {u"Tilde"_s, u"rot gewellt"_s},
        {u"Zeile über der Zeichentabelle"_s, u"Alt"_s},
        {u"Bannercode-Feld"_s, u"tippen"_s, u"veraltet"_s},
        {u"„Farbfolge“"_s, u"Strg+5"_s, u"Rot, Grün, Blau"_s},
        {u"Strg+Z"_s, u"Strg+Y"_s},
        {u"Tab"_s, u"Eingabe oder Leertaste"_s},
        {u"Zeichentabelle"_s, u"Pfeiltasten"_s, u"Pos1"_s, u"Ende"_s},
        {u"Formatzeichen"_s, u"weg"_s},
    };
    for (const QStringList &words : topics) {
        const bool covered = std::any_of(canDo.begin(), canDo.end(), [&words](const QString &text) {
            // A topic counts as covered only if one single line holds all of its words; words
            // split across two lines do not count.
            return std::all_of(words.begin(), words.end(), [&text](const QString &w) { return text.contains(w); });
        });
        QVERIFY2(covered, qPrintable(words.join(u", "_s)));
    }
    // The field shows Windows-1252, as the game does: a character outside it would be a box.
    for (const char32_t c : TForm2::helpText().toStdU32String()) {
        const std::optional<unsigned char> byte = composition::bannerByte(c);
        // Tab and line break pass without mapping. Any other character must map to a byte other
        // than the replacement byte, unless it is '?' itself, whose own byte may be that one.
        const bool shown = c == U'\t' || c == U'\n' || (byte && (*byte != composition::kReplacement || c == U'?'));
        QVERIFY2(shown, qPrintable(QString::number(uint(c), 16)));
    }
    // Short lines: each fits the window's width in two lines at most.
    for (const QString &text : canDo)
        QVERIFY2(text.size() <= 170, qPrintable(text));
}

void Unit2Test::ownWordingKeepsItsShape()
{
    QVERIFY(line(11).startsWith(u"Autor:\t"_s));
    QVERIFY(line(12).startsWith(u"Release:\t"_s));
    QVERIFY(!line(kFixedLineCount).isEmpty());
    bool teamNamed = false;
    for (int number : kOwnLines) {
        const QString text = line(number);
        // Only one of the own lines has to name the team, so the flag collects across the loop and
        // is checked after it.
        teamNamed = teamNamed || text.contains(u"das Skrivolant-Team"_s);
        for (const QString &contact : {u"@"_s, u"http"_s, u"www."_s})
            QVERIFY2(!text.contains(contact), qPrintable(u"line %1: \"%2\""_s.arg(number).arg(text)));
    }
    QVERIFY(teamNamed);
}

void Unit2Test::creditValuesAlignWithDescription()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The credit values must start in the same column as the description after its single tab.
    auto valueX = [this](int number) {
        const QTextBlock block = m_form->RichEdit1->document()->findBlockByNumber(number - 1);
        QTextCursor cursor(block);
        // The caret place right after the line's last tab; lastIndexOf gives -1 when a line has no
        // tab, which puts the caret at the line's start.
        cursor.setPosition(block.position() + int(block.text().lastIndexOf(u'\t')) + 1);
        return m_form->RichEdit1->cursorRect(cursor).left();
    };
    QCOMPARE(valueX(11), valueX(13));
    QCOMPARE(valueX(12), valueX(13));
}

void Unit2Test::windowProperties()
{
    TForm2 &form = *m_form;
    QCOMPARE(form.objectName(), u"Form2"_s);
    QCOMPARE(form.RichEdit1->objectName(), u"RichEdit1"_s);
    QCOMPARE(form.windowTitle(), u"Hilfe"_s);
    QVERIFY(form.isWindow());
    QCOMPARE(form.windowType(), Qt::Window);
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));

    const QTextEdit &field = *form.RichEdit1;
    QVERIFY(!field.isReadOnly());
    QCOMPARE(field.font().pixelSize(), 15);
    QCOMPARE(field.font().family(), ui::timesNewRoman(15).family());
    QVERIFY(!field.font().bold());
    QVERIFY(!field.font().italic());

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The offscreen platform draws no frame, so the outer and the client size coincide.
    QCOMPARE(form.frameGeometry(), QRect(176, 18, 688, 564));
    // The field, not the window, must hold focus as soon as the window is shown.
    QCOMPARE(QApplication::focusWidget(), form.RichEdit1);
}

// The README's rule "Help fits its window".
void Unit2Test::fieldFollowsWindowAndScrollsWhenTextIsLonger()
{
    TForm2 &form = *m_form;
    QScrollBar &vertical = *form.RichEdit1->verticalScrollBar();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.RichEdit1->geometry(), form.rect());
    // QTRY waits for the layout to finish, because the scroll bar is only shown once the text has
    // been measured.
    QTRY_VERIFY(vertical.isVisible());

    form.resize(420, 250);
    QTRY_COMPARE(form.RichEdit1->geometry(), form.rect());
    QVERIFY(vertical.isVisible());
    // A line longer than the narrower window wraps at its edge instead of running out of sight.
    QVERIFY(!form.RichEdit1->horizontalScrollBar()->isVisible());
    const QTextLayout *longest = form.RichEdit1->document()->findBlockByNumber(32 - 1).layout();
    QVERIFY2(longest->lineCount() > 1, qPrintable(QString::number(longest->lineCount())));
    QVERIFY(longest->boundingRect().width() <= form.RichEdit1->viewport()->width());

    // Text this short fits without scrolling, so the scroll bar must go away again.
    form.RichEdit1->setPlainText(u"Skrivolant"_s);
    QTRY_VERIFY(!vertical.isVisible());
}

void Unit2Test::lastLineCanBeScrolledIntoView()
{
    TForm2 &form = *m_form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QScrollBar &vertical = *form.RichEdit1->verticalScrollBar();
    vertical.setValue(vertical.maximum());
    QTextCursor end(form.RichEdit1->document());
    end.movePosition(QTextCursor::End);
    // With the view scrolled as far down as it goes, the caret place at the very end must lie
    // inside the viewport, so no bottom margin hides the last line.
    QVERIFY(form.RichEdit1->viewport()->rect().contains(form.RichEdit1->cursorRect(end)));
}

void Unit2Test::closingHidesAndKeepsEdits()
{
    TForm2 &form = *m_form;
    // The guard turns null if closing deletes the form; flushing the deferred deletes first makes
    // sure a deleteLater would already have taken effect.
    QPointer<TForm2> guard(&form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.RichEdit1->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.RichEdit1, u" Notiz"_s);

    QVERIFY(form.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard);
    QVERIFY(!form.isVisible());

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The form is the same object after close and show, so the appended note is still there and
    // nothing was reloaded.
    QCOMPARE(form.RichEdit1->toPlainText(), TForm2::helpText() + u" Notiz"_s);
    QCOMPARE(form.RichEdit1->document()->blockCount(), kLineCount);
}

// The README's rule "Esc closes the help".
void Unit2Test::escapeClosesAndKeepsEdits()
{
    TForm2 &form = *m_form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    // Esc only reaches the field when its window is active and the field has focus; without this
    // wait the key could go nowhere and the test would pass or fail by chance.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(QApplication::focusWidget(), form.RichEdit1);
    form.RichEdit1->moveCursor(QTextCursor::End);
    QTest::keyClicks(form.RichEdit1, u" Notiz"_s);
    QTest::keyClick(form.RichEdit1, Qt::Key_Escape);
    // QTRY because the window may hide only after the key event has been handled.
    QTRY_VERIFY(!form.isVisible());

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.RichEdit1->toPlainText(), TForm2::helpText() + u" Notiz"_s);
}

void Unit2Test::closingMainWindowEndsProgramWhileHelpIsOpen()
{
    QWidget mainWindow;
    mainWindow.show();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    // An exit code of 0 means the event loop ended once the main window closed, so the open help
    // window does not keep the program running.
    QCOMPARE(testsupport::exitCodeAfterClosing(&mainWindow), 0);
}

void Unit2Test::inputIsBoundedAndSaysSo_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("atLine");
    // 307,200 characters with no line break, far longer than any line may be.
    const QString unbroken(300 * 1024, u'x');
    QString shortLines;
    // 100,000 lines of the form "zeile 042", ten characters each including the break, one million
    // characters in all.
    for (int i = 0; i < 100000; ++i)
        shortLines += u"zeile %1\n"_s.arg(i % 1000, 3, 10, QChar(u'0'));
    // Line 13 is the description, which the paste joins in its middle.
    for (const QString &way : {u"paste"_s, u"drop"_s}) {
        for (const QString &form : {u"plain"_s, u"html"_s}) {
            QTest::addRow("%s %s, unbroken", qPrintable(way), qPrintable(form)) << way << form << unbroken << 13;
            QTest::addRow("%s %s, short lines", qPrintable(way), qPrintable(form)) << way << form << shortLines << 1;
        }
    }
    QTest::newRow("typing on a full line") << u"type"_s << u"plain"_s << QString(2100, u'y') << 13;
}

// However much comes in, the help text holds no more than its room and no line longer than its line room, what
// came in is the start of what was offered, and the field's tooltip says that the rest was left out.
// The README's rule "Help takes notes".
void Unit2Test::inputIsBoundedAndSaysSo()
{
    QFETCH(QString, way);
    QFETCH(QString, form);
    QFETCH(QString, content);
    QFETCH(int, atLine);
    ui::RichTextField *field = m_form->RichEdit1;
    const QString before = field->toPlainText();
    const QTextBlock target = field->document()->findBlockByNumber(atLine - 1);
    // The middle of the line: length() counts the block's separator, so a block of length 81 at
    // position 400 gives a caret at 440.
    const int at = target.position() + target.length() / 2;
    field->setCaret(at);
    QVERIFY(field->toolTip().isEmpty());

    auto *mime = new QMimeData;
    if (form == u"html"_s)
        mime->setHtml(u"<p>"_s + QString(content).toHtmlEscaped().replace(u'\n', u"</p><p>"_s) + u"</p>"_s);
    else
        mime->setText(content);
    // Paste hands the mime data to the clipboard and drop wraps it in its own owner; typing has no
    // use for it, so that branch deletes it.
    if (way == u"paste"_s) {
        testsupport::paste(field, mime);
    } else if (way == u"drop"_s) {
        // The drop aims at the caret, but where it really lands depends on the pointer, which is
        // why the start check below lets a drop land elsewhere.
        testsupport::drop(field, mime, field->cursorRect().center());
    } else {
        delete mime;
        QTest::keyClicks(field, content);
    }

    const QString after = field->toPlainText();
    QVERIFY2(after.size() <= field->maxLength(), qPrintable(QString::number(after.size())));
    int longest = 0;
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next())
        longest = std::max(longest, block.length() - 1);
    QCOMPARE(longest <= field->maxLineLength(), true);
    // Something came in, it is the start of the offer, and the help text around it is as it was.
    const int inserted = int(after.size() - before.size());
    QVERIFY(inserted > 0);
    // A drop lands where the pointer is; every way ends with the caret after what came in.
    const int start = field->textCursor().position() - inserted;
    QVERIFY(way == u"drop"_s || start == at);
    QVERIFY(after.startsWith(before.left(start)));
    QVERIFY(after.endsWith(before.mid(start)));
    // The inserted text must equal the first characters of the offer, not some other part of it.
    QCOMPARE(after.mid(start, inserted), content.left(inserted));
    QVERIFY2(field->toolTip().contains(u"nicht übernommen"_s), qPrintable(field->toolTip()));
    // The note lasts until the text changes again.
    QTest::keyClick(field, Qt::Key_Backspace);
    // Backspace changes the text, and any change clears the note that input was cut.
    QVERIFY(field->toolTip().isEmpty());
}

// Creates the QApplication that the forms, the clipboard and the event loops in these tests need,
// then runs the slots in order.
QTEST_MAIN(Unit2Test)
#include "Unit2Test.moc"
