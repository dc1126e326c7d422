#include "ui/FieldLook.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

namespace ui {

namespace {

// Qt's word wrap looks ahead to the end of a stretch without a break opportunity for every line it lays out in it,
// so such a stretch costs the square of its length, and more with every change of format inside it: 10,000
// characters without a space, coloured one by one, froze the preview for almost half a second on each paste or
// colour run.
// No word is this long, and a stretch longer than a line breaks anywhere in either mode.
constexpr qsizetype kLongestWordWrapped = 256;

bool hasStretchLongerThan(QStringView text, qsizetype limit)
{
    qsizetype stretch = 0;
    for (const QChar c : text) {
        // Where Qt breaks a line of text: a no-break space is no such place.
        const bool breaks =
            c == u' ' || c == u'\t' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
        stretch = breaks ? 0 : stretch + 1;
        if (stretch > limit)
            return true;
    }
    return false;
}

void wrapLongStretchesAnywhere(QTextEdit &field)
{
    // The document reports a change before its layout takes it in, so the mode is right for the first layout of
    // any change: a typed key, an undo, a colour run. (A change of mode lays the document out once more.)
    QObject::connect(field.document(), &QTextDocument::contentsChange, &field,
                     [&field] { wrapFor(field, field.document()->toRawText()); });
}

} // namespace

void wrapFor(QTextEdit &field, QStringView text)
{
    const QTextOption::WrapMode mode = hasStretchLongerThan(text, kLongestWordWrapped)
                                           ? QTextOption::WrapAnywhere
                                           : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (field.wordWrapMode() != mode)
        field.setWordWrapMode(mode);
}

void setUpFieldLook(QTextEdit &field)
{
    field.setTabChangesFocus(true);
    field.setLineWrapMode(QTextEdit::WidgetWidth);
    wrapLongStretchesAnywhere(field);
    field.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A thin frame and a one-pixel inner margin, so that a 25-pixel field still shows a whole line of 11-point
    // text and the palette's widest line fits without wrapping.
    field.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field.setLineWidth(1);
    field.document()->setDocumentMargin(1);
}

void paintWithoutSelection(QTextEdit &field, const QRect &rect)
{
    QPainter painter(field.viewport());
    const QPoint offset(field.horizontalScrollBar()->value(), field.verticalScrollBar()->value());
    const QRect clip = rect.translated(offset);
    painter.translate(-offset);
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = field.palette();
    context.clip = clip;
    context.cursorPosition = -1;
    // What the field marks beside the formats stays in sight.
    for (const QTextEdit::ExtraSelection &mark : field.extraSelections())
        context.selections.append({mark.cursor, mark.format});
    field.document()->documentLayout()->draw(&painter, context);
}

} // namespace ui
