#include "ui/PreviewMarks.h"

#include "composition/BannerCode.h"
#include "ui/CodeMarks.h"
#include "ui/FieldDocument.h"
#include "ui/FieldText.h"
#include "ui/RichTextField.h"

#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// Each mark keeps every banner colour at least as legible as the field's own tan does (3:1 for green, the weakest),
// and is itself 3:1 or more on the tan; text the program writes there is 4.5:1 or more. So the characters the code
// leaves out lie on a lighter ground, not a darker one, which would make green and blue illegible, and a grey of
// the old code light enough to tell from black at a glance would be barely readable: the label beside the code
// says that it is out of date.
using marks::kLeftOutGround;
using marks::kOutOfDateText;
using marks::kTildeLine;

// The mark where a line breaks: an arrow down and back to the left, as on the Enter key, in the text's height.
void drawBreak(QPainter &painter, const QRect &caret)
{
    const qreal x = caret.left() + 2;
    const qreal right = x + 6;
    const qreal top = caret.top() + caret.height() * 0.35;
    const qreal bottom = caret.top() + caret.height() * 0.7;
    QPainterPath path;
    path.moveTo(right, top);
    path.lineTo(right, bottom);
    path.lineTo(x, bottom);
    painter.setPen(QPen(marks::kBreakMark, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(path);
    QPainterPath head;
    head.moveTo(x - 1, bottom);
    head.lineTo(x + 2.5, bottom - 3);
    head.lineTo(x + 2.5, bottom + 3);
    head.closeSubpath();
    painter.fillPath(head, marks::kBreakMark);
}

// A layer over the field's viewport that lets every event through and paints the hint and the break marks. Being a
// widget of its own, it is repainted wherever the field is, and what it paints is never in the document.
class HintAndBreaks final : public QWidget
{
public:
    HintAndBreaks(RichTextField &field, const QString &hint)
        : QWidget(field.viewport())
        , m_field(field)
        , m_hint(hint)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(field.viewport()->rect());
        field.viewport()->installEventFilter(this);
        connect(field.document(), &QTextDocument::contentsChanged, this, qOverload<>(&QWidget::update));
        connect(field.verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        connect(field.horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field.viewport() && event->type() == QEvent::Resize)
            setGeometry(m_field.viewport()->rect());
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QTextDocument &document = *m_field.document();
        if (document.isEmpty()) {
            QFont font = m_field.font();
            font.setItalic(true);
            painter.setFont(font);
            painter.setPen(marks::kHintText);
            const QRect caret = m_field.cursorRect(QTextCursor(&document));
            painter.drawText(QRect(caret.left() + 1, caret.top(), width() - caret.left(), caret.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_hint);
            return;
        }
        drawWaves(painter);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the lines in sight, so that a paint costs what the field shows, however many lines the text has.
        const QTextBlock first = m_field.cursorForPosition(QPoint(0, 0)).block();
        for (QTextBlock block = first; block.isValid() && block.next().isValid(); block = block.next()) {
            QTextCursor end(block);
            end.movePosition(QTextCursor::EndOfBlock);
            const QRect caret = m_field.cursorRect(end);
            if (caret.top() > height())
                break;
            if (caret.intersects(rect()))
                drawBreak(painter, caret);
        }
    }

private:
    // A zigzag two pixels high under each wavy mark, one pixel wide and never blended, so that it shows in its own
    // colour.
    void drawWaves(QPainter &painter) const
    {
        for (const QTextEdit::ExtraSelection &mark : m_field.extraSelections()) {
            if (mark.format.underlineStyle() != QTextCharFormat::WaveUnderline)
                continue;
            QColor colour = mark.format.underlineColor();
            colour.setAlpha(255);
            QTextCursor from(m_field.document());
            from.setPosition(mark.cursor.selectionStart());
            QTextCursor to(m_field.document());
            to.setPosition(mark.cursor.selectionEnd());
            const QRect start = m_field.cursorRect(from);
            const QRect end = m_field.cursorRect(to);
            if (start.top() != end.top())
                continue;
            const int y = start.top() + QFontMetrics(m_field.font()).ascent() + 2;
            painter.setPen(QPen(colour, 1));
            for (int x = start.left(); x + 2 <= end.left(); x += 2)
                painter.drawLine(x, y + (x / 2 % 2), x + 2, y + 1 - (x / 2 % 2));
        }
    }

    RichTextField &m_field;
    QString m_hint;
};

QTextEdit::ExtraSelection mark(QTextEdit &field, int from, int to, const QTextCharFormat &format)
{
    QTextCursor cursor(field.document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return {cursor, format};
}

// Shows the tooltip of a marked tilde under the pointer; the preview has no tooltip of its own elsewhere.
class MarkTips final : public QObject
{
public:
    explicit MarkTips(RichTextField &preview)
        : QObject(&preview)
        , m_preview(preview)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        const int pointed = characterAt(m_preview, m_preview.viewport()->mapFrom(&m_preview, help->pos()));
        const std::vector<std::size_t> tildes = markedTildes(m_preview);
        // The tilde and its letter carry the mark alike.
        const auto tilde = std::find_if(tildes.begin(), tildes.end(), [pointed](std::size_t at) {
            return pointed >= 0 && (std::size_t(pointed) == at || std::size_t(pointed) == at + 1);
        });
        if (tilde == tildes.end()) {
            QToolTip::hideText();
            return false;
        }
        const char letter = char(fieldByte(m_preview.document()->characterAt(int(*tilde) + 1)));
        QToolTip::showText(
            help->globalPos(),
            u"Meridian liest diese Tilde als Code (%1).\nStrg+. schreibt sie als ˜"_s.arg(codeName(letter)),
            &m_preview);
        return true;
    }

private:
    RichTextField &m_preview;
};

} // namespace

std::vector<std::size_t> markedTildes(const RichTextField &preview)
{
    return composition::tildesReadAsCodes(preview.formattedChars(0, int(composition::kMaxBannerChars)));
}

void explainPreviewMarks(RichTextField &preview) { preview.installEventFilter(new MarkTips(preview)); }

void markPreview(RichTextField &preview)
{
    QList<QTextEdit::ExtraSelection> marks;
    // A selection's ground fills the whole height of its line, so the characters' own colours stay readable on it.
    const int length = preview.length();
    const int taken = int(composition::kMaxBannerChars);
    if (length > taken) {
        QTextCharFormat ground;
        ground.setBackground(kLeftOutGround);
        marks.append(mark(preview, taken, length, ground));
    }
    QTextCharFormat wavy;
    wavy.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    wavy.setUnderlineColor(kTildeLine);
    for (const std::size_t tilde : markedTildes(preview))
        marks.append(mark(preview, int(tilde), int(tilde) + 2, wavy));
    preview.setExtraSelections(marks);
}

void showHintAndBreaks(RichTextField &field, const QString &hint) { new HintAndBreaks(field, hint); }

void markCodeOutOfDate(RichTextField &code, bool outOfDate)
{
    QList<QTextEdit::ExtraSelection> marks;
    if (outOfDate) {
        QTextCharFormat grey;
        grey.setForeground(kOutOfDateText);
        marks.append(mark(code, 0, code.length(), grey));
    }
    code.setExtraSelections(marks);
}

} // namespace ui
