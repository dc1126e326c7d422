#include "ui/RichTextField.h"

#include "composition/Cp1252.h"
#include "composition/PlainText.h"
#include "ui/CharFormat.h"
#include "ui/Paste.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace ui {

using composition::FormattedChar;
using composition::TColor;
using composition::TFontStyles;

constexpr int kBoxedCharacterObject = QTextFormat::UserObject + 1;
constexpr int kBoxedCharacterCode = QTextFormat::UserProperty + 1;

QSizeF BoxedCharacterHandler::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    const QFontMetricsF metrics(format.toCharFormat().font());
    return {std::max(minWidth, metrics.horizontalAdvance(u'-')), metrics.ascent()};
}

void BoxedCharacterHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                       const QTextFormat &format)
{
    const QTextCharFormat charFormat = format.toCharFormat();
    painter->fillRect(rect.adjusted(1, rect.height() * 0.25, -1, 0), background);
    if (charFormat.intProperty(kBoxedCharacterCode) == 0xAD) {
        // The soft hyphen looks like the hyphen it becomes at a line's end.
        painter->setFont(charFormat.font());
        painter->setPen(charFormat.foreground().color());
        painter->drawText(rect, Qt::AlignHCenter | Qt::AlignBottom, u"-"_s);
    }
}

RichTextField::RichTextField(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A thin frame and a one-pixel inner margin, so that a 25-pixel field still shows a whole line of 11-point
    // text and the palette's widest line fits without wrapping.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    document()->setDocumentMargin(1);
    setDefaultFormat(font(), composition::kBlack);
    // A typing format set on the caret lasts until the caret moves, as Qt's own does.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { m_typingFormatSet = false; });
}

void RichTextField::setDefaultFormat(const QFont &font, TColor color)
{
    setFont(font);
    document()->setDefaultFont(font);
    m_defaultFormat = QTextCharFormat();
    m_defaultFormat.setFont(font, QTextCharFormat::FontPropertiesAll);
    setColor(m_defaultFormat, color);
    if (length() == 0) {
        QTextCursor(document()).setBlockCharFormat(m_defaultFormat);
        setCurrentCharFormat(m_defaultFormat);
    }
}

void RichTextField::setMaxLength(int maxLength) { m_maxLength = maxLength; }

void RichTextField::setTextMargins(qreal horizontal, qreal vertical)
{
    QTextFrameFormat format = document()->rootFrame()->frameFormat();
    format.setLeftMargin(horizontal);
    format.setRightMargin(horizontal);
    format.setTopMargin(vertical);
    format.setBottomMargin(vertical);
    document()->rootFrame()->setFrameFormat(format);
}

int RichTextField::length() const { return document()->characterCount() - 1; }

int RichTextField::selectionStart() const { return textCursor().selectionStart(); }

int RichTextField::selectionLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextField::setCaret(int pos) { setSelection(pos, 0); }

void RichTextField::setSelectionLength(int length)
{
    setSelection(selectionStart(), length);
    ensureCursorVisible();
}

