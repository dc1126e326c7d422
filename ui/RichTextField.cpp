#include "ui/RichTextField.h"

#include "composition/Cp1252.h"
#include "composition/PlainText.h"
#include "composition/RichText.h"
#include "composition/Unicode.h"
#include "ui/BoxedCharacters.h"
#include "ui/FieldDocument.h"
#include "ui/FieldText.h"
#include "ui/FormatMapping.h"
#include "ui/Keys.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace ui {

using composition::FormattedChar;
using composition::TColor;
using composition::TFontStyles;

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
        const bool breaks = c == u' ' || c == u'\t' || c == u'\n' || c == QChar::ParagraphSeparator ||
                            c == QChar::LineSeparator;
        stretch = breaks ? 0 : stretch + 1;
        if (stretch > limit)
            return true;
    }
    return false;
}

// Wraps at word boundaries, as long as no stretch of the text without a space is longer than any word; then
// anywhere, which lays such a stretch out in time linear in its length.
void wrapFor(QTextEdit &field, QStringView text)
{
    const QTextOption::WrapMode mode = hasStretchLongerThan(text, kLongestWordWrapped)
                                           ? QTextOption::WrapAnywhere
                                           : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (field.wordWrapMode() != mode)
        field.setWordWrapMode(mode);
}

void wrapLongStretchesAnywhere(QTextEdit &field)
{
    // The document reports a change before its layout takes it in, so the mode is right for the first layout of
    // any change: a typed key, an undo, a colour run. (A change of mode lays the document out once more.)
    QObject::connect(field.document(), &QTextDocument::contentsChange, &field,
                     [&field] { wrapFor(field, field.document()->toRawText()); });
}

} // namespace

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

RichTextField::RichTextField(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setUpFieldLook(*this);
    // Every field shows the characters the font draws as nothing as a box, the preview as much as the palette.
    showBoxedCharacters(*document(), this);
    setDefaultFormat(font(), composition::kBlack);
    // A typing format set on the caret lasts until the caret moves, as Qt's own does.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { m_typingFormatSet = false; });
}

