#include "composition/BannerCode.h"
#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CharacterPalette.h"
#include "ui/FocusFrame.h"
#include "ui/PreviewMarks.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

const QColor kTan(196, 160, 116);

// WCAG 2's relative luminance and contrast ratio.
double luminance(const QColor &c)
{
    const auto linear = [](int value) {
        const double v = value / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ratio of the drawn pixel in the area that stands out most from the ground: the mark's or the text's own
// colour where it is drawn whole, not a blend of it at an edge.
double drawnContrast(const QImage &image, const QRect &area, const QColor &ground)
{
    double best = 1;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, contrast(QColor(image.pixel(x, y)), ground));
    return best;
}

int pixelsOtherThan(const QImage &image, const QRect &area, const QColor &ground)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += QColor(image.pixel(x, y)) != ground;
    return count;
}

int differingPixels(const QImage &a, const QImage &b, const QRegion &where)
{
    int count = 0;
    for (const QRect &rect : where)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

QColor dominant(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    return QColor(std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](const auto &a, const auto &b) {
                      return a.second < b.second;
                  })->first);
}

QImage shown(QWidget *widget) { return widget->grab().toImage(); }

// What the test measured, for the README's table.
void report(const char *pair, double ratio) { qInfo("contrast %-50s %5.2f:1", pair, ratio); }

} // namespace

// What the player has to read or see on the window: the banner colours on every ground, the marks and hints, the
// focus at each Tab stop, the status line, and the keys the context menu names.
class TestLegibility : public FormTestBase
{
    Q_OBJECT

private slots:
    void bannerColoursKeepTheirContrastPastTheSixtieth();
    void marksAndTextsAreLegible_data();
    void marksAndTextsAreLegible();
    void everyTabStopShowsTheFocus();
    void statusLineShowsItsDescendersWhole();
    void emptyFieldsShowHintsThatReachNothing();
    void lineBreakShowsAMarkThatIsNoCharacter();
    void contextMenuNamesTheKeysOfUndoAndRedo();

private:
    ui::RichTextField *preview() const { return m_form->RichEdit1; }
    ui::CodeField *code() const { return m_form->RichEdit2; }
};

// The README's rule "Marks keep the colours legible".
void TestLegibility::bannerColoursKeepTheirContrastPastTheSixtieth()
{
    // A bold M in each colour at the start and past the 60th character, narrow letters between, all on one line.
    const std::pair<const char *, composition::TColor> colours[] = {
        {"black", black}, {"red", red}, {"green", green}, {"blue", blue}};
    Chars chars;
    for (const auto &[name, colour] : colours)
        chars.push_back(fc('M', colour, B));
    while (chars.size() < composition::kMaxBannerChars)
        chars.push_back(fc('i', black));
    for (const auto &[name, colour] : colours)
        chars.push_back(fc('M', colour, B));
    QCOMPARE(preview()->insertFormatted(chars), int(chars.size()));
    preview()->setCaret(0);
    const QImage image = shown(preview()->viewport());
    for (int i = 0; i < 4; ++i) {
        const QRect onTan = charBox(preview(), i);
        const QRect past = charBox(preview(), int(composition::kMaxBannerChars) + i);
        QVERIFY(!onTan.isEmpty() && !past.isEmpty());
        QCOMPARE(onTan.top(), past.top());
        // The line's top row lies above the capitals: the ground itself.
        QCOMPARE(QColor(image.pixel(onTan.center().x(), onTan.top())), kTan);
        QCOMPARE(QColor(image.pixel(past.center().x(), past.top())), ui::marks::kLeftOutGround);
        const double tanRatio = drawnContrast(image, onTan, kTan);
        const double pastRatio = drawnContrast(image, past, ui::marks::kLeftOutGround);
        report(qPrintable(u"%1 on the tan"_s.arg(QLatin1String(colours[i].first))), tanRatio);
        report(qPrintable(u"%1 past the 60th"_s.arg(QLatin1String(colours[i].first))), pastRatio);
        QVERIFY2(pastRatio >= 3.0 && pastRatio >= tanRatio,
                 qPrintable(u"%1: %2 past, %3 on the tan"_s.arg(colours[i].first).arg(pastRatio).arg(tanRatio)));
    }
}

