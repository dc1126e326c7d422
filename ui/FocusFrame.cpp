#include "ui/FocusFrame.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace ui {

namespace {

// Covers the whole field above its viewport and lets every event through; it paints only the frame, and only while
// the field has the focus.
class FocusFrame final : public QWidget
{
public:
    explicit FocusFrame(QAbstractScrollArea &field)
        : QWidget(&field)
        , m_field(field)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(field.rect());
        field.installEventFilter(this);
        raise();
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_field)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(m_field.rect());
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            update();
            break;
        case QEvent::ChildAdded:
            // Stays above whatever the field adds later.
            raise();
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        if (!m_field.hasFocus())
            return;
        QPainter painter(this);
        painter.setPen(QPen(kFocusFrame, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    QAbstractScrollArea &m_field;
};

} // namespace

void showFocusFrame(QAbstractScrollArea &field) { new FocusFrame(field); }

} // namespace ui
