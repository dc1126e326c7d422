#pragma once

// The search line: finds palette characters by name, Alt code or the character itself, and walks what it found.

#include "composition/CharacterSearch.h"

#include <QLineEdit>
#include <optional>
#include <vector>

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QLabel;

namespace ui {

// A line that searches as the player types (composition/CharacterSearch.h) and marks one of the characters it found,
// the best at first. Up and Down, Tab and Shift+Tab walk the marks; Enter chooses the marked character and closes
// the line, Escape closes it without one. Empty, it offers the characters last inserted. A note at its right end
// says how many it found, or that it found none. It closes by itself when the focus goes elsewhere in the window.
class CharacterSearchLine final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CharacterSearchLine)

public:
    explicit CharacterSearchLine(QWidget *parent = nullptr);

    // Shows the line empty, with the focus, and searches; when it is open already, selects what it holds.
    void open();
    bool isOpen() const { return m_open; }

    // The characters found, best first, and the one marked among them.
    const std::vector<unsigned char> &matches() const { return m_matches; }
    std::optional<unsigned char> markedCharacter() const;
    // What the line says of its search: "Kein Zeichen gefunden", "Zuletzt", "2 von 4"; empty before anything.
    QString note() const;

    // A character the player inserted, by a pick or by the search, for the line's "Zuletzt".
    void remember(unsigned char byte);

signals:
    // The matches or the marked one changed, or the line opened.
    void marksChanged();
    // Enter on a marked character; the line closes right after.
    void chosen(unsigned char byte);
    // The line closed: by Escape or Enter with the focus still in it, or because the focus went elsewhere.
    void closed();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void search();
    void step(int by);
    void finish();
    void showNote();

    QLabel *m_note;
    composition::RecentCharacters m_recent;
    std::vector<unsigned char> m_matches;
    std::size_t m_marked = 0;
    bool m_open = false;
};

} // namespace ui
