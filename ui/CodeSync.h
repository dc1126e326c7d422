#pragma once

// The preview and the code field are one banner: the code field stands for the preview's coded part, and both
// share one undo history.

#include "composition/BannerHistory.h"
#include "composition/Types.h"

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace ui {

class CodeField;
class RichTextField;

// Keeps the code field and the preview in step. The code field stands for the preview's coded part: the first
// characters that "Generiere Bannercode" coded (60 at most), or everything a typed or pasted code decodes into. A
// change in the code field replaces that part and nothing else; what lies past it stays, with its formats. A change
// in the preview moves the part's end with it and can leave the code out of date.
//
// Every change to the preview is one step of the banner's history, whichever field made it: undo and redo restore
// the preview and the code field as they were. Both fields' own undo is off; the window's undo and redo keys come
// here.
class CodeSync final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CodeSync)

public:
    CodeSync(RichTextField &preview, CodeField &code, QObject *parent = nullptr);

    // The player changed the code field's text; returns where the coded part now ends, where the preview's caret is,
    // or nothing when the code is as it was.
    std::optional<int> codeEdited();
    // "Generiere Bannercode": the code of the preview's first characters. It changes nothing in the banner and so
    // is no step of its own; the steps around it restore it.
    void generate();
    // "C" copied the code field's text: a code that is not out of date has the banner safe.
    void copied();

    void undo();
    void redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }

    bool outOfDate() const { return m_outOfDate; }
    // Whether the preview holds characters whose code was not copied since they last changed.
    bool bannerUncopied() const;
    // The preview's characters as the history holds them; a line break reads here as black and regular.
    const std::vector<composition::FormattedChar> &banner() const { return m_banner; }
    // How many of the preview's first characters the code field stands for.
    std::size_t codedPart() const { return m_extent; }
    const composition::BannerHistory &history() const { return m_history; }

signals:
    // The history gained or lost a step that undo or redo would take.
    void historyChanged();
    // Undo or redo changed the preview.
    void restored();

protected:
    // A drop from one field into the other is followed by the source's removal of what moved: one step with it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void previewChanged(int from, int removed, int added);
    // A change the player made in the preview; a key typed over a selection starts a run too, and only a key that
    // inserts where a run stopped goes on with it.
    void recordPreviewChange(composition::Replacement change, composition::TypingRun run, std::size_t runStart,
                             std::size_t runEnd);
    void record(composition::HistoryStep step, std::size_t runStart);
    // The removal that ends a move from this field into the other joins the drop's step.
    bool endsMove(const QWidget &field);
    void joinNewest(composition::HistoryStep step);
    void restore(const composition::HistoryStep &step, bool forward);
    void setCodeState(std::shared_ptr<const composition::CodeState> state);
    // What the code stands for: the characters a generated code was made from, or what a typed one decodes into.
    void updateSource();
    void followPreview();

    RichTextField &m_preview;
    CodeField &m_code;
    composition::BannerHistory m_history;
    std::vector<composition::FormattedChar> m_banner;
    std::shared_ptr<const composition::CodeState> m_state;
    std::vector<composition::FormattedChar> m_source;
    std::size_t m_extent = 0;
    bool m_outOfDate = false;
    // What the preview held when a current code of it was last copied.
    std::optional<std::vector<composition::FormattedChar>> m_copied;

    // Set exactly while the code field's edit is carried into the preview: the preview's changes then are that
    // step's, not the player's.
    composition::HistoryStep *m_codeStep = nullptr;
    // Set exactly while undo or redo changes the fields.
    bool m_restoring = false;
    // The field a drop took a move from, which removes what moved right after the drop, and how many steps the
    // history had been given before the drop.
    QPointer<QWidget> m_moveSource;
    std::size_t m_moveMark = 0;
    std::size_t m_recorded = 0;
};

} // namespace ui
