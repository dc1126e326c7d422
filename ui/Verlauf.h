#pragma once

// "Verlauf": the codes copied in this session, to put one back into the preview.

#include <QDialog>
#include <deque>
#include <string>

class QTreeWidget;

namespace ui {

// The codes "C" copied in this session, newest first, in memory only. Enter or a double-click on a row chooses its
// code; Escape closes the list.
class Verlauf final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Verlauf)

public:
    // More than a session needs to find its way back: the oldest goes.
    static constexpr std::size_t kMaxCodes = 20;

    explicit Verlauf(QWidget *parent = nullptr);

    // A copied code; one equal to the newest is not added twice.
    void add(const std::string &code);
    const std::deque<std::string> &codes() const { return m_codes; }
    // Shows the list with the newest code marked.
    void open() override;

signals:
    void chosen(const std::string &code);

private:
    void fill();

    std::deque<std::string> m_codes;
    QTreeWidget *m_list;
};

} // namespace ui