void RichTextField::setSelection(int start, int length)
{
    const int end = this->length();
    const int from = std::clamp(start, 0, end);
    QTextCursor c = textCursor();
    c.setPosition(from);
    if (length > 0)
        c.setPosition(int(std::clamp(qint64(from) + length, qint64(from), qint64(end))), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

namespace {

// A line break shows nothing, so it reads as the text before it and never makes the code switch colour or style.
// (Qt gives a separator the format of whatever is inserted first into the empty block after it.)
QTextCharFormat lineBreakFormat(QTextBlock block)
{
    const QTextBlock first = block.document()->begin();
    for (; block.isValid(); block = block.previous()) {
        auto it = block.end();
        if (it != block.begin())
            return (--it).fragment().charFormat();
    }
    return first.charFormat();
}

// Calls f(start, end, format, text) for each run of one format inside [from, to), line breaks included: a line break
// is the separator that ends a block, with the format it reads as.
template <typename F> void forEachRun(const QTextDocument &doc, int from, int to, F &&f)
{
    for (QTextBlock block = doc.findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int position = fragment.position();
            // A long line has many runs; the ones past the range are never looked at.
            if (position >= to)
                return;
            const int start = std::max(from, position);
            const int end = std::min(to, position + fragment.length());
            if (start < end) {
                const QString text = fragment.text();
                if (!f(start, end, fragment.charFormat(), QStringView(text).mid(start - position, end - start)))
                    return;
            }
        }
        const int separator = block.position() + block.length() - 1;
        const QTextBlock next = block.next();
        if (next.isValid() && separator >= from && separator < to &&
            !f(separator, separator + 1, lineBreakFormat(block), QStringView(u"\u2029")))
            return;
    }
}

} // namespace

std::vector<FormattedChar> RichTextField::formattedChars(int from, int count) const
{
    std::vector<FormattedChar> chars;
    const int to = int(std::min(qint64(length()), qint64(from) + std::max(0, count)));
    if (from >= to)
        return chars;
    chars.reserve(std::size_t(to - from));
    forEachRun(*document(), from, to, [&](int, int, const QTextCharFormat &format, QStringView text) {
        const TColor color = toTColor(format);
        const TFontStyles styles = toStyles(format);
        for (const QChar c : text) {
            unsigned char byte = composition::kReplacement;
            if (composition::isLineBreak(c.unicode()))
                byte = composition::kLineBreak;
            else if (c == QChar::ObjectReplacementCharacter && format.hasProperty(kBoxedCharacterCode))
                byte = composition::fromUnicode(char32_t(format.intProperty(kBoxedCharacterCode)));
            else if (!c.isSurrogate())
                byte = composition::fromUnicode(c.unicode());
            chars.push_back({byte, color, styles});
        }
        return true;
    });
    return chars;
}

FormattedChar RichTextField::selectionFormat() const
{
    const QTextCursor c = textCursor();
    if (c.hasSelection())
        return formattedChars(c.selectionStart(), 1).front();
    if (m_typingFormatSet)
        return {0, toTColor(c.charFormat()), toStyles(c.charFormat())};
    if (length() == 0)
        return {0, toTColor(m_defaultFormat), toStyles(m_defaultFormat)};
    // Qt's cursor reads the following character at the start of a line; the field reads the one before the caret.
    return formattedChars(c.position() == 0 ? 0 : c.position() - 1, 1).front();
}

TColor RichTextField::selectionColor() const { return selectionFormat().color; }

TFontStyles RichTextField::selectionStyle() const { return selectionFormat().styles; }

void RichTextField::prepareTypingFormat()
{
    if (m_typingFormatSet || textCursor().hasSelection())
        return;
    if (length() == 0) {
        setCurrentCharFormat(m_defaultFormat);
        return;
    }
    // At the start of a line Qt would type in the format of the character after the caret.
    const QTextCursor c = textCursor();
    if (c.position() > 0 && c.atBlockStart())
        setCurrentCharFormat(charFormatFor(formattedChars(c.position() - 1, 1).front()));
}

void RichTextField::changeFormat(const std::function<void(QTextCharFormat &)> &change)
{
    QTextCursor c = textCursor();
    if (!c.hasSelection()) {
        // Only the typing format at the caret, until the caret moves.
        QTextCharFormat format = length() == 0 ? m_defaultFormat : c.charFormat();
        change(format);
        setCurrentCharFormat(format);
        m_typingFormatSet = true;
        return;
    }
    // Run by run, so that each run keeps what the change leaves alone and a cleared colour is really cleared.
    // Runs are collected first: setting a format splits and merges the fragments being walked.
    struct Run
    {
        int start;
        int end;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    forEachRun(*document(), c.selectionStart(), c.selectionEnd(),
               [&](int start, int end, const QTextCharFormat &f, QStringView) {
                   runs.push_back({start, end, f});
                   return true;
               });
    c.beginEditBlock();
    for (Run &run : runs) {
        QTextCursor cursor(document());
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        change(run.format);
        cursor.setCharFormat(run.format);
    }
    c.endEditBlock();
}

void RichTextField::setSelectionColor(TColor color)
{
    changeFormat([color](QTextCharFormat &format) { setColor(format, color); });
}

void RichTextField::mapSelectionStyles(const std::function<TFontStyles(TFontStyles)> &f)
{
    changeFormat([&f](QTextCharFormat &format) { setStyles(format, f(toStyles(format))); });
}

QTextCharFormat RichTextField::charFormatFor(const FormattedChar &c) const
{
    QTextCharFormat format = m_defaultFormat;
    setColor(format, c.color);
    setStyles(format, c.styles);
    return format;
}

int RichTextField::roomFor(int selected) const
{
    if (m_maxLength < 0)
        return INT_MAX;
    return std::max(0, m_maxLength - (length() - selected));
}

int RichTextField::insertFormatted(std::span<const FormattedChar> chars)
{
    QTextCursor c = textCursor();
    const int room = roomFor(c.selectionEnd() - c.selectionStart());
    const std::size_t taken = std::min(chars.size(), std::size_t(room));
    const bool truncated = taken < chars.size();

    c.beginEditBlock();
    c.removeSelectedText();
    // One insertText per run of equal format keeps a long paste to a handful of document operations.
    std::size_t runStart = 0;
    while (runStart < taken) {
        std::size_t runEnd = runStart + 1;
        while (runEnd < taken && chars[runEnd].color == chars[runStart].color &&
               chars[runEnd].styles == chars[runStart].styles)
            ++runEnd;
        QString text;
        text.reserve(qsizetype(runEnd - runStart));
        for (std::size_t i = runStart; i < runEnd; ++i)
            text += chars[i].ch == composition::kLineBreak ? QChar::ParagraphSeparator : toQChar(chars[i].ch);
        c.insertText(text, charFormatFor(chars[runStart]));
        runStart = runEnd;
    }
    c.endEditBlock();
    setTextCursor(c);
    if (truncated)
        emit limitReached();
    return int(taken);
}

std::string RichTextField::text1252() const { return composition::plainText(formattedChars(0, length())); }

void RichTextField::setText1252(const std::string &bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (const std::size_t breakLength = composition::lineBreakAt(bytes, i)) {
            text += QChar::ParagraphSeparator;
            i += breakLength - 1;
        } else {
            text += toQChar(static_cast<unsigned char>(bytes[i]));
        }
    }
    QTextCursor c(document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.setBlockCharFormat(m_defaultFormat);
    c.insertText(text, m_defaultFormat);
    c.endEditBlock();
    setCaret(0);
}

QString RichTextField::fitTyped(const QString &typed, int selected)
{
    // Typing goes by the rule of every other way in: one character past the room tells that some were left out.
    const std::size_t room = std::size_t(roomFor(selected));
    const std::vector<FormattedChar> chars = plainTextChars(typed, composition::kBlack, room + 1);
    QString text;
    for (std::size_t i = 0; i < std::min(room, chars.size()); ++i)
        text += chars[i].ch == composition::kLineBreak ? QChar(u'\n') : toQChar(chars[i].ch);
    if (chars.size() > room)
        emit limitReached();
    return text;
}

void RichTextField::keyPressEvent(QKeyEvent *event)
{
    if (m_walk) {
        // Any other key would let the field's own handling select more than the one marked character.
        event->setAccepted(walkKey(*event));
        return;
    }
    if (isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = event->text();
    // Ctrl alone makes a shortcut; Ctrl with Alt is AltGr on Windows, which types characters such as ł.
    const bool shortcut = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
    const bool insertsText = !typed.isEmpty() && QChar::isPrint(typed.toUcs4().front()) && !shortcut;
    if (!isEnter && !insertsText) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    prepareTypingFormat();
    const QString fitted = isEnter ? fitTyped(u"\n"_s, selectionLength()) : fitTyped(typed, selectionLength());
    if (fitted.isEmpty()) {
        event->accept();
        return;
    }
    if (isEnter || fitted == typed) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), fitted, event->isAutoRepeat(),
                       ushort(event->count()));
    QTextEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void RichTextField::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly() || event->commitString().isEmpty()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    prepareTypingFormat();
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(fitTyped(event->commitString(), selectionLength()), event->replacementStart(),
                             event->replacementLength());
    QTextEdit::inputMethodEvent(&replaced);
}

void RichTextField::mousePressEvent(QMouseEvent *event)
{
    const QTextCursor before = textCursor();
    const int pointed = cursorForPosition(event->position().toPoint()).position();
    QTextEdit::mousePressEvent(event);
    const QTextCursor after = textCursor();
    // Qt moves the caret on the release when a left press lands inside the selection, in case a drag follows.
    const bool dragMayFollow = event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) &&
                               after.hasSelection() && after == before && pointed >= after.selectionStart() &&
                               pointed <= after.selectionEnd();
    m_pressPosition = dragMayFollow ? pointed : after.selectionStart();
    emit mouseDown(event->button(), event->position().toPoint());
}