void TestLegibility::marksAndTextsAreLegible_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<double>("minimum");
    // Marks and frames are graphics (3:1); what the program writes is text (4.5:1).
    QTest::newRow("tilde mark on the tan") << u"tilde"_s << 3.0;
    QTest::newRow("line break mark on the tan") << u"break"_s << 3.0;
    QTest::newRow("focus frame on the tan") << u"focus"_s << 3.0;
    QTest::newRow("palette mark on the tan") << u"palette mark"_s << 3.0;
    QTest::newRow("preview hint on the tan") << u"preview hint"_s << 4.5;
    QTest::newRow("code hint on the tan") << u"code hint"_s << 4.5;
    QTest::newRow("out-of-date code on the tan") << u"out of date"_s << 4.5;
    QTest::newRow("out-of-date label on black") << u"out-of-date label"_s << 4.5;
    QTest::newRow("status line on black") << u"status line"_s << 4.5;
    QTest::newRow("counter on black") << u"counter"_s << 4.5;
    QTest::newRow("counter past 60 on black") << u"counter over"_s << 4.5;
    QTest::newRow("copy note on black") << u"copy note"_s << 4.5;
}

void TestLegibility::marksAndTextsAreLegible()
{
    QFETCH(QString, what);
    QFETCH(double, minimum);
    QImage image;
    QRect area;
    QColor ground = kTan;
    if (what == u"tilde"_s) {
        // Below the baseline of ~ and r lies only the wavy line.
        QTest::keyClicks(preview(), u"~r"_s);
        QCOMPARE(m_form->RichEdit1->extraSelections().size(), 1);
        image = shown(preview()->viewport());
        const QRect box = charBox(preview(), 0).united(charBox(preview(), 1));
        area = box.adjusted(0, QFontMetrics(preview()->font()).ascent() + 1, 0, 0);
    } else if (what == u"break"_s) {
        QTest::keyClicks(preview(), u"ab"_s);
        QTest::keyClick(preview(), Qt::Key_Return);
        QTest::keyClicks(preview(), u"cd"_s);
        preview()->setCaret(0);
        image = shown(preview()->viewport());
        const QRect b = charBox(preview(), 1);
        area = QRect(b.right() + 2, b.top(), 12, b.height());
    } else if (what == u"focus"_s) {
        image = shown(preview());
        area = QRect(0, 0, preview()->width(), 2);
    } else if (what == u"palette mark"_s) {
        m_form->RichEdit3->setFocus();
        QTRY_VERIFY(m_form->RichEdit3->hasFocus());
        image = shown(m_form->RichEdit3->viewport());
        // The frame round the first character, clear of its glyph: the left edge of its box.
        area = QRect(0, 0, 4, charBox(m_form->RichEdit3, 0).height());
    } else if (what == u"preview hint"_s) {
        image = shown(preview()->viewport());
        area = image.rect();
    } else if (what == u"code hint"_s) {
        image = shown(code()->viewport());
        area = image.rect();
    } else if (what == u"out of date"_s || what == u"out-of-date label"_s) {
        QTest::keyClicks(preview(), u"Hallo"_s);
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QTest::keyClicks(preview(), u"!"_s);
        QTRY_VERIFY(m_form->Label4->isVisible());
        QWidget *widget = what == u"out of date"_s ? code()->viewport() : static_cast<QWidget *>(m_form->Label4);
        image = shown(widget);
        area = image.rect();
        if (widget == m_form->Label4)
            ground = Qt::black;
    } else if (what == u"status line"_s) {
        m_form->RichEdit3->setFocus();
        QTRY_VERIFY(!m_form->Label3->text().isEmpty());
        image = shown(m_form->Label3);
        area = image.rect();
        ground = Qt::black;
    } else if (what == u"counter"_s || what == u"counter over"_s) {
        QTest::keyClicks(preview(), QString(what == u"counter"_s ? 5 : 61, u'x'));
        image = shown(m_form->Label1);
        area = image.rect();
        ground = Qt::black;
    } else if (what == u"copy note"_s) {
        QTest::mouseClick(m_form->Button2, Qt::LeftButton);
        QVERIFY(m_form->Label2->isVisible());
        image = shown(m_form->Label2);
        area = image.rect();
        ground = Qt::black;
    }
    QVERIFY(!image.isNull());
    // The ground measured against is what the widget mostly shows.
    QCOMPARE(dominant(image), ground);
    const double ratio = drawnContrast(image, area, ground);
    report(QTest::currentDataTag(), ratio);
    QVERIFY2(ratio >= minimum, qPrintable(QString::number(ratio)));
}

