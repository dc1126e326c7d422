#include "ui/RichTextField.h"

#include "composition/Cp1252.h"
#include "composition/PlainText.h"
#include "composition/RichText.h"
#include "composition/Unicode.h"
#include "ui/BoxedCharacters.h"
#include "ui/Clipboard.h"
#include "ui/FieldDocument.h"
#include "ui/FieldLook.h"
#include "ui/FieldText.h"
#include "ui/FormatMapping.h"
#include "ui/Keys.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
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
#include <utility>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace ui {

using composition::FormattedChar;
using composition::TColor;
using composition::TFontStyles;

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

bool RichTextField::replaceCharacters(std::span<const std::size_t> positions, unsigned char byte)
{
    const int start = selectionStart();
    const int selected = selectionLength();
    if (!ui::replaceCharacters(*document(), positions, byte))
        return false;
    // A change of its own, not joined to the keys typed before or after it (see insert()).
    document()->setModified(false);
    // One character for one, so the selection keeps its place; Qt would move an end that stood at a replaced one.
    setSelection(start, selected);
    return true;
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

int RichTextField::insert(std::span<const FormattedChar> chars, std::optional<LeftOut> truncated)
{
    const std::size_t taken = fitting(chars);
    if (taken < chars.size())
        truncated = LeftOut::FieldFull;
    insertFitted(chars.first(taken));
    if (truncated)
        reportLeftOut(*truncated);
    return int(taken);
}

int RichTextField::insertFitted(std::span<const FormattedChar> chars)
{
    QTextCursor c = textCursor();
    // A paste or a drop sets the wrap mode for the text it makes before it goes in, so that its text is laid out
    // once, in that mode.
    QString after = document()->toRawText();
    after.replace(c.selectionStart(), c.selectionEnd() - c.selectionStart(), toFieldText(chars));
    wrapFor(*this, after);
    insertChars(c, chars, m_defaultFormat);
    // Qt's text edit joins an insertion and the keys typed right after it into one undo step while the document
    // counts as modified; a pick, a paste or a drop is a change of its own, so the document counts as unmodified.
    document()->setModified(false);
    setTextCursor(c);
    return int(chars.size());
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
        reportLeftOut(LeftOut::FieldFull);
    if (fitted.formatLeftOut)
        reportLeftOut(LeftOut::FormatCharacters);
    return toFieldText(std::span(fitted.chars).first(taken));
}

std::optional<unsigned char> RichTextField::composedWithPrevious(const QString &typed) const
{
    const QTextCursor cursor = textCursor();
    const int at = cursor.position();
    const std::u16string_view units = utf16View(typed);
    if (units.empty() || cursor.hasSelection() || at == 0)
        return std::nullopt;
    const composition::Utf16CodePoint mark = composition::codePointAt(units, 0);
    if (mark.length != units.size())
        return std::nullopt;
    composition::BannerComposer composer;
    composer.next(document()->characterAt(at - 1).unicode());
    const composition::BannerComposer::Step step = composer.next(mark.value);
    if (!step.replacesLast)
        return std::nullopt;
    return step.byte;
}

std::optional<unsigned char> RichTextField::composedWithPrevious(const QInputMethodEvent &event) const
{
    if (!event.preeditString().isEmpty() || event.replacementLength() != 0)
        return std::nullopt;
    return composedWithPrevious(event.commitString());
}

void RichTextField::replacePrevious(unsigned char byte)
{
    QTextCursor cursor = textCursor();
    const int at = cursor.position();
    cursor.setPosition(at - 1);
    cursor.setPosition(at, QTextCursor::KeepAnchor);
    const QTextCharFormat format = cursor.charFormat();
    cursor.insertText(QString(QChar(composition::toUnicode(byte))), format);
    setTextCursor(cursor);
}

void RichTextField::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const bool isEnter = ui::isEnter(*event);
    const QString typed = event->text();
    const bool insertsText = typesText(*event);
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
    if (const std::optional<unsigned char> composed = isEnter ? std::nullopt : composedWithPrevious(typed)) {
        replacePrevious(*composed);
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
    typeFitted(event, fitted);
}

void RichTextField::typeFitted(QKeyEvent *event, const QString &fitted)
{
    prepareTypingFormat();
    if (textCursor().hasSelection()) {
        typeOverSelection(fitted);
        event->accept();
        return;
    }
    if (fitted == event->text()) {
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
    if (const std::optional<unsigned char> composed = composedWithPrevious(*event)) {
        replacePrevious(*composed);
        event->accept();
        return;
    }
    commitFitted(event, fitTyped(event->commitString()));
}

void RichTextField::commitFitted(QInputMethodEvent *event, const QString &fitted)
{
    prepareTypingFormat();
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(fitted, event->replacementStart(), event->replacementLength());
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

void RichTextField::mouseMoveEvent(QMouseEvent *event)
{
    bool dragged = false;
    {
        const QScopedValueRollback moving(m_moveStartedDrag, std::optional<bool>(false));
        QTextEdit::mouseMoveEvent(event);
        dragged = *m_moveStartedDrag;
    }
    if (!dragged)
        return;
    // Qt's text control starts a drag from inside a move (QWidgetTextControlPrivate::mouseMoveEvent calls startDrag()),
    // and the drag's QDrag::exec() takes the release. Once the control returns, QTextEdit::mouseMoveEvent starts its
    // autoscroll timer if this move lay outside the viewport, as the first move past the drag distance does in a field
    // one line high; only a release stops that timer. Left running, it sends a move with the left button every 100 ms
    // (QTextEdit::timerEvent), the control, still set to drag (mightStartDrag), starts a new drag from each, and each
    // swallows the keys until the next click. The drag is over, so this ends the press as a release would: a release
    // of no button, which stops the timer and leaves caret and selection where the drag left them.
    QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->scenePosition(), event->globalPosition(),
                        Qt::NoButton, Qt::NoButton, event->modifiers());
    QTextEdit::mouseReleaseEvent(&release);
}

void RichTextField::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    m_pressPosition = selectionStart();
    emit mouseDown(event->button(), event->position().toPoint());
}

void RichTextField::paintEvent(QPaintEvent *event)
{
    // Without the focus the selection is painted away, not by Qt's inactive highlight set to nothing: Qt draws with
    // that while the field's own context menu is open too, and the selection must show while the menu acts on it.
    if (hasFocus() || !textCursor().hasSelection())
        QTextEdit::paintEvent(event);
    else
        paintWithoutSelection(*this, event->rect());
    if (m_markPainters.empty())
        return;
    QPainter painter(viewport());
    for (const MarkPainter &paint : m_markPainters)
        paint(painter, event->rect());
}

void RichTextField::addMarkPainter(MarkPainter painter)
{
    m_markPainters.push_back(std::move(painter));
    viewport()->update();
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
    // Qt's menu names the keys of its other entries, not those of undo and redo; they are the window's own.
    for (QAction *action : menu->actions()) {
        const bool undoes = action == m_undoAction || action->objectName() == u"edit-undo"_s;
        const bool redoes = action == m_redoAction || action->objectName() == u"edit-redo"_s;
        const QKeySequence keys = undoes   ? QKeySequence(Qt::CTRL | Qt::Key_Z)
                                  : redoes ? QKeySequence(Qt::CTRL | Qt::Key_Y)
                                           : QKeySequence();
        if (!keys.isEmpty() && !action->text().contains(u'\t'))
            action->setText(action->text() + u'\t' + keys.toString(QKeySequence::NativeText));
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
            reportLeftOut(*pasted.truncated);
        if (pasted.formatLeftOut)
            reportLeftOut(LeftOut::FormatCharacters);
        return;
    }
    const int inserted = insert(pasted.chars, pasted.truncated);
    if (pasted.formatLeftOut)
        reportLeftOut(LeftOut::FormatCharacters);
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
    if (report.formatLeftOut)
        emit truncated(LeftOut::FormatCharacters);
    if (report.inserted > 0)
        emit dropped();
}

void RichTextField::reportLeftOut(LeftOut why)
{
    if (!m_drop)
        emit truncated(why);
    else if (why == LeftOut::FormatCharacters)
        m_drop->formatLeftOut = true;
    else if (!m_drop->truncated)
        m_drop->truncated = why;
}

QMimeData *RichTextField::createMimeDataFromSelection() const
{
    if (m_moveStartedDrag)
        m_moveStartedDrag = true;
    auto *data = new QMimeData;
    writeCopied(*data, formattedChars(selectionStart(), selectionLength()));
    return data;
}

} // namespace ui