void RichTextField::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    m_pressPosition = selectionStart();
    emit mouseDown(event->button(), event->position().toPoint());
}

void RichTextField::paintEvent(QPaintEvent *event)
{
    if (hasFocus() || !textCursor().hasSelection()) {
        QTextEdit::paintEvent(event);
        const int marked = markedCharacter();
        if (hasFocus() && marked >= 0) {
            QPainter painter(viewport());
            painter.setPen(QPen(m_markFrame, 2));
            painter.drawRect(characterRect(marked).adjusted(1, 1, -1, -1));
        }
        return;
    }
    // Without the focus the selection is kept but not shown, as in the platform's own rich-text fields.
    QPainter painter(viewport());
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect clip = event->rect().translated(offset);
    painter.translate(-offset);
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = clip;
    context.cursorPosition = -1;
    document()->documentLayout()->draw(&painter, context);
}

int RichTextField::characterAt(QPoint viewportPos) const
{
    const QPointF point = QPointF(viewportPos) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF lineRect = line.rect().translated(origin);
            if (point.y() < lineRect.top() || point.y() >= lineRect.bottom())
                continue;
            for (int k = line.textStart(); k < line.textStart() + line.textLength(); ++k) {
                const qreal left = origin.x() + line.cursorToX(k);
                const qreal right = origin.x() + line.cursorToX(k + 1);
                if (point.x() >= left && point.x() < right)
                    return block.position() + k;
            }
            return -1;
        }
    }
    return -1;
}

