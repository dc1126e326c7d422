#include "ui/CodeField.h"

#include "composition/BannerCode.h"
#include "composition/Cp1252.h"
#include "composition/PlainText.h"
#include "ui/Clipboard.h"
#include "ui/CodeMarks.h"
#include "ui/FieldDocument.h"
#include "ui/FieldText.h"
#include "ui/Keys.h"
#include "ui/PreviewMarks.h"

#include <QDropEvent>
#include <QEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>
#include <optional>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// Home and End, with Shift or without, act on the whole code: where they take the caret.
std::optional<QTextCursor::MoveOperation> wholeCodeMove(const QKeyEvent &key)
{
    if (key.matches(QKeySequence::MoveToStartOfLine) || key.matches(QKeySequence::SelectStartOfLine))
        return QTextCursor::Start;
    if (key.matches(QKeySequence::MoveToEndOfLine) || key.matches(QKeySequence::SelectEndOfLine))
        return QTextCursor::End;
    return std::nullopt;
}

} // namespace

CodeField::CodeField(QWidget *parent)
    : RichTextField(parent)
{
    setAcceptRichText(false);
    // One line, as the game's chat line is: a long code scrolls sideways to the caret instead of wrapping onto lines
    // the field is too low to show.
    setLineWrapMode(QTextEdit::NoWrap);
    addMarkPainter([this](QPainter &painter, const QRect &rect) {
        if (m_codeMarks)
            paintCodeMarks(*this, painter, rect, m_outOfDate);
    });
    connect(this, &QTextEdit::textChanged, this, [this] {
        // A change the field makes itself, or input whose note follows the change, sets the note on its own.
        if (!m_changing) {
            m_leftOut = 0;
            showNote();
            emit codeEdited();
        }
    });
    showNote();
}

std::string CodeField::code() const
{
    std::string bytes;
    for (const composition::FormattedChar &c : formattedChars(0, length()))
        bytes += char(c.ch);
    return bytes;
}

void CodeField::setGeneratedCode(const std::string &bytes)
{
    {
        const QScopedValueRollback changing(m_changing, true);
        setText1252(bytes);
        document()->clearUndoRedoStacks();
    }
    m_leftOut = 0;
    showNote();
}

std::string CodeField::fit(QStringView text)
{
    // Read in place, up to the room: a paste of any size costs no more than what the field can take of it.
    composition::CodeText taken = composition::codeText(utf16View(text), room());
    if (taken.leftOut)
        note(LeftOut::OutsideCodePage);
    if (taken.formatLeftOut)
        note(LeftOut::FormatCharacters);
    // What decodes into more than the preview holds is cut where it first goes past.
    const std::string whole = code();
    const std::string_view all(whole);
    const std::size_t start = std::size_t(selectionStart());
    const std::size_t fits = composition::decodedRoom(
        all.substr(0, start), taken.bytes, all.substr(start + std::size_t(selectionLength())), m_maxDecodedChars);
    if (taken.truncated || fits < taken.bytes.size())
        note(LeftOut::FieldFull);
    taken.bytes.resize(fits);
    return taken.bytes;
}

void CodeField::setOutOfDate(bool outOfDate)
{
    const bool changed = outOfDate != m_outOfDate;
    m_outOfDate = outOfDate;
    markCodeOutOfDate(*this, outOfDate);
    showNote();
    if (changed)
        emit outOfDateChanged(outOfDate);
}

void CodeField::note(LeftOut why) { m_leftOut |= 1u << unsigned(why); }

bool CodeField::noted(LeftOut why) const { return m_leftOut & (1u << unsigned(why)); }

void CodeField::setCodeMarks(bool shown)
{
    m_codeMarks = shown;
    viewport()->update();
}

QString CodeField::notes() const
{
    QString notes;
    if (m_outOfDate)
        notes += u"\nDie Vorschau hat sich seit diesem Code geändert; „Generiere Bannercode“ erzeugt ihn neu."_s;
    if (noted(LeftOut::OutsideCodePage))
        notes += u"\nZeichen, die es in Windows-1252 nicht gibt, und Steuerzeichen wurden weggelassen."_s;
    if (noted(LeftOut::FormatCharacters))
        notes += u'\n' + kFormatCharactersLeftOut.toString();
    if (noted(LeftOut::FieldFull)) {
        const QLocale german(QLocale::German);
        notes +=
            u"\nDer Code darf höchstens %1 Zeichen Vorschau ergeben und %2 Zeichen lang sein; der Rest wurde "
            u"nicht übernommen."_s.arg(german.toString(qulonglong(m_maxDecodedChars)), german.toString(maxLength()));
    }
    return notes;
}

void CodeField::showNote()
{
    setToolTip(u"Der Bannercode. Was hier getippt oder eingefügt wird, zeigt die Vorschau sofort."_s + notes());
}

