/*
 * Drives the banner window as a player would. It checks the layout, fonts and colours of every
 * control, the tab order and the help action. It then checks what typing, pasting, input-method
 * commits, mouse presses and the colour and style buttons put into the preview RichEdit1, and what
 * Button1 then writes as code into RichEdit2. The helpers at the top turn strings into key presses
 * or a single input-method commit. The private members read back the preview's formatted
 * characters, decode the output field's byte form into a QString, and click Button1. Many tests
 * are data-driven: each _data slot adds rows that Qt Test runs through the slot of the same name,
 * which reads them with QFETCH.
 */
#include "ui/Banner.h"

#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/CharacterPalette.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"
#include "ui/Unit2.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace testsupport;
using composition::FormattedChar;
using composition::TColor;

namespace {

// Makes CR and LF visible in failure messages, so that "a\r\nb" prints as a\r\nb on one line.
QString escaped(QString text) { return text.replace(u"\r"_s, u"\\r"_s).replace(u"\n"_s, u"\\n"_s); }

// Deliberately loose thresholds: any strong red passes, not only pure 255,0,0.
bool isClearlyRed(const QColor &c) { return c.red() >= 200 && c.green() <= 100 && c.blue() <= 100; }

// Types text as key presses; a line feed stands for the Enter key. Each key event carries its character as text,
// so that characters beyond Latin-1 arrive as a keyboard layout would deliver them.
void type(QWidget *widget, const QString &text)
{
    // Iterating UCS-4 code points sends a character outside the BMP as one key event whose text is
    // its full surrogate pair, not as two half characters.
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

// Delivers text either as one commit from an input method or as key presses.
void enter(QWidget *widget, const QString &text, bool inputMethod)
{
    if (inputMethod) {
        // The whole text arrives as one commit with no preedit string, so the field must filter
        // and cut it as a block.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(widget, &event);
    } else {
        type(widget, text);
    }
}

} // namespace

class TestBanner : public FormTestBase
{
    Q_OBJECT

private slots:

    void window();
    void controls_data();
    void controls();
    void buttonCaptionColours_data();
    void buttonCaptionColours();
    void titlePictureAtTopLeft();
    void fields_data();
    void fields();
    void tabWalksControlsInOrder();
    void handlerSlotsExist();

    void typedTextIsCodedAndCopied();
    void regeneratingReplacesCode();
    void outputShowsItsLineWithoutScrolling_data();
    void outputShowsItsLineWithoutScrolling();
    void counter_data();
    void counter();
    void counterTooltip();
    void onlySixtyCharactersAreCoded();
    void lineBreakIsCodedAsCrLf();
    void lineBreakNeverSwitchesFormat();

    void readingRules_data();
    void readingRules();
    void emptyFieldReadsExplicitBlack();
    void typingTakesFormatOfPreviousCharacter_data();
    void typingTakesFormatOfPreviousCharacter();
    void typingIntoEmptiedFieldIsBlack_data();
    void typingIntoEmptiedFieldIsBlack();
    void generationLeavesPreviewAlone_data();
    void generationLeavesPreviewAlone();

    void onlyWindows1252Arrives_data();
    void onlyWindows1252Arrives();
    void altGrTypesButCtrlDoesNot();
    void previewLengthLimit_data();
    void previewLengthLimit();

    void pressInPreviewSetsInsertPos_data();
    void pressInPreviewSetsInsertPos();

private:
    // The preview's characters with their colour and styles, for comparing against expected Chars.
    Chars previewChars() const { return allChars(m_form->RichEdit1); }
    // The output field's text, read back through its byte form so that what is compared is what
    // reaches the code.
    QString code() const { return fromBytes(text1252(m_form->RichEdit2)); }
    // Clicking Button1 is what generates the code into RichEdit2.
    void generate() { QTest::mouseClick(m_form->Button1, Qt::LeftButton); }
};

void TestBanner::window()
{
    QCOMPARE(m_form->windowTitle(), u"Skrivolant"_s);
    auto *client = m_form->findChild<QWidget *>(u"ClientArea"_s);
    QVERIFY(client);
    QCOMPARE(m_form->centralWidget(), client);
    // The client area has a fixed 536×598 size and paints its own black background.
    QCOMPARE(client->size(), QSize(536, 598));
    QVERIFY(client->autoFillBackground());
    QCOMPARE(client->palette().color(client->backgroundRole()), QColor(Qt::black));
    // A spot between the palette and the buttons, where no control covers the client area.
    QCOMPARE(client->grab().toImage().pixelColor(300, 556), QColor(Qt::black));

    // The menu bar sits above the client area, so the window is exactly the client height plus the
    // menu bar height.
    QCOMPARE(client->geometry().top(), m_form->menuBar()->height());
    QCOMPARE(m_form->size(), QSize(536, 598 + m_form->menuBar()->height()));
    // Equal minimum, maximum and current sizes make the window non-resizable; it also offers no
    // maximize button.
    QCOMPARE(m_form->minimumSize(), m_form->size());
    QCOMPARE(m_form->maximumSize(), m_form->size());
    QVERIFY(!m_form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_form->pos(), QPoint(192, 107));

    QCOMPARE(m_form->MainMenu1, m_form->menuBar());
    QCOMPARE(m_form->menuBar()->objectName(), u"MainMenu1"_s);
    const QList<QAction *> actions = m_form->menuBar()->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.front(), m_form->Hilfe1);
    QCOMPARE(actions.front()->objectName(), u"Hilfe1"_s);
    QCOMPARE(actions.front()->text(), u"Hilfe"_s);
    // "Hilfe" is a bare action on the menu bar with no drop-down menu; triggering it acts at once.
    QVERIFY(!actions.front()->menu());
}