void RichTextField::boxInvisibleCharacters(const QList<QChar> &characters, const QColor &background, qreal minWidth)
{
    if (!m_boxedCharacters) {
        m_boxedCharacters = new BoxedCharacterHandler(this);
        document()->documentLayout()->registerHandler(kBoxedCharacterObject, m_boxedCharacters);
    }
    m_boxedCharacters->background = background;
    m_boxedCharacters->minWidth = minWidth;

    // Qt draws a soft hyphen inside a line with no width at all, whatever its format, so such characters are
    // replaced by an inline object that draws a box and remembers the character it stands for.
    QTextDocument *doc = document();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (int pos = 0; pos < length(); ++pos) {
        const QChar c = doc->characterAt(pos);
        if (!characters.contains(c))
            continue;
        cursor.setPosition(pos);
        cursor.setPosition(pos + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        format.setObjectType(kBoxedCharacterObject);
        format.setProperty(kBoxedCharacterCode, int(c.unicode()));
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }
    cursor.endEditBlock();
}

void RichTextField::setCharacterWalk(const QColor &markFrame)
{
    m_walk = true;
    m_markFrame = markFrame;
}

int RichTextField::markedCharacter() const { return m_walk && selectionLength() == 1 ? selectionStart() : -1; }

void RichTextField::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    if (!m_walk)
        return;
    // The first focus starts the walk at the beginning, even where a press has already selected a character; from
    // then on the mark stays where the player left it.
    if (!m_walkStarted || markedCharacter() < 0) {
        m_walkStarted = true;
        int first = 0;
        while (first < length() && composition::isLineBreak(document()->characterAt(first).unicode()))
            ++first;
        if (first < length())
            setSelection(first, 1);
    }
    viewport()->update();
}

void RichTextField::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    if (m_walk)
        viewport()->update();
}

bool RichTextField::walkKey(const QKeyEvent &event)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int marked = markedCharacter();
    if (marked < 0)
        return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit characterChosen(marked);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        setSelection(walkTarget(marked, event.key()), 1);
        viewport()->update();
        return true;
    default:
        return false;
    }
}

