#include "ui/CharacterSearchLine.h"

#include "ui/FieldText.h"
#include "ui/Keys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// Longer is no name: a paste of a page into the line searches no more than this.
constexpr int kMaxTyped = 100;
// The note's and the placeholder's ink on the field ground: 5 to 1 against it, enough to read at the small font.
const QColor kNoteInk(96, 32, 0);

} // namespace

CharacterSearchLine::CharacterSearchLine(QWidget *parent)
    : QLineEdit(parent)
    , m_note(new QLabel(this))
{
    setMaxLength(kMaxTyped);
    setPlaceholderText(u"Name oder Alt-Code"_s);
    setAccessibleName(u"Zeichensuche"_s);
    setAccessibleDescription(
        u"Sucht ein Zeichen nach seinem Namen oder Alt-Code; Pfeiltasten oder Tab wählen einen Treffer, Eingabe fügt "
        "ihn in die Vorschau ein, Escape schließt die Suche"_s);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_note->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette notePalette = m_note->palette();
    notePalette.setColor(QPalette::WindowText, kNoteInk);
    m_note->setPalette(notePalette);
    // Qt's grey placeholder is too faint on the field ground.
    QPalette linePalette = palette();
    linePalette.setColor(QPalette::PlaceholderText, kNoteInk);
    setPalette(linePalette);
    hide();
    connect(this, &QLineEdit::textChanged, this, &CharacterSearchLine::search);
}

void CharacterSearchLine::open()
{
    // Open already, the words typed stay, selected, so that typing replaces them.
    if (m_open) {
        selectAll();
    } else {
        m_open = true;
        clear();
        search();
        show();
        raise();
    }
    setFocus(Qt::ShortcutFocusReason);
}

std::optional<unsigned char> CharacterSearchLine::markedCharacter() const
{
    if (m_marked >= m_matches.size())
        return std::nullopt;
    return m_matches[m_marked];
}

QString CharacterSearchLine::note() const
{
    if (text().trimmed().isEmpty())
        return m_matches.empty() ? QString() : u"Zuletzt"_s;
    if (m_matches.empty())
        return u"Kein Zeichen gefunden"_s;
    return u"%1 von %2"_s.arg(m_marked + 1).arg(m_matches.size());
}

void CharacterSearchLine::remember(unsigned char byte)
{
    m_recent.remember(byte);
    if (m_open && text().trimmed().isEmpty())
        search();
}

void CharacterSearchLine::search()
{
    const QString typed = text();
    m_matches = typed.trimmed().isEmpty() ? m_recent.newestFirst() : composition::searchCharacters(utf16View(typed));
    m_marked = 0;
    showNote();
    emit marksChanged();
}

void CharacterSearchLine::step(int by)
{
    if (m_matches.empty())
        return;
    const auto count = static_cast<std::ptrdiff_t>(m_matches.size());
    m_marked = static_cast<std::size_t>(((static_cast<std::ptrdiff_t>(m_marked) + by) % count + count) % count);
    showNote();
    emit marksChanged();
}

void CharacterSearchLine::finish()
{
    if (!m_open)
        return;
    m_open = false;
    emit closed();
    hide();
}

void CharacterSearchLine::showNote()
{
    m_note->setText(note());
    // The typed text stops short of the note rather than running under it.
    const int width = m_note->text().isEmpty() ? 0 : m_note->sizeHint().width() + 4;
    m_note->setGeometry(contentsRect().adjusted(0, 0, -3, 0));
    setTextMargins(0, 0, width, 0);
}

bool CharacterSearchLine::event(QEvent *event)
{
    // Tab walks the matches here instead of leaving the line.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && pressedAlone(*key)) {
            step(1);
            return true;
        }
        if (key->key() == Qt::Key_Backtab) {
            step(-1);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CharacterSearchLine::keyPressEvent(QKeyEvent *event)
{
    if (!pressedAlone(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        step(1);
        return;
    case Qt::Key_Up:
        step(-1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Nothing found, nothing inserted: the line stays for the player to mend the word.
        if (const std::optional<unsigned char> marked = markedCharacter()) {
            emit chosen(*marked);
            finish();
        }
        return;
    case Qt::Key_Escape:
        finish();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CharacterSearchLine::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a menu taking the focus leaves the search waiting; a press or Tab elsewhere in this window
    // ends it.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        finish();
}

void CharacterSearchLine::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    showNote();
}

} // namespace ui