void TestBanner::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<unsigned>("styles");
    QTest::addColumn<QString>("caption");

    // The Windows family where it is installed, else its stand-in (a Liberation face here).
    const QString times = ui::timesNewRoman(15).family();
    const QString sans = ui::msSansSerif(11).family();
    // An empty family marks a control whose font controls() does not check; each row also gives
    // the exact geometry relative to the client area, the pixel size, the style bits and the
    // caption.
    QTest::newRow("Image1") << u"Image1"_s << QRect(-24, 0, 609, 385) << QString() << 0 << 0u << QString();
    QTest::newRow("RichEdit1") << u"RichEdit1"_s << QRect(24, 280, 433, 25) << times << 15 << 0u << QString();
    QTest::newRow("Button1") << u"Button1"_s << QRect(160, 320, 161, 25) << QString() << 0 << 0u
                             << u"Generiere Bannercode"_s;
    QTest::newRow("RichEdit2") << u"RichEdit2"_s << QRect(22, 187, 434, 20) << times << 15 << 0u << QString();
    QTest::newRow("RichEdit3") << u"RichEdit3"_s << QRect(16, 360, 505, 185) << times << 25 << 0u << QString();
    QTest::newRow("BitBtn2") << u"BitBtn2"_s << QRect(8, 568, 73, 25) << sans << 11 << B << u"SCHWARZ"_s;
    QTest::newRow("BitBtn1") << u"BitBtn1"_s << QRect(80, 568, 73, 25) << sans << 11 << B << u"ROT"_s;
    QTest::newRow("BitBtn3") << u"BitBtn3"_s << QRect(152, 568, 73, 25) << sans << 11 << B << u"GRÜN"_s;
    QTest::newRow("BitBtn4") << u"BitBtn4"_s << QRect(224, 568, 73, 25) << sans << 11 << B << u"BLAU"_s;
    QTest::newRow("BitBtn5") << u"BitBtn5"_s << QRect(296, 568, 73, 25) << sans << 13 << B << u"FETT"_s;
    QTest::newRow("BitBtn6") << u"BitBtn6"_s << QRect(368, 568, 73, 25) << sans << 13 << I << u"KURSIV"_s;
    QTest::newRow("BitBtn7") << u"BitBtn7"_s << QRect(440, 568, 89, 25) << sans << 13 << U << u"UNTERSTR."_s;
    QTest::newRow("Button2") << u"Button2"_s << QRect(456, 188, 17, 19) << QString() << 0 << 0u << u"C"_s;
    QTest::newRow("Label1") << u"Label1"_s << QRect(462, 284, 70, 17) << QString() << 0 << 0u << QString();
}

void TestBanner::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(unsigned, styles);
    QFETCH(QString, caption);

    auto *client = m_form->findChild<QWidget *>(u"ClientArea"_s);
    // Each control must be a direct child of the client area, because the geometries are in its
    // coordinates.
    auto *widget = client->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->geometry(), geometry);
    if (!family.isEmpty()) {
        QCOMPARE(widget->font().family(), family);
        QCOMPARE(widget->font().pixelSize(), pixelSize);
        QCOMPARE(widget->font().bold(), bool(styles & B));
        QCOMPARE(widget->font().italic(), bool(styles & I));
        QCOMPARE(widget->font().underline(), bool(styles & U));
        // The Windows family or a metric-compatible face must actually be drawn, and as an outline face: a bitmap
        // face draws a bold caption regular.
        const QString drawn = QFontInfo(widget->font()).family();
        QVERIFY2(drawn.startsWith(u"Liberation"_s) || drawn == u"Times New Roman"_s || drawn == u"MS Sans Serif"_s ||
                     drawn == u"Microsoft Sans Serif"_s,
                 qPrintable(drawn));
        QVERIFY2(QFontDatabase::isSmoothlyScalable(drawn), qPrintable(drawn));
    }
    // Only push buttons have their caption compared; for the other controls the caption column is
    // not read.
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), caption);
}