namespace {

// The drawn line before or after the given one, across blocks; invalid past the first or last.
std::pair<QTextBlock, int> neighbourLine(QTextBlock block, int line, int step)
{
    line += step;
    while (block.isValid() && (line < 0 || line >= block.layout()->lineCount())) {
        block = step < 0 ? block.previous() : block.next();
        line = step < 0 && block.isValid() ? block.layout()->lineCount() - 1 : 0;
    }
    return {block, line};
}

} // namespace

// Where a walking key moves the mark from the character at from; from itself where it cannot move. Lines are the
// drawn lines, so the walk follows what the player sees even where a long line wraps.
int RichTextField::walkTarget(int from, int key) const
{
    const auto isCharacter = [this](int pos) {
        return pos >= 0 && pos < length() && !composition::isLineBreak(document()->characterAt(pos).unicode());
    };
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const int step = key == Qt::Key_Left ? -1 : 1;
        int pos = from + step;
        while (pos >= 0 && pos < length() && !isCharacter(pos))
            pos += step;
        return isCharacter(pos) ? pos : from;
    }
    const QTextBlock block = document()->findBlock(from);
    const QTextLayout *layout = block.layout();
    const QTextLine here = layout->lineForTextPosition(from - block.position());
    if (!here.isValid())
        return from;
    if (key == Qt::Key_Home)
        return block.position() + here.textStart();
    if (key == Qt::Key_End)
        return block.position() + here.textStart() + here.textLength() - 1;
    // Up and Down: the character of the next line with characters that lies nearest below or above the marked one.
    const int step = key == Qt::Key_Up ? -1 : 1;
    const qreal x = characterRect(from).center().x();
    for (auto at = neighbourLine(block, here.lineNumber(), step); at.first.isValid();
         at = neighbourLine(at.first, at.second, step)) {
        const QTextBlock &other = at.first;
        const QTextLine line = other.layout()->lineAt(at.second);
        int nearest = -1;
        qreal nearestDistance = 0;
        for (int k = line.textStart(); k < line.textStart() + line.textLength(); ++k) {
            const QRectF box = characterRect(other.position() + k);
            const qreal distance = x < box.left() ? box.left() - x : x >= box.right() ? x - box.right() : 0;
            if (nearest < 0 || distance < nearestDistance) {
                nearest = other.position() + k;
                nearestDistance = distance;
            }
        }
        if (nearest >= 0)
            return nearest;
    }
    return from;
}

// The box of the character at pos in viewport coordinates, as wide as the caret places on either side of it.
QRectF RichTextField::characterRect(int pos) const
{
    const QTextBlock block = document()->findBlock(pos);
    if (!block.isValid())
        return {};
    const QTextLayout *layout = block.layout();
    const int k = pos - block.position();
    const QTextLine line = layout->lineForTextPosition(k);
    if (!line.isValid())
        return {};
    const QPointF origin = layout->position() - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const qreal left = line.cursorToX(k);
    const qreal right = line.cursorToX(k + 1);
    return QRectF(origin.x() + left, origin.y() + line.y(), right - left, line.height());
}

void RichTextField::addContextAction(QAction *action)
{
    addAction(action);
    m_contextActions.append(action);
}

void RichTextField::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (!m_contextActions.isEmpty()) {
        menu->addSeparator();
        menu->addActions(m_contextActions);
    }
    menu->exec(event->globalPos());
}

bool RichTextField::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText() || source->hasHtml() || QTextEdit::canInsertFromMimeData(source) ||
           source->hasFormat(u"text/rtf"_s) || source->hasFormat(u"text/richtext"_s);
}

void RichTextField::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source)
        return;
    const std::size_t room = std::size_t(roomFor(selectionLength()));
    // One character past the room tells a paste that was cut short from one that just fitted.
    const std::size_t ask = room == std::size_t(INT_MAX) ? room : room + 1;
    const std::vector<FormattedChar> chars = readPasted(*source, ask).chars;
    insertFormatted(chars);
    ensureCursorVisible();
}

QMimeData *RichTextField::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    writeCopied(*data, formattedChars(selectionStart(), selectionLength()));
    return data;
}

} // namespace ui
