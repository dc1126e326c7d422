#include "ui/PreviewMarks.h"

#include "composition/BannerCode.h"
#include "ui/RichTextField.h"

#include <QColor>
#include <QTextCursor>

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

} // namespace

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
    for (const std::size_t tilde : composition::tildesReadAsCodes(preview.formattedChars(0, taken)))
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
