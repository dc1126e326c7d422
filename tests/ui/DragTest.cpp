#include "composition/Types.h"
#include "tests/ui/FormTestBase.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CodeField.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

// Whether the field scrolls on its own: QTextEdit's one timer of its own is the autoscroll that a press whose
// pointer leaves the viewport starts, and which sends the field a move with the left button every 100 ms.
bool autoScrolling(QObject *field) { return !QAbstractEventDispatcher::instance()->registeredTimers(field).isEmpty(); }

// The point outside the viewport that a single move reaches from `from` in the direction, at least one pixel
// further than the drag distance: the first move past it lies outside already.
QPoint outside(const QWidget *viewport, QPoint from, QPoint direction)
{
    const QRect r = viewport->rect();
    const int toEdge = direction.y() > 0   ? r.bottom() - from.y()
                       : direction.y() < 0 ? from.y() - r.top()
                       : direction.x() > 0 ? r.right() - from.x()
                                           : from.x() - r.left();
    return from + direction * (std::max(QApplication::startDragDistance(), toEdge) + 1);
}

} // namespace

class TestDrag : public FormTestBase
{
    Q_OBJECT

private slots:
    void endsOnTheRelease_data();
    void endsOnTheRelease();
};

void TestDrag::endsOnTheRelease_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QPoint>("direction");
    QTest::newRow("code field, down") << u"code"_s << QPoint(0, 1);
    QTest::newRow("code field, up") << u"code"_s << QPoint(0, -1);
    QTest::newRow("code field, left") << u"code"_s << QPoint(-1, 0);
    QTest::newRow("code field, right") << u"code"_s << QPoint(1, 0);
    QTest::newRow("preview, down") << u"preview"_s << QPoint(0, 1);
    QTest::newRow("preview, up") << u"preview"_s << QPoint(0, -1);
    QTest::newRow("tall field, up") << u"tall"_s << QPoint(0, -1);
}

// The README's rule "A drag ends on release".
void TestDrag::endsOnTheRelease()
{
    QFETCH(QString, field);
    QFETCH(QPoint, direction);
    // A field of many lines, as the help window's text is: its first line lies near its top edge all the same.
    QWidget tallWindow;
    ui::RichTextField *target = m_form->RichEdit1;
    if (field == u"code"_s) {
        target = m_form->RichEdit2;
    } else if (field == u"tall"_s) {
        target = new ui::RichTextField(&tallWindow);
        target->setDefaultFormat(ui::timesNewRoman(15), composition::kBlack);
        target->setGeometry(0, 0, 300, 200);
        tallWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tallWindow));
    }
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClicks(target, u"~rHallo ~bWelt"_s);
    target->setSelection(2, 5);
    const QString before = fromBytes(text1252(target));

    // The press inside the selection readies a drag; the first move past the drag distance starts it, outside the
    // viewport. The drag takes the release (here the offscreen platform ends it at once, as if dropped nowhere), so
    // the field sees none.
    QWidget *viewport = target->viewport();
    const QPoint press = pointIn(target, 4, 0.5);
    const QPoint away = outside(viewport, press, direction);
    QVERIFY(!viewport->rect().contains(away));
    QTest::mousePress(viewport, Qt::LeftButton, {}, press);
    QTest::mouseMove(viewport, away);
    QVERIFY2(!autoScrolling(target), "the field goes on scrolling, and starting drags, after the drag ended");

    // A key after the drop arrives: here it types over the selection the drag left.
    QTest::keyClick(target, Qt::Key_X);
    QCOMPARE(fromBytes(text1252(target)), QString(before).replace(2, 5, u"x"_s));
    // QTest's own record of the held button, for the tests after this one.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, away);
}

QTEST_MAIN(TestDrag)
#include "DragTest.moc"
