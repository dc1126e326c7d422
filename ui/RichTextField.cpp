#include "ui/RichTextField.h"

#include "composition/PlainText.h"
#include "ui/BoxedCharacters.h"
#include "ui/CharFormat.h"
#include "ui/Paste.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QDropEvent>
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
#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace ui {

using composition::FormattedChar;
using composition::TColor;
using composition::TFontStyles;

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
    // Every field shows the characters the font draws as nothing as a box, the preview as much as the palette.
    document()->documentLayout()->registerHandler(BoxedCharacterHandler::kObjectType, new BoxedCharacterHandler(this));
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
        // Setting up the field is no change of the player's to undo.
        document()->clearUndoRedoStacks();
    }
}

void RichTextField::setMaxLength(int maxLength) { m_maxLength = maxLength; }

void RichTextField::setMaxLineLength(int maxLineLength) { m_maxLineLength = maxLineLength; }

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

// A line break never starts a formatting run of its own (composition/RichText.h). In a field it reads as the text
// before it, so that it never makes the code switch colour or style either; with no text before it, as the text
// after it, as the caret at the start does; in a field of breaks alone, as the field's default. The separator's own
// format says nothing: Qt gives it the format of whatever is inserted first into the empty block after it.
std::optional<QTextCharFormat> lastFormatBefore(QTextBlock block)
{
    for (block = block.previous(); block.isValid(); block = block.previous()) {
        auto it = block.end();
        if (it != block.begin())
            return (--it).fragment().charFormat();
    }
    return std::nullopt;
}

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
                if (!f(start, end, *before, QStringView(text).mid(start - position, end - start)))
                    return;
            }
        }
        const int separator = block.position() + block.length() - 1;
        const QTextBlock next = block.next();
        if (!next.isValid() || separator < from || separator >= to)
            continue;
        if (!before && !leading)
            leading = firstFormatFrom(next, none);
        if (!f(separator, separator + 1, before ? *before : *leading, QStringView(u"\u2029")))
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
    forEachRun(*document(), from, to, m_defaultFormat, [&](int, int, const QTextCharFormat &format, QStringView text) {
        const TColor color = toTColor(format);
        const TFontStyles styles = toStyles(format);
        for (const QChar c : text) {
            const bool standsIn = c == QChar::ObjectReplacementCharacter && format.hasProperty(kStandsForCharacter);
            chars.push_back({fieldByte(standsIn ? QChar(format.intProperty(kStandsForCharacter)) : c), color, styles});
        }
        return true;
    });
    return chars;
}

FormattedChar RichTextField::typingFormat() const
{
    const QTextCursor c = textCursor();
    if (m_typingFormatSet)
        return {0, toTColor(c.charFormat()), toStyles(c.charFormat())};
    if (length() == 0)
        return {0, toTColor(m_defaultFormat), toStyles(m_defaultFormat)};
    // Qt's cursor reads the following character at the start of a line; the field reads the one before the caret.
    return formattedChars(c.position() == 0 ? 0 : c.position() - 1, 1).front();
}