void RichTextField::setDefaultFormat(const QFont &font, TColor color)
{
    setFont(font);
    document()->setDefaultFont(font);
    m_defaultFormat = fieldFormat(font, color);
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

int RichTextField::length() const { return documentLength(*document()); }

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

void RichTextField::setSelection(int start, int length) { setTextCursor(selectionCursor(document(), start, length)); }

std::vector<FormattedChar> RichTextField::formattedChars(int from, int count) const
{
    return ui::formattedChars(*document(), from, count, m_defaultFormat);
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
    setCurrentCharFormat(charFormatFor(m_defaultFormat, typingFormat()));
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
    std::vector<FormatRun> runs = formatRuns(*document(), c.selectionStart(), c.selectionEnd(), m_defaultFormat);
    c.beginEditBlock();
    for (FormatRun &run : runs) {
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

bool RichTextField::setColors(int from, std::span<const TColor> colors)
{
    return recolor(*document(), from, colors, m_defaultFormat);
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

int RichTextField::insertFormatted(std::span<const FormattedChar> chars) { return insert(chars, std::nullopt); }

int RichTextField::insert(std::span<const FormattedChar> chars, std::optional<Truncation> truncated)
{
    const std::size_t taken = fitting(chars);
    if (taken < chars.size())
        truncated = Truncation::FieldFull;
    QTextCursor c = textCursor();
    // A paste or a drop sets the wrap mode for the text it makes before it goes in, so that its text is laid out
    // once, in that mode.
    QString after = document()->toRawText();
    after.replace(c.selectionStart(), c.selectionEnd() - c.selectionStart(), toFieldText(chars.first(taken)));
    wrapFor(*this, after);
    insertChars(c, chars.first(taken), m_defaultFormat);
    // Qt's text edit joins an insertion and the keys typed right after it into one undo step while the document
    // counts as modified; a pick, a paste or a drop is a change of its own, so the document counts as unmodified.
    document()->setModified(false);
    setTextCursor(c);
    if (truncated)
        reportTruncation(*truncated);
    return int(taken);
}

void RichTextField::setText1252(const std::string &bytes)
{
    ui::setText1252(*document(), bytes, m_defaultFormat);
    setCaret(0);
}

QString RichTextField::fitTyped(const QString &typed)
{
    // Typing goes by the rule of every other way in.
    composition::RichTextBuilder text(room());
    appendPlainText(text, typed, composition::kBlack);
    const composition::RichText fitted = text.take();
    const std::size_t taken = fitting(fitted.chars);
    if (fitted.truncated || taken < fitted.chars.size())
        reportTruncation(Truncation::FieldFull);
    return toFieldText(std::span(fitted.chars).first(taken));
}

bool RichTextField::composeWithPrevious(const QString &typed)
{
    QTextCursor cursor = textCursor();
    const int at = cursor.position();
    if (typed.size() != 1 || cursor.hasSelection() || at == 0)
        return false;
    const char32_t composed = composition::composeCanonical(document()->characterAt(at - 1).unicode(), typed[0].unicode());
    if (!composed)
        return false;
    cursor.setPosition(at - 1);
    cursor.setPosition(at, QTextCursor::KeepAnchor);
    const QTextCharFormat format = cursor.charFormat();
    const unsigned char byte = composition::bannerByte(composed).value_or(composition::kReplacement);
    cursor.insertText(QString(QChar(composition::toUnicode(byte))), format);
    setTextCursor(cursor);
    return true;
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
    const QScopedValueRollback typing(m_typing, insertsText && !isEnter);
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
    if (!isEnter && composeWithPrevious(typed)) {
        event->accept();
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
    c.insertText(typed, charFormatFor(m_defaultFormat, typingFormat()));
    c.endEditBlock();
    setTextCursor(c);
}

void RichTextField::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly() || event->commitString().isEmpty()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    const QScopedValueRollback typing(m_typing, true);
    prepareTypingFormat();
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(fitTyped(event->commitString()), event->replacementStart(), event->replacementLength());
    QTextEdit::inputMethodEvent(&replaced);
}

bool RichTextField::event(QEvent *event)
{
    // A field whose document keeps no history of its own leaves undo and redo to the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && !document()->isUndoRedoEnabled()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (isUndo(*key) || isRedo(*key)) {
            event->ignore();
            return true;
        }
    }
    return QTextEdit::event(event);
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
    // Not Qt's inactive highlight set to nothing: Qt draws with it while the field's own context menu is open too,
    // and the selection must show while the menu acts on it.
    paintWithoutSelection(*this, event->rect());
}

void RichTextField::addContextAction(QAction *action)
{
    addAction(action);
    m_contextActions.append(action);
}

void RichTextField::setHistoryActions(QAction *undo, QAction *redo)
{
    m_undoAction = undo;
    m_redoAction = redo;
}

void RichTextField::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // Qt names its entries; without a history of the document's own, Qt's would stay greyed.
    for (const auto &[name, ours] : {std::pair{u"edit-undo"_s, m_undoAction}, {u"edit-redo"_s, m_redoAction}}) {
        QAction *qts = ours ? menu->findChild<QAction *>(name) : nullptr;
        if (!qts)
            continue;
        menu->insertAction(qts, ours);
        menu->removeAction(qts);
    }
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
    const Pasted pasted = readPasted(*source, room());
    // With nothing to insert the selection stays, as in any editor.
    if (pasted.chars.empty()) {
        if (pasted.truncated)
            reportTruncation(*pasted.truncated);
        return;
    }
    const int inserted = insert(pasted.chars, pasted.truncated);
    if (m_drop)
        m_drop->inserted = inserted;
    ensureCursorVisible();
}

void RichTextField::dropEvent(QDropEvent *event)
{
    DropReport report;
    {
        // Qt's own drop removes what a move takes away and hands the rest to insertFromMimeData().
        const QScopedValueRollback drop(m_drop, std::optional<DropReport>(DropReport{}));
        QTextEdit::dropEvent(event);
        report = *m_drop;
    }
    // Qt's drop wraps the insertion in an edit block of its own, whose end counts the document as modified again.
    if (report.inserted > 0)
        document()->setModified(false);
    if (report.truncated)
        emit truncated(*report.truncated);
    if (report.inserted > 0)
        emit dropped();
}

void RichTextField::reportTruncation(Truncation why)
{
    if (!m_drop)
        emit truncated(why);
    else if (!m_drop->truncated)
        m_drop->truncated = why;
}

QMimeData *RichTextField::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    writeCopied(*data, formattedChars(selectionStart(), selectionLength()));
    return data;
}

} // namespace ui