void TestBanner::buttonCaptionColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    // No colour of its own: the window's text colour.
    QTest::newRow("SCHWARZ") << u"BitBtn2"_s << QColor();
    QTest::newRow("ROT") << u"BitBtn1"_s << QColor(255, 0, 0);
    QTest::newRow("GRÜN") << u"BitBtn3"_s << QColor(0, 128, 0);
    QTest::newRow("BLAU") << u"BitBtn4"_s << QColor(0, 0, 255);
    QTest::newRow("FETT") << u"BitBtn5"_s << QColor(Qt::black);
    QTest::newRow("KURSIV") << u"BitBtn6"_s << QColor(Qt::black);
    QTest::newRow("UNTERSTR.") << u"BitBtn7"_s << QColor(Qt::black);
}

void TestBanner::buttonCaptionColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    auto *button = m_form->findChild<QPushButton *>(name);
    QVERIFY(button);
    // An invalid colour in the row stands for the form's WindowText, which the button must inherit
    // unchanged.
    if (!colour.isValid())
        colour = m_form->palette().color(QPalette::WindowText);
    QCOMPARE(button->palette().color(button->foregroundRole()), colour);
    // A click leaves the keyboard in the preview, so the player goes on typing there.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), m_form->RichEdit1);
}

void TestBanner::titlePictureAtTopLeft()
{
    // The title picture is 530×265 even though Image1's geometry is 609 wide.
    const QPixmap pixmap = m_form->Image1->pixmap();
    QCOMPARE(pixmap.size(), QSize(530, 265));
    const QImage shown = m_form->Image1->grab().toImage();
    const QImage source = pixmap.toImage();
    // Equal pixels at the same coordinates in the grab and in the pixmap mean the picture is drawn
    // unscaled from the label's top-left corner.
    for (const QPoint p : {QPoint(30, 20), QPoint(265, 130), QPoint(520, 260)})
        QCOMPARE(shown.pixelColor(p), source.pixelColor(p));
}

void TestBanner::fields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("arrowCursor");
    QTest::newRow("preview") << u"RichEdit1"_s << false << false;
    QTest::newRow("output") << u"RichEdit2"_s << false << false;
    // Only the palette field is read-only, and it shows the arrow pointer rather than a text
    // cursor.
    QTest::newRow("palette") << u"RichEdit3"_s << true << true;
}

void TestBanner::fields()
{
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    QFETCH(bool, arrowCursor);
    // The palette is a field of the window too, though no editable one.
    auto *field = m_form->findChild<QTextEdit *>(name);
    QVERIFY(field);
    QCOMPARE(field->isReadOnly(), readOnly);
    if (arrowCursor)
        QCOMPARE(field->viewport()->cursor().shape(), Qt::ArrowCursor);
    // All three fields share the base colour 196,160,116, the same one the counter uses as its
    // normal text colour in counter().
    QCOMPARE(field->palette().color(QPalette::Base), QColor(196, 160, 116));
    QVERIFY(field->tabChangesFocus());

    // Text wider and taller than the field wraps onto further lines, with the caret at its end: the field never
    // scrolls sideways and shows no scroll bar.
    field->setPlainText(u"Wgj "_s.repeated(60));
    field->moveCursor(QTextCursor::End);
    field->ensureCursorVisible();
    // Lets layout and scroll-bar updates run before the lines and scroll bars are inspected.
    QCoreApplication::processEvents();
    QVERIFY2(field->document()->firstBlock().layout()->lineCount() > 3,
             qPrintable(QString::number(field->document()->firstBlock().layout()->lineCount())));
    QCOMPARE(field->horizontalScrollBar()->value(), 0);
    QVERIFY(!field->horizontalScrollBar()->isVisible());
    QVERIFY(!field->verticalScrollBar()->isVisible());
}

void TestBanner::tabWalksControlsInOrder()
{
    // Expected focus order starting from the preview; each entry must follow the one before it
    // after one Tab.
    const QList<QWidget *> order{m_form->RichEdit1, m_form->Button1, m_form->RichEdit2, m_form->RichEdit3,
                                 m_form->BitBtn2,   m_form->BitBtn1, m_form->BitBtn3,   m_form->BitBtn4,
                                 m_form->BitBtn5,   m_form->BitBtn6, m_form->BitBtn7,   m_form->Button2};
    // Waits, because focus can reach the preview only after the window has been shown.
    QTRY_COMPARE(QApplication::focusWidget(), m_form->RichEdit1);
    for (qsizetype i = 1; i < order.size(); ++i) {
        // Tab goes to whichever widget holds focus now, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == order[i],
                 qPrintable(u"after %1 expected %2, got %3"_s.arg(order[i - 1]->objectName(), order[i]->objectName(),
                                                                  QApplication::focusWidget()->objectName())));
    }
    // Tab in the preview moves on and never lands in the text as a tab character.
    QCOMPARE(m_form->RichEdit1->length(), 0);
}