// Tab from the preview through every stop and back: at each, the window differs from itself with the focus
// nowhere, the fields on their frame (the caret blinks), the buttons and the palette anywhere on them.
// The README's rule "Focus shows".
void TestLegibility::everyTabStopShowsTheFocus()
{
    const QList<QWidget *> expected{m_form->RichEdit1, m_form->Button1, m_form->RichEdit2, m_form->RichEdit3,
                                    m_form->BitBtn2,   m_form->BitBtn1, m_form->BitBtn3,   m_form->BitBtn4,
                                    m_form->BitBtn5,   m_form->BitBtn6, m_form->BitBtn7,   m_form->Button2};
    QList<QWidget *> visited;
    for (int step = 0; step < expected.size(); ++step) {
        QWidget *stop = QApplication::focusWidget();
        QVERIFY(stop);
        visited << stop;
        const QRect where(stop->mapTo(m_form, QPoint(0, 0)), stop->size());
        const QImage focused = m_form->grab(where).toImage();
        stop->clearFocus();
        QTRY_VERIFY(!stop->hasFocus());
        const QImage unfocused = m_form->grab(where).toImage();
        stop->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(stop->hasFocus());
        QCOMPARE(focused.size(), unfocused.size());
        QRegion compared(focused.rect());
        if (qobject_cast<ui::RichTextField *>(stop))
            compared -= focused.rect().adjusted(2, 2, -2, -2);
        const int differing = differingPixels(focused, unfocused, compared);
        QVERIFY2(differing >= 30, qPrintable(u"%1: %2 pixels"_s.arg(stop->objectName()).arg(differing)));
        QTest::keyClick(stop, Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
    QCOMPARE(QApplication::focusWidget(), m_form->RichEdit1);
}

// The line's ink is as tall as the same text drawn with room to spare: no row of a descender is cut.
void TestLegibility::statusLineShowsItsDescendersWhole()
{
    QLabel *label = m_form->Label3;
    ui::CharacterPalette *palette = m_form->RichEdit3;
    const QPoint onG = pointIn(palette, palettePosition(palette, 'g'), 0.5);
    QTest::mouseMove(palette->viewport(), onG);
    QTRY_VERIFY(label->text().startsWith(u"g   "_s));
    const QImage line = shown(label);
    const QColor ink = label->palette().color(QPalette::WindowText);

    QImage roomy(label->width(), label->height() + 20, QImage::Format_RGB32);
    roomy.fill(Qt::black);
    {
        QPainter painter(&roomy);
        painter.setFont(label->font());
        painter.setPen(ink);
        painter.drawText(roomy.rect(), int(label->alignment()), label->text());
    }
    const auto inkRows = [](const QImage &image) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            rows += pixelsOtherThan(image, QRect(0, y, image.width(), 1), Qt::black) > 0;
        return rows;
    };
    QCOMPARE(inkRows(line), inkRows(roomy));
    // It still lies between the button and the palette.
    QVERIFY(label->geometry().top() > m_form->Button1->geometry().bottom());
    QVERIFY(label->geometry().bottom() < palette->geometry().top());
}

// The README's rule "Hints in empty fields".
void TestLegibility::emptyFieldsShowHintsThatReachNothing()
{
    // Both hints show while their fields are empty.
    QVERIFY(pixelsOtherThan(shown(preview()->viewport()), preview()->viewport()->rect(), kTan) > 100);
    QVERIFY(pixelsOtherThan(shown(code()->viewport()), code()->viewport()->rect(), kTan) > 100);
    QCOMPARE(preview()->toPlainText(), QString());
    QCOMPARE(m_form->Label1->text(), u"0/60"_s);
    // Neither a copy, "C" nor the code carries them.
    QGuiApplication::clipboard()->setText(u"vorher"_s);
    preview()->selectAll();
    preview()->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"vorher"_s);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(m_form->Label2->text(), u"noch kein Code"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"vorher"_s);
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QVERIFY(composition::decodeBannerCode(code()->code()).empty());

    // The first character takes the hint away.
    QTest::keyClicks(preview(), u"a"_s);
    const QRect a = charBox(preview(), 0);
    const QRect rest(a.right() + 3, 0, preview()->viewport()->width() - a.right() - 3, a.bottom());
    QCOMPARE(pixelsOtherThan(shown(preview()->viewport()), rest, kTan), 0);
    QCOMPARE(m_form->Label1->text(), u"1/60"_s);
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QCOMPARE(code()->code(), composition::generateBannerCode(allChars(preview())).code);
    QCOMPARE(QString::fromStdString(code()->code()).contains(u"Generiere"_s), false);
}

