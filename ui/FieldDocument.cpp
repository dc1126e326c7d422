#include "ui/FieldDocument.h"

#include "composition/RichText.h"
#include "ui/BoxedCharacters.h"
#include "ui/FieldText.h"
#include "ui/FormatMapping.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace ui {

using composition::FormattedChar;

int documentLength(const QTextDocument &document) { return document.characterCount() - 1; }

int characterAt(const QTextDocument &document, const QPointF &point)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF lineRect = line.rect().translated(origin);
            if (point.y() < lineRect.top() || point.y() >= lineRect.bottom())
                continue;
            // Qt finds the character under the point, or the nearest one where the point lies beside the line.
            const qreal x = point.x() - origin.x();
            const int k = line.xToCursor(x, QTextLine::CursorOnCharacter);
            const bool inBox =
                k < line.textStart() + line.textLength() && x >= line.cursorToX(k) && x < line.cursorToX(k + 1);
            return inBox ? block.position() + k : -1;
        }
    }
    return -1;
}

int characterAt(const QTextEdit &field, const QPoint &viewportPos)
{
    const QPointF offset(field.horizontalScrollBar()->value(), field.verticalScrollBar()->value());
    return characterAt(*field.document(), QPointF(viewportPos) + offset);
}

QTextCursor selectionCursor(QTextDocument *document, int start, int length)
{
    const int end = documentLength(*document);
    const int from = std::clamp(start, 0, end);
    QTextCursor c(document);
    c.setPosition(from);
    if (length > 0)
        c.setPosition(int(std::clamp(qint64(from) + length, qint64(from), qint64(end))), QTextCursor::KeepAnchor);
    return c;
}

QTextCharFormat fieldFormat(const QFont &font, composition::TColor color)
{
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    setColor(format, color);
    return format;
}

QTextCharFormat charFormatFor(const QTextCharFormat &fieldFormat, const FormattedChar &c)
{
    QTextCharFormat format = fieldFormat;
    setColor(format, c.color);
    setStyles(format, c.styles);
    return format;
}

namespace {

// The separator's own format says nothing: Qt gives it the format of whatever is inserted first into the empty
// block after it. So a line break reads as the last text before it...
std::optional<QTextCharFormat> lastFormatBefore(QTextBlock block)
{
    for (block = block.previous(); block.isValid(); block = block.previous()) {
        auto it = block.end();
        if (it != block.begin())
            return (--it).fragment().charFormat();
    }
    return std::nullopt;
}

// ...or, with none before it, as the first text after it.
QTextCharFormat firstFormatFrom(QTextBlock block, const QTextCharFormat &none)
{
    for (; block.isValid(); block = block.next())
        if (const auto it = block.begin(); !it.atEnd())
            return it.fragment().charFormat();
    return none;
}

// Calls f(start, end, format, text) for each run of one format inside [from, to), line breaks included: a line break
// is the separator that ends a block, with the format it reads as.
template <typename F> void forEachRun(const QTextDocument &doc, int from, int to, const QTextCharFormat &none, F &&f)
{
    QTextBlock block = doc.findBlock(from);
    // The text before the block walked, kept up to date on the way, so a long run of breaks costs no search each.
    std::optional<QTextCharFormat> before = lastFormatBefore(block);
    std::optional<QTextCharFormat> leading;
    const QString separatorText{QChar(QChar::ParagraphSeparator)};
    for (; block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int position = fragment.position();
            // A long line has many runs; the ones past the range are never looked at.
            if (position >= to)
                return;
            before = fragment.charFormat();
            const int start = std::max(from, position);
            const int end = std::min(to, position + fragment.length());
            if (start < end) {
                const QString text = fragment.text();
                f(start, end, *before, QStringView(text).mid(start - position, end - start));
            }
        }
        const int separator = block.position() + block.length() - 1;
        const QTextBlock next = block.next();
        if (!next.isValid() || separator < from || separator >= to)
            continue;
        if (!before && !leading)
            leading = firstFormatFrom(next, none);
        f(separator, separator + 1, before ? *before : *leading, QStringView(separatorText));
    }
}

} // namespace