void TestBanner::handlerSlotsExist()
{
    const QMetaObject *meta = m_form->metaObject();
    // Normalized signatures as they appear in the meta-object; RichEdit3MouseDown is the only one
    // taking arguments.
    for (const char *slot :
         {"FormCreate()", "RichEdit1MouseDown()", "RichEdit1Change()", "Button1Click()", "Button2Click()",
          "RichEdit3MouseDown(Qt::MouseButton,QPoint)", "BitBtn1Click()", "BitBtn2Click()", "BitBtn3Click()",
          "BitBtn4Click()", "BitBtn5Click()", "BitBtn6Click()", "BitBtn7Click()", "Hilfe1Click()"})
        QVERIFY2(meta->indexOfSlot(slot) >= 0, slot);
    // A main window of its own makes its help window on the first "Hilfe", and shows it.
    QVERIFY(!m_form->helpWindow());
    // Triggering the action directly has the same effect as clicking "Hilfe" on the menu bar.
    m_form->Hilfe1->trigger();
    QVERIFY(m_form->helpWindow());
    QVERIFY(QTest::qWaitForWindowExposed(m_form->helpWindow()));
    QCOMPARE(m_form->helpWindow()->windowTitle(), u"Hilfe"_s);
}

void TestBanner::typedTextIsCodedAndCopied()
{
    QTest::keyClicks(m_form->RichEdit1, u"abc"_s);
    generate();
    // The code for plain typed text starts with ~k, followed by the characters as typed.
    QCOMPARE(m_form->RichEdit2->toPlainText(), u"~kabc"_s);

    // The clipboard is first set to different text, so that its later content proves the copy
    // happened.
    QGuiApplication::clipboard()->setText(u"old"_s);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"~kabc"_s);
    const QTextCursor caret = m_form->RichEdit2->textCursor();
    // After the copy the caret is back at the start of the output with nothing left selected.
    QCOMPARE(caret.position(), 0);
    QVERIFY(!caret.hasSelection());
}

void TestBanner::regeneratingReplacesCode()
{
    QTest::keyClicks(m_form->RichEdit1, u"abc"_s);
    generate();
    QTest::keyClicks(m_form->RichEdit1, u"d"_s);
    generate();
    // A second generation replaces the code rather than appending, which would give "~kabc~kabcd".
    QCOMPARE(code(), u"~kabcd"_s);
}

void TestBanner::outputShowsItsLineWithoutScrolling_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("short code") << u"Wgj"_s;
    // Wider than the field: it wraps, and the first line is the one shown.
    QTest::newRow("code over several lines") << u"Wgj "_s.repeated(30);
}

void TestBanner::outputShowsItsLineWithoutScrolling()
{
    QFETCH(QString, typed);
    ui::RichTextField *output = m_form->RichEdit2;
    QTest::keyClicks(m_form->RichEdit1, typed);
    // The same checks run once after generation and once after Button2.
    for (int pass = 0; pass < 2; ++pass) {
        // Once after generating, once after "C" has selected all of it and put the caret back at the start.
        if (pass == 0)
            generate();
        else
            QTest::mouseClick(m_form->Button2, Qt::LeftButton);
        QCOMPARE(output->verticalScrollBar()->value(), 0);
        const QTextLayout *layout = output->document()->firstBlock().layout();
        // The first line's rectangle moved into document coordinates; with the vertical scroll at
        // 0 these match the viewport.
        const QRectF line = layout->lineAt(0).rect().translated(layout->position());
        QVERIFY2(line.top() >= 0 && line.bottom() <= output->viewport()->height(),
                 qPrintable(u"line %1..%2 in a viewport %3 high"_s.arg(line.top())
                                .arg(line.bottom())
                                .arg(output->viewport()->height())));
        // The text starts at least one pixel in, inside a frame of at least one pixel, so it never
        // touches the field's edge.
        QVERIFY(line.left() >= 1);
        QVERIFY(output->frameWidth() >= 1);
    }
}

void TestBanner::counter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("red");
    QTest::newRow("empty") << QString() << u"0/60"_s << false;
    QTest::newRow("three") << u"abc"_s << u"3/60"_s << false;
    // A line break counts as one character: "a", the break and "b" make 3.
    QTest::newRow("line break counts once") << u"a\nb"_s << u"3/60"_s << false;
    QTest::newRow("at the limit") << QString(60, u'x') << u"60/60"_s << false;
    QTest::newRow("one over") << QString(61, u'x') << u"61/60"_s << true;
    // 59 characters plus two line breaks make 61, one over the limit.
    QTest::newRow("over by breaks") << QString(59, u'x') + u"\n\n"_s << u"61/60"_s << true;
}

