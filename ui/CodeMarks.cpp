#include "ui/CodeMarks.h"

#include "composition/BannerCode.h"
#include "ui/FieldText.h"
#include "ui/FormatMapping.h"
#include "ui/PreviewMarks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// An out-of-date code's marks keep a quarter of their own colour over its grey: enough to tell the codes apart,
// and no darker than the rest of the out-of-date code.
using marks::kOutOfDateText;

// The code starting at i of a block's text.
std::optional<composition::CodeMeaning> codeAt(QStringView text, qsizetype i)
{
    if (i < 0 || i + 1 >= text.size())
        return std::nullopt;
    const std::string pair{char(fieldByte(text[i])), char(fieldByte(text[i + 1]))};
    return composition::codeAt(pair, 0);
}

// The code the character at k of a block's text belongs to, as its tilde or its letter.
std::optional<composition::CodeMeaning> codeAround(QStringView text, qsizetype k)
{
    if (auto code = codeAt(text, k))
        return code;
    return codeAt(text, k - 1);
}

QColor faded(const QColor &c)
{
    const auto quarter = [](int own, int grey) { return (own + 3 * grey) / 4; };
    QColor mixed(quarter(c.red(), kOutOfDateText.red()), quarter(c.green(), kOutOfDateText.green()),
                 quarter(c.blue(), kOutOfDateText.blue()));
    // A dark code (black, blue) would come out darker than the grey and read as up to date: lift it until none of
    // its parts is darker than the grey's.
    const int lift = std::max(0, kOutOfDateText.red() - std::min({mixed.red(), mixed.green(), mixed.blue()}));
    return QColor(std::min(255, mixed.red() + lift), std::min(255, mixed.green() + lift),
                  std::min(255, mixed.blue() + lift));
}

} // namespace

QString colourName(composition::TColor color)
{
    switch (color) {
    case composition::kRed:
        return u"Rot"_s;
    case composition::kGreen:
        return u"Grün"_s;
    case composition::kBlue:
        return u"Blau"_s;
    case composition::kBlack:
        return u"Schwarz"_s;
    default:
        return u"ohne Farbcode"_s;
    }
}

QString codeName(char letter)
{
    const std::string pair{'~', letter};
    const std::optional<composition::CodeMeaning> code = composition::codeAt(pair, 0);
    if (!code)
        return {};
    const QString does = code->colour                               ? colourName(*code->colour)
                         : code->toggles.has(composition::fsBold)   ? u"Fett an/aus"_s
                         : code->toggles.has(composition::fsItalic) ? u"Kursiv an/aus"_s
                                                                    : u"Unterstrichen an/aus"_s;
    return u"~%1: %2"_s.arg(QChar(letter), does);
}

std::optional<int> codeAround(const QTextDocument &document, int pos)
{
    const QTextBlock block = document.findBlock(pos);
    if (!block.isValid())
        return std::nullopt;
    const QString text = block.text();
    const int k = pos - block.position();
    if (codeAt(text, k))
        return pos;
    if (codeAt(text, k - 1))
        return pos - 1;
    return std::nullopt;
}

void paintCodeMarks(const QTextEdit &field, QPainter &painter, const QRect &rect, bool outOfDate)
{
    const QPointF offset(field.horizontalScrollBar()->value(), field.verticalScrollBar()->value());
    const QRectF visible = QRectF(rect).translated(offset);
    const QTextCursor cursor = field.textCursor();
    // The field shows its selection only while it has the focus.
    const bool selectionShown = field.hasFocus() && cursor.hasSelection();
    const QPalette palette = field.palette();
    painter.save();
    QRegion clip(rect);
    if (field.hasFocus())
        clip -= field.cursorRect().adjusted(-1, 0, 1, 0);
    painter.setClipRegion(clip);
    painter.translate(-offset);
    const QFont font = field.font();
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF origin = layout->position();
        if (!layout->boundingRect().translated(origin).intersects(visible))
            continue;
        const QString text = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF lineRect = line.rect().translated(origin);
            if (lineRect.bottom() < visible.top() || lineRect.top() > visible.bottom())
                continue;
            for (int k = line.textStart(); k < line.textStart() + line.textLength(); ++k) {
                const std::optional<composition::CodeMeaning> code = codeAround(text, k);
                if (!code)
                    continue;
                const QRectF cell(origin.x() + line.cursorToX(k), lineRect.top(),
                                  line.cursorToX(k + 1) - line.cursorToX(k), lineRect.height());
                if (!cell.intersects(visible))
                    continue;
                const int pos = block.position() + k;
                const bool selected = selectionShown && pos >= cursor.selectionStart() && pos < cursor.selectionEnd();
                QFont look = font;
                if (!code->colour)
                    setStyles(look, code->toggles);
                QColor ink = code->colour ? toQColor(*code->colour) : QColor(Qt::black);
                if (outOfDate)
                    ink = faded(ink);
                // The plain character is painted over with the ground, and the code drawn in its look, squeezed
                // into the plain character's box so that nothing else of the line moves.
                painter.fillRect(cell, palette.color(selected ? QPalette::Highlight : QPalette::Base));
                painter.setPen(selected ? palette.color(QPalette::HighlightedText) : ink);
                painter.setFont(look);
                const QString glyph(text.at(k));
                const qreal advance = QFontMetricsF(look).horizontalAdvance(glyph);
                painter.save();
                painter.setClipRect(cell, Qt::IntersectClip);
                painter.translate(cell.left(), lineRect.top() + line.ascent());
                if (advance > cell.width())
                    painter.scale(cell.width() / advance, 1);
                painter.drawText(QPointF(0, 0), glyph);
                painter.restore();
            }
        }
    }
    painter.restore();
}

} // namespace ui
