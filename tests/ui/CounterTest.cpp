// The counter beside the preview and its tooltip.

#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/RichTextField.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testsupport;
using composition::FormattedChar;
using composition::TColor;

namespace {

bool isClearlyRed(const QColor &c) { return c.red() >= 200 && c.green() <= 100 && c.blue() <= 100; }

} // namespace

class TestCounter : public FormTestBase
{
    Q_OBJECT

private slots:
    void counter_data();
    void counter();
    void counterTooltip();
};

void TestCounter::counter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("red");
    QTest::newRow("empty") << QString() << u"0/60"_s << false;
    QTest::newRow("three") << u"abc"_s << u"3/60"_s << false;
    QTest::newRow("line break counts once") << u"a\nb"_s << u"3/60"_s << false;
    QTest::newRow("at the limit") << QString(60, u'x') << u"60/60"_s << false;
    QTest::newRow("one over") << QString(61, u'x') << u"61/60"_s << true;
    QTest::newRow("over by breaks") << QString(59, u'x') + u"\n\n"_s << u"61/60"_s << true;
}

void TestCounter::counter()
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
void TestCounter::counterTooltip()
{
    ui::RichTextField *preview = m_form->RichEdit1;
    const QString limit = u"Nur die ersten 60 Zeichen der Vorschau kommen in den Bannercode.\n"
                          u"Die Zeichen dahinter stehen in der Vorschau auf hellerem Grund.\n"
                          u"Meridian liest ~ vor k, r, g, b, B, U oder I als Farb- oder Stilcode.\n"
                          u"Die Chatzeile von Meridian hat nur eine Zeile; ein Zeilenumbruch, in der Vorschau ein "
                          u"kleiner Pfeil, kommt trotzdem in den Code."_s;
    const QString truncated = u"Die Vorschau fasst höchstens 10.000 Zeichen; der Rest wurde nicht übernommen."_s;
    QCOMPARE(m_form->Label1->toolTip(), limit);
    // More than the code takes is not truncated: nothing was left out.
    type(preview, QString(61, u'x'));
    QCOMPARE(m_form->Label1->toolTip(), limit);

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

QTEST_MAIN(TestCounter)
#include "CounterTest.moc"