void TestBanner::counter()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, red);
    type(m_form->RichEdit1, typed);
    QCOMPARE(m_form->Label1->text(), shown);
    const QColor colour = m_form->Label1->palette().color(m_form->Label1->foregroundRole());
    if (red)
        QVERIFY2(isClearlyRed(colour), qPrintable(colour.name()));
    else
        QCOMPARE(colour, QColor(196, 160, 116));
}

// The tip always says which characters reach the code and what the preview's marks mean; it says that a paste was
// truncated only while the preview is full.
void TestBanner::counterTooltip()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    const QString limit = u"Nur die ersten 60 Zeichen der Vorschau kommen in den Bannercode.\n"
                          u"Die Zeichen dahinter stehen in der Vorschau auf hellerem Grund.\n"
                          u"Meridian liest ~ vor k, r, g, b, B, U oder I als Farb- oder Stilcode.\n"
                          u"Die Chatzeile von Meridian hat nur eine Zeile; ein Zeilenumbruch, in der Vorschau ein "
                          u"kleiner Pfeil, kommt trotzdem in den Code."_s;
    const QString truncated = u"Die Vorschau fasst höchstens 10.000 Zeichen; der Rest wurde nicht übernommen."_s;
    // The limit note is there from the start, before anything is typed.
    QCOMPARE(m_form->Label1->toolTip(), limit);
    // More than the code takes is not truncated: nothing was left out.
    type(preview, QString(61, u'x'));
    QCOMPARE(m_form->Label1->toolTip(), limit);

    // Pasting kMaxPreviewChars more characters after the 61 already typed overflows, so only
    // kMaxPreviewChars − 61 of them get in and the preview ends exactly full.
    paste(preview, plainMime(QString(int(composition::kMaxPreviewChars), u'y')));
    QCOMPARE(preview->length(), int(composition::kMaxPreviewChars));
    QCOMPARE(m_form->Label1->toolTip(), limit + u'\n' + truncated);
    // Back under its limit, the preview holds all that was put in since: the note goes.
    QTest::keyClick(preview, Qt::Key_Backspace);
    QCOMPARE(preview->length(), int(composition::kMaxPreviewChars) - 1);
    QCOMPARE(m_form->Label1->toolTip(), limit);
    // A key the full preview refuses is truncated input like any other.
    type(preview, u"zz"_s);
    QCOMPARE(preview->length(), int(composition::kMaxPreviewChars));
    QCOMPARE(m_form->Label1->toolTip(), limit + u'\n' + truncated);
}

void TestBanner::onlySixtyCharactersAreCoded()
{
    // Sixty digits followed by Z make 61 characters, so the counter shows 61/60 while the code
    // keeps only the digits.
    const QString sixty = u"0123456789"_s.repeated(6);
    QTest::keyClicks(m_form->RichEdit1, sixty + u"Z"_s);
    QCOMPARE(m_form->Label1->text(), u"61/60"_s);
    generate();
    QCOMPARE(code(), u"~k"_s + sixty);
}

void TestBanner::lineBreakIsCodedAsCrLf()
{
    type(m_form->RichEdit1, u"a\nb"_s);
    // The break is a single character in the length, yet it splits the document into two blocks.
    QCOMPARE(m_form->RichEdit1->length(), 3);
    QCOMPARE(m_form->RichEdit1->document()->blockCount(), 2);
    generate();
    // The break is coded as the bytes CR LF, and the clipboard gets that same pair.
    QCOMPARE(text1252(m_form->RichEdit2), std::string("~ka\r\nb"));
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"~ka\r\nb"_s);
}