std::vector<FormattedChar> formattedChars(const QTextDocument &document, int from, int count,
                                          const QTextCharFormat &fieldFormat, CharacterReader read)
{
    std::vector<FormattedChar> chars;
    const int to = int(std::min(qint64(documentLength(document)), qint64(from) + std::max(0, count)));
    if (from >= to)
        return chars;
    chars.reserve(std::size_t(to - from));
    forEachRun(document, from, to, fieldFormat, [&](int, int, const QTextCharFormat &format, QStringView text) {
        const composition::TColor color = toTColor(format);
        const composition::TFontStyles styles = toStyles(format);
        for (const QChar c : text)
            chars.push_back({fieldByte(read ? read(c, format) : readBoxed(c, format)), color, styles});
    });
    return chars;
}

std::vector<FormatRun> formatRuns(const QTextDocument &document, int from, int to, const QTextCharFormat &fieldFormat)
{
    std::vector<FormatRun> runs;
    forEachRun(document, from, to, fieldFormat, [&](int start, int end, const QTextCharFormat &format, QStringView) {
        runs.push_back({start, end, format});
    });
    return runs;
}

bool recolor(QTextDocument &document, int from, std::span<const composition::TColor> colors,
             const QTextCharFormat &fieldFormat)
{
    const std::vector<FormattedChar> now = formattedChars(document, from, int(colors.size()), fieldFormat);
    const auto changes = [&](std::size_t i) {
        return now[i].ch != composition::kLineBreak && now[i].color != colors[i];
    };
    QTextCursor cursor(&document);
    bool changed = false;
    for (std::size_t i = 0; i < now.size();) {
        if (!changes(i)) {
            ++i;
            continue;
        }
        // One change per stretch of one new colour.
        std::size_t end = i + 1;
        while (end < now.size() && colors[end] == colors[i] && changes(end))
            ++end;
        if (!changed)
            cursor.beginEditBlock();
        changed = true;
        cursor.setPosition(from + int(i));
        cursor.setPosition(from + int(end), QTextCursor::KeepAnchor);
        // Merged, so that each character keeps its font and styles.
        QTextCharFormat colour;
        setColor(colour, colors[i]);
        cursor.mergeCharFormat(colour);
        i = end;
    }
    if (changed)
        cursor.endEditBlock();
    return changed;
}

bool replaceCharacters(QTextDocument &document, std::span<const std::size_t> positions, unsigned char byte)
{
    if (positions.empty())
        return false;
    const QString text = toFieldText(std::string(1, char(byte)));
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const std::size_t at : positions) {
        cursor.setPosition(int(at));
        cursor.setPosition(int(at) + 1, QTextCursor::KeepAnchor);
        // With a selection the cursor reads the format of the selected character.
        cursor.insertText(text, cursor.charFormat());
    }
    cursor.endEditBlock();
    return true;
}

void insertChars(QTextCursor &cursor, std::span<const FormattedChar> chars, const QTextCharFormat &fieldFormat)
{
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // A banner has few formats but may change them at every character: each is made once, and the document finds
    // a format it has seen by the hash that format keeps.
    std::map<std::pair<composition::TColor, unsigned>, QTextCharFormat> formats;
    composition::forEachFormatRun(chars, [&](std::span<const FormattedChar> run) {
        const FormattedChar &c = run.front();
        auto [it, added] = formats.try_emplace({c.color, c.styles.bits});
        if (added)
            it->second = charFormatFor(fieldFormat, c);
        insertFieldText(cursor, toFieldText(run), it->second);
    });
    cursor.endEditBlock();
}

void setText1252(QTextDocument &document, const std::string &bytes, const QTextCharFormat &fieldFormat)
{
    QTextCursor c(&document);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.setBlockCharFormat(fieldFormat);
    insertFieldText(c, toFieldText(bytes), fieldFormat);
    c.endEditBlock();
}

} // namespace ui