// The README's rule "A line break shows".
void TestLegibility::lineBreakShowsAMarkThatIsNoCharacter()
{
    QTest::keyClicks(preview(), u"ab"_s);
    preview()->setCaret(0);
    const QRect b = charBox(preview(), 1);
    const QRect after(b.right() + 2, b.top(), 12, b.height());
    QCOMPARE(pixelsOtherThan(shown(preview()->viewport()), after, kTan), 0);

    preview()->setCaret(2);
    QTest::keyClick(preview(), Qt::Key_Return);
    // The mark is there as the break is made: the field still shows the line it ends.
    QVERIFY(pixelsOtherThan(shown(preview()->viewport()), after, kTan) >= 5);
    QTest::keyClicks(preview(), u"cd"_s);
    preview()->setCaret(0);
    QVERIFY(pixelsOtherThan(shown(preview()->viewport()), after, kTan) >= 5);
    // The mark is no character: not in the text, a copy or the code.
    QCOMPARE(preview()->toPlainText(), u"ab\ncd"_s);
    QCOMPARE(preview()->length(), 5);
    preview()->selectAll();
    preview()->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"ab\r\ncd"_s);
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
    QCOMPARE(describe(composition::decodeBannerCode(code()->code())), describe(allChars(preview())));
    QVERIFY(composition::generateBannerCode(allChars(preview())).code.find("\r\n") != std::string::npos);
}

void TestLegibility::contextMenuNamesTheKeysOfUndoAndRedo()
{
    QTest::keyClicks(preview(), u"ab"_s);
    const std::pair<QString, QKeySequence> entries[] = {{u"edit-undo"_s, QKeySequence(Qt::CTRL | Qt::Key_Z)},
                                                        {u"edit-redo"_s, QKeySequence(Qt::CTRL | Qt::Key_Y)}};
    for (ui::RichTextField *field : {preview(), static_cast<ui::RichTextField *>(code())}) {
        QStringList offered;
        useContextMenu(field, u"(keines)"_s, &offered);
        QVERIFY(offered.size() > 2);
        for (int i = 0; i < 2; ++i) {
            const QString keys = u'\t' + entries[i].second.toString(QKeySequence::NativeText);
            QVERIFY2(offered.at(i).endsWith(keys), qPrintable(offered.at(i)));
        }
    }
}

QTEST_MAIN(TestLegibility)
#include "LegibilityTest.moc"