// However a line break enters, it shows nothing and reads as the text before it, or at the very start as the text
// after it, so the code never switches colour or style at it.
void TestBanner::lineBreakNeverSwitchesFormat()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    // Every way a line break can enter the preview; each one runs against every row of places.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"Enter", [preview] { QTest::keyClick(preview, Qt::Key_Return); }},
        {"Enter on the keypad", [preview] { QTest::keyClick(preview, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Shift+Enter", [preview] { QTest::keyClick(preview, Qt::Key_Return, Qt::ShiftModifier); }},
        {"paste of CR", [preview] { paste(preview, plainMime(u"\r"_s)); }},
        {"paste of LF", [preview] { paste(preview, plainMime(u"\n"_s)); }},
        {"paste of CR LF", [preview] { paste(preview, plainMime(u"\r\n"_s)); }},
        {"paste of a line separator", [preview] { paste(preview, plainMime(u"\u2028"_s)); }},
        {"decoded",
         [preview] {
             QGuiApplication::clipboard()->setText(u"\r\n"_s);
             QTest::keyClick(preview, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
         }},
    };
    // The break goes into "ab" after so many presses of Right; then "a" is made red bold and "b" black bold, so the
    // break must follow formats given after it was made.
    const struct
    {
        int rights;
        QString code;
        QString typed; // with an x typed right after the break
    } places[] = {
        {1, u"~r~Ba\r\n~kb"_s, u"~r~Ba\r\nx~kb"_s},
        {0, u"~r~B\r\na~kb"_s, u"~r~B\r\nxa~kb"_s},
        {2, u"~r~Ba~kb\r\n"_s, u"~r~Ba~kb\r\nx"_s},
    };
    for (const auto &place : places) {
        for (const auto &[way, enterBreak] : ways) {
            preview->clear();
            QTest::keyClicks(preview, u"ab"_s);
            QTest::keyClick(preview, Qt::Key_Home);
            for (int i = 0; i < place.rights; ++i)
                QTest::keyClick(preview, Qt::Key_Right);
            enterBreak();
            // Positions of a and b once the break is in: a break at 0 moves a to 1; a break after
            // both leaves b at 1; a break between them leaves a at 0 and b at 2.
            const int a = place.rights == 0 ? 1 : 0;
            const int b = place.rights == 2 ? 1 : 2;
            preview->setSelection(a, 1);
            // a gets the ROT and FETT buttons; b gets FETT alone and keeps its black.
            QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
            QTest::mouseClick(m_form->BitBtn5, Qt::LeftButton);
            preview->setSelection(b, 1);
            QTest::mouseClick(m_form->BitBtn5, Qt::LeftButton);
            generate();
            const QString where = u"%1 after %2 characters"_s.arg(QLatin1String(way)).arg(place.rights);
            QVERIFY2(code() == place.code, qPrintable(where + u": "_s + escaped(code())));
            // Text typed right after the break goes on in the format the break reads as.
            preview->setCaret(place.rights + 1);
            QTest::keyClicks(preview, u"x"_s);
            generate();
            QVERIFY2(code() == place.typed, qPrintable(where + u", then x: "_s + escaped(code())));
            // Returns keyboard focus to the preview before the next round.
            preview->setFocus();
        }
    }
}

void TestBanner::readingRules_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<TColor>("colour");
    QTest::addColumn<unsigned>("styles");

    // The field holds a (red), b (blue, bold), a line break in b's format, c (black, underlined).
    QTest::newRow("selection reports its first char") << 1 << 3 << composition::kBlue << B;
    // Covering all four characters reports the first one, a.
    QTest::newRow("whole text") << 0 << 4 << composition::kRed << 0u;
    QTest::newRow("backward selection") << 4 << 1 << composition::kBlue << B;
    QTest::newRow("selection starting at c") << 3 << 4 << composition::kBlack << U;
    QTest::newRow("caret after a") << 1 << 1 << composition::kRed << 0u;
    QTest::newRow("caret after b") << 2 << 2 << composition::kBlue << B;
    // At the start of a line the char before the caret is the break, not the first char of the line.
    QTest::newRow("caret after the break") << 3 << 3 << composition::kBlue << B;
    QTest::newRow("caret at the end") << 4 << 4 << composition::kBlack << U;
    // At position 0 there is no character before the caret, so the first character is read.
    QTest::newRow("caret at 0 reads the first char") << 0 << 0 << composition::kRed << 0u;
}

void TestBanner::readingRules()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(TColor, colour);
    QFETCH(unsigned, styles);

    ui::RichTextField *field = m_form->RichEdit1;
    const Chars chars{fc('a', composition::kRed), fc('b', composition::kBlue, B),
                      fc(char(composition::kLineBreak), composition::kBlue, B), fc('c', composition::kBlack, U)};
    // insertFormatted returns how many characters it inserted.
    QCOMPARE(field->insertFormatted(chars), 4);
    QCOMPARE(previewChars(), chars);

    QTextCursor cursor = field->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
    // Wrapped as one-element Chars so that a failure prints colour and styles together.
    QCOMPARE((Chars{fc('?', selectionFormat(field).color, selectionFormat(field).styles.bits)}),
             (Chars{fc('?', colour, styles)}));
}

void TestBanner::emptyFieldReadsExplicitBlack()
{
    // Both the preview and the output start empty and read explicit black with no styles.
    for (ui::RichTextField *field : std::initializer_list<ui::RichTextField *>{m_form->RichEdit1, m_form->RichEdit2}) {
        QCOMPARE(field->length(), 0);
        QCOMPARE(selectionFormat(field).color, composition::kBlack);
        QVERIFY(selectionFormat(field).styles.empty());
    }
    // What is typed into a fresh preview carries the explicit black, so that the code starts with ~k.
    QTest::keyClicks(m_form->RichEdit1, u"x"_s);
    QCOMPARE(previewChars(), (Chars{fc('x', composition::kBlack)}));
}