void RichTextField::prepareTypingFormat()
{
    if (m_typingFormatSet || textCursor().hasSelection())
        return;
    if (length() == 0) {
        setCurrentCharFormat(m_defaultFormat);
        return;
    }
    // At the start of a line Qt would type in the format of the character after the caret, in an empty first line
    // in the line's own format, which no character shows, and after a boxed character as a boxed one.
    setCurrentCharFormat(charFormatFor(typingFormat()));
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
    forEachRun(*document(), c.selectionStart(), c.selectionEnd(), m_defaultFormat,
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

std::size_t RichTextField::room() const
{
    if (m_maxLength < 0)
        return SIZE_MAX;
    return std::size_t(std::max(0, m_maxLength - (length() - selectionLength())));
}

std::size_t RichTextField::fitting(std::span<const FormattedChar> chars) const
{
    const std::size_t inRoom = std::min(chars.size(), room());
    if (m_maxLineLength < 0)
        return inRoom;
    // The first line joins the text before the selection on its line, the last the text after it.
    const QTextCursor c = textCursor();
    const QTextBlock first = document()->findBlock(c.selectionStart());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    const qint64 max = m_maxLineLength;
    const qint64 after = last.position() + last.length() - 1 - c.selectionEnd();
    qint64 line = c.selectionStart() - first.position();
    std::size_t taken = 0;
    std::size_t lastLineStart = 0;
    for (; taken < inRoom; ++taken) {
        if (chars[taken].ch == composition::kLineBreak) {
            line = 0;
            lastLineStart = taken + 1;
        } else if (++line > max) {
            --line;
            break;
        }
    }
    const qint64 over = line + after - max;
    if (over > 0)
        taken -= std::size_t(std::min<qint64>(over, qint64(taken - lastLineStart)));
    return taken;
}

int RichTextField::insertFormatted(std::span<const FormattedChar> chars) { return insert(chars, false); }

int RichTextField::insert(std::span<const FormattedChar> chars, bool truncated)
{
    const std::size_t taken = fitting(chars);
    truncated = truncated || taken < chars.size();

    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    // One insertText per run of equal format keeps a long paste to a handful of document operations.
    std::size_t runStart = 0;
    while (runStart < taken) {
        std::size_t runEnd = runStart + 1;
        while (runEnd < taken && chars[runEnd].color == chars[runStart].color &&
               chars[runEnd].styles == chars[runStart].styles)
            ++runEnd;
        insertFieldText(c, toFieldText(chars.subspan(runStart, runEnd - runStart)), charFormatFor(chars[runStart]));
        runStart = runEnd;
    }
    c.endEditBlock();
    // Qt's text edit joins an insertion and the keys typed right after it into one undo step while the document
    // counts as modified; a pick, a paste or a drop is a change of its own, so the document counts as unmodified.
    document()->setModified(false);
    setTextCursor(c);
    if (truncated)
        reportLimit();
    return int(taken);
}

void RichTextField::setText1252(const std::string &bytes)
{
    QTextCursor c(document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.setBlockCharFormat(m_defaultFormat);
    insertFieldText(c, toFieldText(bytes), m_defaultFormat);
    c.endEditBlock();
    setCaret(0);
}

QString RichTextField::fitTyped(const QString &typed)
{
    // Typing goes by the rule of every other way in.
    composition::RichTextBuilder text(room());
    appendPlainText(text, typed, composition::kBlack);
    composition::RichText fitted = text.take();
    const std::size_t taken = fitting(fitted.chars);
    if (fitted.truncated || taken < fitted.chars.size())
        reportLimit();
    return toFieldText(std::span(fitted.chars).first(taken));
}

void RichTextField::keyPressEvent(QKeyEvent *event)
{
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
        // Qt joins deletions one after another into one undo step only where the characters were once inserted in
        // that order and share a format, which the player cannot see; so each key that deletes is a change of its
        // own.
        const bool deletes = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
        QTextCursor change(document());
        if (deletes)
            change.beginEditBlock();
        QTextEdit::keyPressEvent(event);
        if (deletes)
            change.endEditBlock();
        return;
    }
    prepareTypingFormat();
    const QString fitted = fitTyped(isEnter ? u"\n"_s : typed);
    if (fitted.isEmpty()) {
        event->accept();
        return;
    }
    if (isEnter) {
        // Qt makes Shift+Enter a line separator inside the paragraph; the field has one line break, whichever key.
        QKeyEvent enter(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), ushort(event->count()));
        // Qt leaves a second, invisible undo step of a line break behind, which one Ctrl+Z would undo for nothing.
        QTextCursor change(document());
        change.beginEditBlock();
        QTextEdit::keyPressEvent(&enter);
        change.endEditBlock();
        event->setAccepted(enter.isAccepted());
        return;
    }
    if (textCursor().hasSelection()) {
        typeOverSelection(fitted);
        event->accept();
        return;
    }
    if (fitted == typed) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), fitted, event->isAutoRepeat(),
                       ushort(event->count()));
    QTextEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void RichTextField::typeOverSelection(const QString &typed)
{
    // Qt would type in the format of the selection's moving end, or in an empty field's unseen line format; typed
    // text takes the format a caret reads where the selection was. Like Qt's own typing it ends an undo step that
    // the keys typed right after it join.
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    setTextCursor(c);
    c.insertText(typed, charFormatFor(typingFormat()));
    c.endEditBlock();
    setTextCursor(c);
}

void RichTextField::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly() || event->commitString().isEmpty()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    prepareTypingFormat();
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(fitTyped(event->commitString()), event->replacementStart(), event->replacementLength());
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

bool RichTextField::canInsertFromMimeData(const QMimeData *source) const { return ui::canPaste(*source); }

void RichTextField::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source)
        return;
    const composition::RichText pasted = readPasted(*source, room());
    // With nothing to insert the selection stays, as in any editor.
    if (pasted.chars.empty()) {
        m_lastInsertion = 0;
        if (pasted.truncated)
            reportLimit();
        return;
    }
    m_lastInsertion = insert(pasted.chars, pasted.truncated);
    ensureCursorVisible();
}

void RichTextField::dropEvent(QDropEvent *event)
{
    // Qt's own drop removes what a move takes away and hands the rest to insertFromMimeData().
    m_lastInsertion = 0;
    m_dropping = true;
    m_limitDuringDrop = false;
    QTextEdit::dropEvent(event);
    // Qt's drop wraps the insertion in an edit block of its own, whose end counts the document as modified again.
    if (m_lastInsertion > 0)
        document()->setModified(false);
    m_dropping = false;
    if (m_limitDuringDrop)
        emit limitReached();
    if (m_lastInsertion > 0)
        emit dropped();
}

void RichTextField::reportLimit()
{
    if (m_dropping)
        m_limitDuringDrop = true;
    else
        emit limitReached();
}

QMimeData *RichTextField::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    writeCopied(*data, formattedChars(selectionStart(), selectionLength()));
    return data;
}

} // namespace ui
