#include "ui/PreviewMarks.h"

#include "composition/BannerCode.h"
#include "ui/CodeMarks.h"
#include "ui/FieldDocument.h"
#include "ui/FieldText.h"
#include "ui/RichTextField.h"

#include <QColor>
#include <QHelpEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// The field's tan, darker, behind the characters the code leaves out.
const QColor kLeftOutGround(150, 120, 85);
const QColor kTildeLine(220, 0, 0);
const QColor kOutOfDateText(112, 112, 112);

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