void TestBanner::typingTakesFormatOfPreviousCharacter_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<FormattedChar>("typed");
    QTest::newRow("after the red char") << 1 << fc('x', composition::kRed);
    QTest::newRow("after the bold italic char") << 2 << fc('x', composition::kBlue, B | I);
    QTest::newRow("after the line break") << 3 << fc('x', composition::kBlue, B | I);
    QTest::newRow("at the end") << 4 << fc('x', composition::kGreen, U);
    // At position 0 typing takes the format of the first character, which is red.
    QTest::newRow("at the start of the preview") << 0 << fc('x', composition::kRed);
}

void TestBanner::typingTakesFormatOfPreviousCharacter()
{
    QFETCH(int, caret);
    QFETCH(FormattedChar, typed);
    Chars chars{fc('a', composition::kRed), fc('b', composition::kBlue, B | I),
                fc(char(composition::kLineBreak), composition::kBlue, B | I), fc('c', composition::kGreen, U)};
    m_form->RichEdit1->insertFormatted(chars);
    m_form->RichEdit1->setCaret(caret);
    QTest::keyClicks(m_form->RichEdit1, u"x"_s);
    // The expected result is the original four characters with the typed x inserted at the caret.
    chars.insert(chars.begin() + caret, typed);
    QCOMPARE(previewChars(), chars);
}

void TestBanner::typingIntoEmptiedFieldIsBlack_data()
{
    QTest::addColumn<bool>("selectAll");
    QTest::newRow("select all, Delete") << true;
    QTest::newRow("Backspace one by one") << false;
}

void TestBanner::typingIntoEmptiedFieldIsBlack()
{
    QFETCH(bool, selectAll);
    ui::RichTextField *field = m_form->RichEdit1;
    field->insertFormatted(Chars{fc('a', composition::kRed, B | U), fc('b', composition::kRed, B | U)});
    if (selectAll) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    QCOMPARE(field->length(), 0);
    // Once the formatted characters are gone, the field reads black again instead of keeping the
    // red of what was deleted.
    QCOMPARE(selectionFormat(field).color, composition::kBlack);
    QTest::keyClicks(field, u"x"_s);
    QCOMPARE(previewChars(), (Chars{fc('x', composition::kBlack)}));
    generate();
    QCOMPARE(code(), u"~kx"_s);
}

void TestBanner::generationLeavesPreviewAlone_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::newRow("caret at 0") << 0 << 0;
    QTest::newRow("caret inside") << 2 << 2;
    QTest::newRow("caret at the end") << 5 << 5;
    QTest::newRow("forward selection") << 1 << 4;
    QTest::newRow("backward selection") << 4 << 1;
}

void TestBanner::generationLeavesPreviewAlone()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    ui::RichTextField *field = m_form->RichEdit1;
    const Chars chars{fc('a', composition::kRed), fc('b', composition::kBlue, B),
                      fc(char(composition::kLineBreak), composition::kBlue, B), fc('c', composition::kGreen, I | U),
                      fc('d', composition::kBlack, B | I)};
    field->insertFormatted(chars);
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);

    generate();
    // The code is built from the characters alone, so it is the same whatever the caret or
    // selection.
    QCOMPARE(code(), u"~ra~b~Bb\r\n~g~B~U~Ic~k~B~Ud"_s);
    QCOMPARE(previewChars(), chars);
    // Generation must put back both the anchor and the position, so that a backward selection
    // stays backward.
    QCOMPARE(field->textCursor().anchor(), anchor);
    QCOMPARE(field->textCursor().position(), position);
}

void TestBanner::onlyWindows1252Arrives_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("inputMethod");
    QTest::addColumn<QString>("held");
    // Characters outside the code page become "?", while € and é belong to it and arrive
    // unchanged.
    QTest::newRow("key ł") << u"ł"_s << false << u"?"_s;
    QTest::newRow("key →") << u"→"_s << false << u"?"_s;
    QTest::newRow("key € is in the code page") << u"€"_s << false << u"€"_s;
    QTest::newRow("key é") << u"é"_s << false << u"é"_s;
    QTest::newRow("keys mixed") << u"ał€→z"_s << false << u"a?€?z"_s;
    // A character outside the BMP becomes one "?", not two, even though it is two UTF-16 units.
    QTest::newRow("key outside the BMP") << u"a😀b"_s << false << u"a?b"_s;
    QTest::newRow("input method") << u"ł€→"_s << true << u"?€?"_s;
    QTest::newRow("input method, outside the BMP") << u"a😀b"_s << true << u"a?b"_s;
    // Typing goes by the rule of every other way in: no control character but the tab enters a banner.
    QTest::newRow("input method, control characters") << u"a\u0001\u0085\uFFFCb"_s << true << u"ab"_s;
}

void TestBanner::onlyWindows1252Arrives()
{
    QFETCH(QString, typed);
    QFETCH(bool, inputMethod);
    QFETCH(QString, held);
    ui::RichTextField *field = m_form->RichEdit1;
    enter(field, typed, inputMethod);
    QCOMPARE(field->toPlainText(), held);
    // The length must match the filtered text, so dropped control characters leave nothing behind.
    QCOMPARE(field->length(), held.size());
    generate();
    QCOMPARE(code(), u"~k"_s + held);
}

