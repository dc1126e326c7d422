#include "ui/ColourLetters.h"

#include "composition/BannerCode.h"
#include "ui/CodeMarks.h"
#include "ui/FieldText.h"
#include "ui/Fonts.h"
#include "ui/FormatMapping.h"
#include "ui/RichTextField.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

const QColor kLetterInk(0, 0, 0);
const QColor kLetterRim(255, 250, 240);
// Small enough to sit under the line's characters in the preview's one-line height: the preview has a few pixels
// below its line, where the letters' baselines go.
constexpr int kLetterPixelSize = 8;
constexpr qreal kLetterDrop = 2;

QFont letterFont()
{
    QFont font = msSansSerif(kLetterPixelSize);
    font.setBold(true);
    return font;
}

void describe(RichTextField &field)
{
    field.setAccessibleDescription(describeColourRuns(field.formattedChars(0, field.length())));
}

// Describes the field after every change while an accessibility client is active, and anew when one turns up. The
// platform reports a client's coming and going to the observers; asking it each time would cost as much as the
// description saves.
class ColourRunDescription final : public QObject, public QAccessible::ActivationObserver
{
public:
    explicit ColourRunDescription(RichTextField &field)
        : QObject(&field)
        , m_field(field)
        , m_active(QAccessible::isActive())
    {
        QAccessible::installActivationObserver(this);
        connect(&field, &QTextEdit::textChanged, this, [this] {
            if (m_active)
                describe(m_field);
        });
        if (m_active)
            describe(m_field);
    }
    ~ColourRunDescription() override { QAccessible::removeActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override
    {
        m_active = active;
        if (active)
            describe(m_field);
    }

private:
    RichTextField &m_field;
    bool m_active;
};

} // namespace

void describeColourRunsToScreenReaders(RichTextField &field) { new ColourRunDescription(field); }

void paintColourLetters(const QTextEdit &field, QPainter &painter, const QRect &rect)
{
    const QPointF offset(field.horizontalScrollBar()->value(), field.verticalScrollBar()->value());
    const QRectF visible = QRectF(rect).translated(offset);
    // Where a letter goes follows from the whole of the field in sight, never from the part being painted.
    const QRectF inSight = QRectF(field.viewport()->rect()).translated(offset);
    const QFont font = letterFont();
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setClipRect(rect);
    painter.translate(-offset);
    painter.setFont(font);
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF origin = layout->position();
        if (!layout->boundingRect().translated(origin).intersects(visible))
            continue;
        for (QTextBlock::iterator fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const char letter = composition::colourCodeLetter(toTColor(fragment.fragment().charFormat()));
            if (letter == '\0')
                continue;
            const QString text = fragment.fragment().text();
            const int start = fragment.fragment().position() - block.position();
            for (int i = 0; i < text.size(); ++i) {
                if (fieldByte(text.at(i)) == ' ' || fieldByte(text.at(i)) == composition::kLineBreak)
                    continue;
                const int k = start + i;
                const QTextLine line = layout->lineForTextPosition(k);
                const QRectF lineRect = line.rect().translated(origin);
                // Only under a line in sight: the letters below a line scrolled away would stand over the next.
                if (!inSight.contains(QPointF(inSight.center().x(), lineRect.center().y())))
                    continue;
                const qreal left = origin.x() + line.cursorToX(k);
                const qreal right = origin.x() + line.cursorToX(k + 1);
                if (right < visible.left() || left > visible.right())
                    continue;
                // Under the character, its baseline in the room below the line, so that it covers no more of the
                // line than its descent; on whole pixels, so that a letter looks the same under every character.
                const QString glyph(QChar::fromLatin1(letter));
                // A line at the foot of the field, scrolled there, has no room below it: the letters go up into it.
                const qreal baseline = std::min(lineRect.bottom() + kLetterDrop, inSight.bottom() - metrics.descent());
                const QPointF at(std::round((left + right - metrics.horizontalAdvance(glyph)) / 2),
                                 std::round(baseline));
                // A rim of the light colour all round, drawn as the glyph itself so that it stays as sharp.
                painter.setPen(kLetterRim);
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        if (dx != 0 || dy != 0)
                            painter.drawText(at + QPointF(dx, dy), glyph);
                painter.setPen(kLetterInk);
                painter.drawText(at, glyph);
            }
        }
    }
    painter.restore();
}

QString describeColourRuns(std::span<const composition::FormattedChar> chars)
{
    QStringList runs;
    for (std::size_t i = 0; i < chars.size();) {
        std::size_t end = i + 1;
        while (end < chars.size() && chars[end].color == chars[i].color)
            ++end;
        // A line break reads as a space: the description is one line.
        QString text = toFieldText(chars.subspan(i, end - i));
        text.replace(QChar::ParagraphSeparator, u' ');
        runs << u"%1: %2."_s.arg(colourName(chars[i].color), text);
        i = end;
    }
    return runs.join(u' ');
}

} // namespace ui
