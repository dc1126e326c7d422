// The window as the player first sees it: its size, its controls and where they sit, the tab order and the handlers.

#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CharacterPalette.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"
#include "ui/Unit2.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using namespace testsupport;
using composition::FormattedChar;
using composition::TColor;

class TestWindowLayout : public FormTestBase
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
};

void TestWindowLayout::window()
{
    QCOMPARE(m_form->windowTitle(), u"Skrivolant"_s);
    auto *client = m_form->findChild<QWidget *>(u"ClientArea"_s);
    QVERIFY(client);
    QCOMPARE(m_form->centralWidget(), client);
    QCOMPARE(client->size(), QSize(536, 598));
    QVERIFY(client->autoFillBackground());
    QCOMPARE(client->palette().color(client->backgroundRole()), QColor(Qt::black));
    // A spot between the palette and the buttons, where no control covers the client area.
    QCOMPARE(client->grab().toImage().pixelColor(300, 556), QColor(Qt::black));

    QCOMPARE(client->geometry().top(), m_form->menuBar()->height());
    QCOMPARE(m_form->size(), QSize(536, 598 + m_form->menuBar()->height()));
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
    QVERIFY(!actions.front()->menu());
}

void TestWindowLayout::controls_data()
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

void TestWindowLayout::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(unsigned, styles);
    QFETCH(QString, caption);

    auto *client = m_form->findChild<QWidget *>(u"ClientArea"_s);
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
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), caption);
}

void TestWindowLayout::buttonCaptionColours_data()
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

void TestWindowLayout::buttonCaptionColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    auto *button = m_form->findChild<QPushButton *>(name);
    QVERIFY(button);
    if (!colour.isValid())
        colour = m_form->palette().color(QPalette::WindowText);
    QCOMPARE(button->palette().color(button->foregroundRole()), colour);
    // A click leaves the keyboard in the preview, so the player goes on typing there.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), m_form->RichEdit1);
}

void TestWindowLayout::titlePictureAtTopLeft()
{
    const QPixmap pixmap = m_form->Image1->pixmap();
    QCOMPARE(pixmap.size(), QSize(530, 265));
    const QImage shown = m_form->Image1->grab().toImage();
    const QImage source = pixmap.toImage();
    for (const QPoint p : {QPoint(30, 20), QPoint(265, 130), QPoint(520, 260)})
        QCOMPARE(shown.pixelColor(p), source.pixelColor(p));
}

void TestWindowLayout::fields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("arrowCursor");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("preview") << u"RichEdit1"_s << false << false << true;
    // The code is one line, as the game's chat line is.
    QTest::newRow("output") << u"RichEdit2"_s << false << false << false;
    QTest::newRow("palette") << u"RichEdit3"_s << true << true << true;
}

void TestWindowLayout::fields()
{
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    QFETCH(bool, arrowCursor);
    QFETCH(bool, wraps);
    // The palette is a field of the window too, though no editable one.
    auto *field = m_form->findChild<QTextEdit *>(name);
    QVERIFY(field);
    QCOMPARE(field->isReadOnly(), readOnly);
    if (arrowCursor)
        QCOMPARE(field->viewport()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(field->palette().color(QPalette::Base), QColor(196, 160, 116));
    QVERIFY(field->tabChangesFocus());

    // Text wider and taller than the field wraps onto further lines, with the caret at its end: the field never
    // scrolls sideways and shows no scroll bar. The code field instead stays one line and scrolls sideways to the
    // caret, still without a scroll bar.
    field->setPlainText(u"Wgj "_s.repeated(60));
    field->moveCursor(QTextCursor::End);
    field->ensureCursorVisible();
    QCoreApplication::processEvents();
    const int lines = field->document()->firstBlock().layout()->lineCount();
    QVERIFY2(wraps ? lines > 3 : lines == 1, qPrintable(QString::number(lines)));
    QCOMPARE(field->horizontalScrollBar()->value() > 0, !wraps);
    QVERIFY(!field->horizontalScrollBar()->isVisible());
    QVERIFY(!field->verticalScrollBar()->isVisible());
}

void TestWindowLayout::tabWalksControlsInOrder()
{
    const QList<QWidget *> order{m_form->RichEdit1, m_form->Button1, m_form->RichEdit2, m_form->RichEdit3,
                                 m_form->BitBtn2,   m_form->BitBtn1, m_form->BitBtn3,   m_form->BitBtn4,
                                 m_form->BitBtn5,   m_form->BitBtn6, m_form->BitBtn7,   m_form->Button2};
    QTRY_COMPARE(QApplication::focusWidget(), m_form->RichEdit1);
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == order[i],
                 qPrintable(u"after %1 expected %2, got %3"_s.arg(order[i - 1]->objectName(), order[i]->objectName(),
                                                                  QApplication::focusWidget()->objectName())));
    }
    // Tab in the preview moves on and never lands in the text as a tab character.
    QCOMPARE(m_form->RichEdit1->length(), 0);
}

void TestWindowLayout::handlerSlotsExist()
{
    const QMetaObject *meta = m_form->metaObject();
    for (const char *slot :
         {"FormCreate()", "RichEdit1MouseDown()", "RichEdit1Change()", "Button1Click()", "Button2Click()",
          "RichEdit3MouseDown(uchar)", "BitBtn1Click()", "BitBtn2Click()", "BitBtn3Click()", "BitBtn4Click()",
          "BitBtn5Click()", "BitBtn6Click()", "BitBtn7Click()", "Hilfe1Click()"})
        QVERIFY2(meta->indexOfSlot(slot) >= 0, slot);
    // A main window of its own makes its help window on the first "Hilfe", and shows it.
    QVERIFY(!m_form->helpWindow());
    m_form->Hilfe1->trigger();
    QVERIFY(m_form->helpWindow());
    QVERIFY(QTest::qWaitForWindowExposed(m_form->helpWindow()));
    QCOMPARE(m_form->helpWindow()->windowTitle(), u"Hilfe"_s);
}

QTEST_MAIN(TestWindowLayout)
#include "WindowLayoutTest.moc"
