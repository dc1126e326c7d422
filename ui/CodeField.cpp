#include "ui/CodeField.h"

#include "composition/BannerCode.h"
#include "composition/PlainText.h"
#include "ui/FieldText.h"
#include "ui/PreviewMarks.h"

#include <QDropEvent>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <algorithm>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace ui {

CodeField::CodeField(QWidget *parent)
    : RichTextField(parent)
{
    setAcceptRichText(false);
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

std::string CodeField::fit(const QString &text)
{
    const QList<uint> ucs4 = QStringView(text).toUcs4();
    const std::u32string codePoints(ucs4.begin(), ucs4.end());
    const std::size_t room =
        maxLength() < 0 ? SIZE_MAX : std::size_t(std::max(0, maxLength() - (length() - selectionLength())));
    composition::CodeText taken = composition::codeText(codePoints, room);
    if (taken.leftOut)
        note(LeftOut::OutsideCodePage);
    // What decodes into more than the preview holds is cut where it first goes past.
    const std::string whole = code();
    const std::string_view all(whole);
    const std::size_t start = std::size_t(selectionStart());
    const std::size_t fits = composition::decodedRoom(
        all.substr(0, start), taken.bytes, all.substr(start + std::size_t(selectionLength())), m_maxDecodedChars);
    if (taken.truncated || fits < taken.bytes.size())
        note(LeftOut::Bound);
    taken.bytes.resize(fits);
    return taken.bytes;
}

void CodeField::setOutOfDate(bool outOfDate)
{
    m_outOfDate = outOfDate;
    markCodeOutOfDate(*this, outOfDate);
    showNote();
}

void CodeField::note(LeftOut why) { m_leftOut |= static_cast<unsigned char>(why); }

void CodeField::showNote()
{
    QString tip = u"Der Bannercode. Was hier getippt oder eingefügt wird, zeigt die Vorschau sofort."_s;
    if (m_outOfDate)
        tip += u"\nDie Vorschau hat sich seit diesem Code geändert; \"Generiere Bannercode\" macht ihn neu."_s;
    if (m_leftOut & static_cast<unsigned char>(LeftOut::OutsideCodePage))
        tip += u"\nZeichen, die es in Windows-1252 nicht gibt, und Steuerzeichen wurden weggelassen."_s;
    if (m_leftOut & static_cast<unsigned char>(LeftOut::Bound)) {
        const QLocale german(QLocale::German);
        tip += u"\nDer Code darf höchstens %1 Zeichen Vorschau ergeben und %2 Zeichen lang sein; der Rest wurde "
               u"nicht übernommen."_s.arg(german.toString(qulonglong(m_maxDecodedChars)), german.toString(maxLength()));
    }
    setToolTip(tip);
}

void CodeField::keyPressEvent(QKeyEvent *event)
{
    // One line: Enter makes no line break.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool shortcut = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier;
    if (typed.isEmpty() || !QChar::isPrint(typed.toUcs4().front()) || shortcut) {
        RichTextField::keyPressEvent(event);
        return;
    }
    m_leftOut = 0;
    std::string fitted;
    // A typed key, until its edit is reported: keys typed one after another are one change of the banner.
    const QScopedValueRollback typing(m_typing, true);
    {
        const QScopedValueRollback changing(m_changing, true);
        fitted = fit(typed);
        if (!fitted.empty()) {
            QKeyEvent replaced(event->type(), event->key(), event->modifiers(), toFieldText(fitted),
                               event->isAutoRepeat(), ushort(event->count()));
            RichTextField::keyPressEvent(&replaced);
        }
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
    {
        const QScopedValueRollback changing(m_changing, true);
        QInputMethodEvent replaced(event->preeditString(), event->attributes());
        replaced.setCommitString(toFieldText(fit(event->commitString())), event->replacementStart(),
                                 event->replacementLength());
        RichTextField::inputMethodEvent(&replaced);
    }
    showNote();
    emit codeEdited();
}

bool CodeField::canInsertFromMimeData(const QMimeData *source) const { return source && source->hasText(); }

void CodeField::insertFromMimeData(const QMimeData *source)
{
    // Only the plain text: a code has no formats, and rich text would bring the look of another program along.
    if (isReadOnly() || !source || !source->hasText())
        return;
    const bool inDrop = m_changing;
    if (!inDrop)
        m_leftOut = 0;
    std::size_t inserted = 0;
    {
        const QScopedValueRollback changing(m_changing, true);
        std::vector<composition::FormattedChar> chars;
        for (const char byte : fit(source->text()))
            chars.push_back({static_cast<unsigned char>(byte), composition::kBlack, {}});
        if (!chars.empty())
            inserted = std::size_t(insertFormatted(chars));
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