// Windows reports AltGr as Ctrl+Alt: such keys type characters and must be mapped like any other, while Ctrl alone
// makes a shortcut and types nothing.
void TestBanner::altGrTypesButCtrlDoesNot()
{
    ui::RichTextField *field = m_form->RichEdit1;
    // The first two events carry Ctrl+Alt as Windows reports AltGr, and go through the same
    // mapping as plain keys; the third uses Ctrl alone and must insert nothing.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, u"ł"_s, Qt::ControlModifier | Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, u"€"_s, Qt::ControlModifier | Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, u"q"_s, Qt::ControlModifier);
    QCOMPARE(field->toPlainText(), u"?€"_s);
}

void TestBanner::previewLengthLimit_data()
{
    QTest::addColumn<int>("filled");
    QTest::addColumn<bool>("selectLast");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("inputMethod");
    QTest::addColumn<QString>("tail");

    // Each row fills the preview, delivers the input, and gives the last two characters the field
    // must end with.
    const int max = int(composition::kMaxPreviewChars);
    QTest::newRow("key at the limit") << max << false << u"y"_s << false << u"xx"_s;
    QTest::newRow("Enter at the limit") << max << false << u"\n"_s << false << u"xx"_s;
    QTest::newRow("input method at the limit") << max << false << u"yz"_s << true << u"xx"_s;
    // With one place left, the commit "yz" keeps only y, so the text ends in "xy".
    QTest::newRow("input method truncated to fit") << max - 1 << false << u"yz"_s << true << u"xy"_s;
    // The typed y replaces the selected last character, so the length stays at the limit.
    QTest::newRow("key replaces a selection at the limit") << max << true << u"y"_s << false << u"xy"_s;
}

void TestBanner::previewLengthLimit()
{
    QFETCH(int, filled);
    QFETCH(bool, selectLast);
    QFETCH(QString, typed);
    QFETCH(bool, inputMethod);
    QFETCH(QString, tail);

    ui::RichTextField *field = m_form->RichEdit1;
    QCOMPARE(field->maxLength(), int(composition::kMaxPreviewChars));
    Chars filler = fillerChars(std::size_t(filled));
    // The last filler character is made a black x, so the tail shows whether it was kept or
    // replaced.
    filler.back() = fc('x', composition::kBlack);
    QCOMPARE(field->insertFormatted(filler), filled);
    if (selectLast)
        field->setSelection(filled - 1, 1);

    enter(field, typed, inputMethod);
    QCOMPARE(field->length(), int(composition::kMaxPreviewChars));
    QCOMPARE(field->toPlainText().right(2), tail);
    // The counter shows the full preview length against the 60 the code takes.
    QCOMPARE(m_form->Label1->text(), u"%1/60"_s.arg(composition::kMaxPreviewChars));
}

void TestBanner::pressInPreviewSetsInsertPos_data()
{
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("expected");
    // The preview holds "abc def" with the caret at 2, or "c def" selected from there; each press aims at the
    // boundary before "e".
    QTest::newRow("left press moves the caret") << 0 << Qt::LeftButton << false << 5;
    QTest::newRow("right press leaves the caret") << 0 << Qt::RightButton << false << 2;
    QTest::newRow("double-click selects the word") << 0 << Qt::LeftButton << true << 4;
    // Qt keeps the selection until the release, in case it is dragged; the press counts at the pointer all the same.
    QTest::newRow("left press inside a selection") << 5 << Qt::LeftButton << false << 5;
    QTest::newRow("right press inside a selection") << 5 << Qt::RightButton << false << 2;
}

void TestBanner::pressInPreviewSetsInsertPos()
{
    QFETCH(int, selectionLength);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    QFETCH(int, expected);

    ui::RichTextField *field = m_form->RichEdit1;
    QTest::keyClicks(field, u"abc def"_s);
    field->setSelection(2, selectionLength);
    // Typing has left InsertPos at 0, where no press here would put it.
    const QPoint at = caretPoint(field, 5);
    QTest::mousePress(field->viewport(), button, {}, at);
    QTest::mouseRelease(field->viewport(), button, {}, at);
    if (doubleClick) {
        // The first click has already moved InsertPos to 5 before the double click selects the
        // word.
        QCOMPARE(m_form->InsertPos, 5);
        QTest::mouseDClick(field->viewport(), button, {}, at);
        QTest::mouseRelease(field->viewport(), button, {}, at);
    }
    QCOMPARE(field->selectionStart(), expected);
    // InsertPos must end equal to the selection start, whichever way the press went.
    QCOMPARE(m_form->InsertPos, expected);
}

QTEST_MAIN(TestBanner)
#include "BannerTest.moc"
