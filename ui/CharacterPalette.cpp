#include "ui/CharacterPalette.h"

#include "composition/Palette.h"
#include "composition/PlainText.h"
#include "ui/BoxedCharacters.h"
#include "ui/FieldDocument.h"
#include "ui/FieldLook.h"
#include "ui/FieldText.h"
#include "ui/Fonts.h"
#include "ui/Keys.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

const QColor kMarkFrame(96, 32, 0);

} // namespace

CharacterPalette::CharacterPalette(QWidget *parent)
    : QTextEdit(parent)
    , m_format(fieldFormat(timesNewRoman(25), composition::kBlack))
{
    setUpFieldLook(*this);
    setFont(timesNewRoman(25));
    document()->setDefaultFont(font());
    setReadOnly(true);
    // The palette does its own hit test; letting the field select on a press would put the picked character into
    // the X11 primary selection, which belongs to the player.
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Picking a character must not take the focus from the preview.
    setFocusPolicy(Qt::TabFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    viewport()->setCursor(Qt::ArrowCursor);
    showBoxedCharacters(*document(), this);

    std::string text;
    for (const std::string &line : composition::paletteLines()) {
        if (!text.empty())
            composition::appendPlainChar(text, composition::kLineBreak);
        text += line;
    }
    // The soft hyphen and the delete character draw as nothing or as a hairline, yet they are banner characters too:
    // they go in boxed, as in every field.
    ui::setText1252(*document(), text, m_format);
    // The text never changes, so where each character stands is read once.
    m_positions.fill(-1);
    const std::vector<composition::FormattedChar> chars = formattedChars(0, length());
    for (std::size_t at = 0; at < chars.size(); ++at)
        if (chars[at].ch != composition::kLineBreak)
            m_positions[chars[at].ch] = int(at);

    // The status line names the character under the pointer without a press.
    viewport()->setMouseTracking(true);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        m_pointerMoved = false;
        reportNames();
    });
}

int CharacterPalette::namedCharacter() const
{
    const int marked = hasFocus() ? markedCharacter() : -1;
    return m_pointed >= 0 && (m_pointerMoved || marked < 0) ? m_pointed : marked;
}

void CharacterPalette::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    const int pointed = characterAt(event->position().toPoint());
    if (pointed != m_pointed) {
        m_pointed = isCharacter(pointed) ? pointed : -1;
        m_pointerMoved = true;
        reportNames();
    }
}

void CharacterPalette::leaveEvent(QEvent *event)
{
    QTextEdit::leaveEvent(event);
    m_pointed = -1;
    reportNames();
}

void CharacterPalette::reportNames()
{
    if (const int named = namedCharacter(); named != m_named)
        emit namedCharacterChanged(m_named = named);
    if (const int walkMark = hasFocus() ? markedCharacter() : -1; walkMark != m_walkMark)
        emit walkMarkChanged(m_walkMark = walkMark);
}

int CharacterPalette::length() const { return documentLength(*document()); }

std::vector<composition::FormattedChar> CharacterPalette::formattedChars(int from, int count) const
{
    return ui::formattedChars(*document(), from, count, m_format);
}

int CharacterPalette::selectionStart() const { return textCursor().selectionStart(); }

int CharacterPalette::selectionLength() const { return textCursor().selectionEnd() - textCursor().selectionStart(); }

void CharacterPalette::setSelection(int start, int length)
{
    setTextCursor(selectionCursor(document(), start, length));
}

void CharacterPalette::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    pick(characterAt(event->position().toPoint()));
}

void CharacterPalette::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click picks again, as a second single press would.
    QTextEdit::mouseDoubleClickEvent(event);
    pick(characterAt(event->position().toPoint()));
}

void CharacterPalette::pick(int pos)
{
    if (!isCharacter(pos))
        return;
    setSelection(pos, 1);
    emit characterPicked(formattedChars(pos, 1).front().ch);
}

int CharacterPalette::characterAt(QPoint viewportPos) const { return ui::characterAt(*this, viewportPos); }

bool CharacterPalette::isCharacter(int pos) const
{
    return pos >= 0 && pos < length() && fieldByte(document()->characterAt(pos)) != composition::kLineBreak;
}

void CharacterPalette::keyPressEvent(QKeyEvent *event)
{
    // Any other key would let the field's own handling select more than the one marked character.
    event->setAccepted(walkKey(*event));
}

void CharacterPalette::paintEvent(QPaintEvent *event)
{
    // Like any selection here, the mark shows only while the palette has the focus.
    if (!hasFocus()) {
        paintWithoutSelection(*this, event->rect());
        return;
    }
    QTextEdit::paintEvent(event);
    if (const int marked = markedCharacter(); marked >= 0) {
        QPainter painter(viewport());
        painter.setPen(QPen(kMarkFrame, 2));
        painter.drawRect(characterRect(marked).adjusted(1, 1, -1, -1));
    }
}

int CharacterPalette::markedCharacter() const { return selectionLength() == 1 ? selectionStart() : -1; }

void CharacterPalette::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    // The first focus starts the walk at the beginning, even where a press has already selected a character; from
    // then on the mark stays where the player left it.
    if (!m_walkStarted || markedCharacter() < 0) {
        m_walkStarted = true;
        int first = 0;
        while (first < length() && !isCharacter(first))
            ++first;
        if (first < length())
            setSelection(first, 1);
    }
    viewport()->update();
    reportNames();
}

void CharacterPalette::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    viewport()->update();
    reportNames();
}

bool CharacterPalette::walkKey(const QKeyEvent &event)
{
    if (!pressedAlone(event))
        return false;
    const int marked = markedCharacter();
    if (marked < 0)
        return false;
    if (isEnter(event) || event.key() == Qt::Key_Space) {
        pick(marked);
        return true;
    }
    switch (event.key()) {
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
int CharacterPalette::walkTarget(int from, int key) const
{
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

int CharacterPalette::positionOf(unsigned char byte) const { return m_positions[byte]; }

QRectF CharacterPalette::characterRect(int pos) const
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

} // namespace ui