bool CodeField::showCodeTip(const QPoint &viewportPos, const QPoint &globalPos)
{
    const int pointed = characterAt(*this, viewportPos);
    const std::optional<int> tilde = pointed < 0 ? std::nullopt : codeAround(*document(), pointed);
    if (!tilde || !m_codeMarks)
        return false;
    const char letter = char(fieldByte(document()->characterAt(*tilde + 1)));
    QToolTip::showText(globalPos, codeName(letter) + notes(), this);
    return true;
}

bool CodeField::event(QEvent *event)
{
    // Over a code the tooltip names what it does; elsewhere it is the field's own.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (showCodeTip(viewport()->mapFrom(this, help->pos()), help->globalPos()))
            return true;
    }
    return RichTextField::event(event);
}

void CodeField::keyPressEvent(QKeyEvent *event)
{
    if (const std::optional<QTextCursor::MoveOperation> move = wholeCodeMove(*event)) {
        // Even a code that a pasted line break splits is one line to the game.
        QTextCursor cursor = textCursor();
        const bool selects =
            event->matches(QKeySequence::SelectStartOfLine) || event->matches(QKeySequence::SelectEndOfLine);
        cursor.movePosition(*move, selects ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(cursor);
        ensureCursorVisible();
        event->accept();
        return;
    }
    // One line: Enter makes no line break.
    if (isEnter(*event)) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (!typesText(*event)) {
        RichTextField::keyPressEvent(event);
        return;
    }
    m_leftOut = 0;
    // A combining key joins the letter before the caret, as a paste of the decomposed letter does.
    if (joinedPrevious(composedWithPrevious(typed), *event))
        return;
    std::string fitted;
    // A typed key, until its edit is reported: keys typed one after another are one change of the banner.
    const QScopedValueRollback typing(m_typing, true);
    {
        const QScopedValueRollback changing(m_changing, true);
        fitted = fit(typed);
        if (!fitted.empty())
            typeFitted(event, toFieldText(fitted));
    }
    event->accept();
    showNote();
    if (!fitted.empty())
        emit codeEdited();
}

void CodeField::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty()) {
        RichTextField::inputMethodEvent(event);
        return;
    }
    m_leftOut = 0;
    const QScopedValueRollback typing(m_typing, true);
    if (joinedPrevious(composedWithPrevious(*event), *event))
        return;
    {
        const QScopedValueRollback changing(m_changing, true);
        commitFitted(event, toFieldText(fit(event->commitString())));
    }
    showNote();
    emit codeEdited();
}

bool CodeField::joinedPrevious(std::optional<unsigned char> composed, QEvent &event)
{
    if (!composed)
        return false;
    event.accept();
    bool replaced = false;
    {
        const QScopedValueRollback changing(m_changing, true);
        // A code letter that a mark turns into another letter decodes into more: "~U" is a code, "~Ü" two characters.
        const std::string whole = code();
        const std::string_view all(whole);
        const std::size_t at = std::size_t(textCursor().position());
        const std::string letter(1, char(*composed));
        if (*composed == composition::kReplacement)
            note(LeftOut::OutsideCodePage);
        else if (composition::decodedRoom(all.substr(0, at - 1), letter, all.substr(at), m_maxDecodedChars) == 0)
            note(LeftOut::FieldFull);
        else
            replaced = true;
        if (replaced)
            replacePrevious(*composed);
    }
    showNote();
    if (replaced)
        emit codeEdited();
    return true;
}

// Every plain-text form a paste into the preview reads, by the same rule.
bool CodeField::canInsertFromMimeData(const QMimeData *source) const { return source && offersPlainText(*source); }

void CodeField::insertFromMimeData(const QMimeData *source)
{
    // Only the plain text: a code has no formats, and rich text would bring the look of another program along.
    if (isReadOnly() || !source || !offersPlainText(*source))
        return;
    const bool inDrop = m_changing;
    if (!inDrop)
        m_leftOut = 0;
    std::size_t inserted = 0;
    {
        const QScopedValueRollback changing(m_changing, true);
        std::vector<composition::FormattedChar> chars;
        for (const char byte : fit(plainTextOf(*source)))
            chars.push_back({static_cast<unsigned char>(byte), composition::kBlack, {}});
        if (!chars.empty())
            inserted = std::size_t(insertFitted(chars));
        ensureCursorVisible();
    }
    // A drop reports after its whole change, which Qt finishes only after this.
    if (inDrop)
        return;
    showNote();
    if (inserted > 0)
        emit codeEdited();
}

void CodeField::dropEvent(QDropEvent *event)
{
    m_leftOut = 0;
    const QString before = toPlainText();
    {
        const QScopedValueRollback changing(m_changing, true);
        RichTextField::dropEvent(event);
    }
    showNote();
    // A drop from the field itself onto where it was taken from changes nothing.
    if (toPlainText() != before)
        emit codeEdited();
}

} // namespace ui
