#include "ui/CodeSync.h"

#include "composition/BannerCode.h"
#include "composition/TextChange.h"
#include "ui/CodeField.h"
#include "ui/RichTextField.h"

#include <QDropEvent>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

namespace ui {

using composition::CodeState;
using composition::FormattedChar;
using composition::HistoryStep;
using composition::Replacement;
using composition::TypingRun;

namespace {

// Where no run of typed keys can go on.
constexpr std::size_t kNoRun = SIZE_MAX;

// A line break reads as the text around it, which changes without the break changing; the history and the
// comparisons hold it in one format, and the field reads it by its rule again once it is back.
std::vector<FormattedChar> asHeld(std::vector<FormattedChar> chars)
{
    for (FormattedChar &c : chars)
        if (c.ch == composition::kLineBreak)
            c = {composition::kLineBreak, composition::kBlack, {}};
    return chars;
}

// Drops what the stretch's old and new text share at both ends. Qt's stretch starts where the change does but may
// reach past its end (a line break takes its paragraph's end along), so the shared end goes first: a line break
// typed before a line break is then one at the caret, not one after it.
void trim(Replacement &change)
{
    auto &before = change.before;
    auto &after = change.after;
    std::size_t tail = 0;
    while (tail < before.size() && tail < after.size() &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    std::size_t head = 0;
    while (head < before.size() - tail && head < after.size() - tail && before[head] == after[head])
        ++head;
    before.erase(before.end() - std::ptrdiff_t(tail), before.end());
    after.erase(after.end() - std::ptrdiff_t(tail), after.end());
    before.erase(before.begin(), before.begin() + std::ptrdiff_t(head));
    after.erase(after.begin(), after.begin() + std::ptrdiff_t(head));
    // The history holds them as long as it lasts, and is bounded by what it holds.
    before.shrink_to_fit();
    after.shrink_to_fit();
    change.at += head;
}

} // namespace

CodeSync::CodeSync(RichTextField &preview, CodeField &code, QObject *parent)
    : QObject(parent)
    , m_preview(preview)
    , m_code(code)
    , m_state(std::make_shared<const CodeState>())
{
    // One history for both: the fields' own would each take back half of a change.
    m_preview.setUndoRedoEnabled(false);
    m_code.setUndoRedoEnabled(false);
    m_banner = asHeld(m_preview.formattedChars(0, m_preview.length()));
    connect(m_preview.document(), &QTextDocument::contentsChange, this, &CodeSync::previewChanged);
    m_preview.viewport()->installEventFilter(this);
    m_code.viewport()->installEventFilter(this);
    followPreview();
}

void CodeSync::previewChanged(int from, int removed, int)
{
    // Qt reports one stretch for a whole edit block, at times wider than what changed; the characters before and
    // after it are the same before and after the change.
    const std::size_t length = std::size_t(m_preview.length());
    std::size_t at = std::min(std::size_t(std::max(from, 0)), m_banner.size());
    std::size_t kept = m_banner.size() - std::min(m_banner.size(), at + std::size_t(std::max(removed, 0)));
    if (at + kept > length)
        at = kept = 0;
    Replacement change{at, composition::held(std::span(m_banner).subspan(at, m_banner.size() - kept - at)),
                       composition::held(asHeld(m_preview.formattedChars(int(at), int(length - at - kept))))};
    // A typed key makes one character, in place of a selection or of the letter a combining mark joins; told before
    // the stretch is trimmed, since the key may make the character that was there.
    const bool typedKey = !m_restoring && !m_codeStep && m_preview.typing() && change.after.size() == 1;
    const std::size_t runStart = change.before.empty() ? change.at : kNoRun;
    const std::size_t runEnd = change.at + 1;
    trim(change);
    if (change.before.empty() && change.after.empty()) {
        // A key typed over the very character it makes changes nothing, yet the keys after it are a run of their own.
        if (typedKey)
            m_history.closeRun();
        return;
    }
    const auto first = m_banner.begin() + std::ptrdiff_t(change.at);
    const std::vector<FormattedChar> after = composition::unpacked(change.after);
    m_banner.insert(m_banner.erase(first, first + std::ptrdiff_t(change.before.size())), after.begin(), after.end());
    if (m_restoring)
        return;
    if (m_codeStep) {
        composition::appendChange(*m_codeStep, std::move(change));
        return;
    }
    recordPreviewChange(std::move(change), typedKey ? TypingRun::Preview : TypingRun::None, runStart, runEnd);
}

void CodeSync::recordPreviewChange(Replacement change, TypingRun run, std::size_t runStart, std::size_t runEnd)
{
    const std::size_t extentBefore = m_extent;
    // The coded part's end moves with a change before it. A change across it keeps as much of the new text in the
    // part as the part held of the old, so that a colour over the whole preview leaves the part as it was.
    if (change.at < m_extent)
        m_extent = change.at + change.before.size() <= m_extent
                       ? m_extent - change.before.size() + change.after.size()
                       : change.at + std::min(m_extent - change.at, change.after.size());
    HistoryStep step{{}, m_state, m_state, extentBefore, m_extent, run, runEnd};
    composition::appendChange(step, std::move(change));
    if (endsMove(m_preview))
        joinNewest(std::move(step));
    else
        record(std::move(step), runStart);
    followPreview();
}

std::optional<int> CodeSync::codeEdited()
{
    std::string code = m_code.code();
    if (code == m_state->code)
        return std::nullopt;
    composition::TextChange edit = composition::textChange(m_state->code, code);
    // A typed key went in just before the caret, which a comparison of the two codes cannot tell where the key
    // repeats the character before it.
    const std::size_t caret = std::size_t(m_code.textCursor().position());
    if (m_code.typing() && edit.removed == 0 && caret >= edit.inserted && caret <= edit.start + edit.inserted)
        edit.start = caret - edit.inserted;
    const std::vector<FormattedChar> decoded = asHeld(composition::decodeBannerCode(code));
    auto state = std::make_shared<CodeState>(CodeState{std::move(code), true, {}});
    HistoryStep step{{}, m_state, state, m_extent, decoded.size(), TypingRun::None, 0};
    if (m_code.typing() && edit.inserted > 0) {
        step.run = TypingRun::Code;
        step.runEnd = edit.start + edit.inserted;
    }
    {
        const QScopedValueRollback inStep(m_codeStep, &step);
        // Only where the coded part and the decoding differ, so that a keystroke at the end of a long code costs the
        // preview one character.
        const composition::TextChange change = composition::textChange(std::span(m_banner).first(m_extent), decoded);
        if (change.removed > 0 || change.inserted > 0) {
            m_preview.setSelection(int(change.start), int(change.removed));
            m_preview.insertFormatted(std::span(decoded).subspan(change.start, change.inserted));
        }
    }
    // The code field's bound leaves room for the rest of the preview; the preview's own bound stands behind it.
    m_extent = std::min(decoded.size(), m_banner.size());
    const std::size_t shown = std::min(m_banner.size(), std::max(composition::kMaxBannerChars, m_extent));
    state->source.assign(m_banner.begin() + std::ptrdiff_t(m_extent), m_banner.begin() + std::ptrdiff_t(shown));
    step.extentAfter = m_extent;
    // What the code stands for is what it decoded into and what followed it, known here without decoding again.
    m_source.assign(decoded.begin(), decoded.end());
    m_source.insert(m_source.end(), state->source.begin(), state->source.end());
    m_state = std::move(state);
    m_preview.setCaret(int(m_extent));
    if (endsMove(m_code))
        joinNewest(std::move(step));
    else
        record(std::move(step), edit.removed == 0 ? edit.start : kNoRun);
    followPreview();
    return int(m_extent);
}

void CodeSync::generate()
{
    const std::vector<FormattedChar> from = m_preview.formattedChars(0, int(composition::kMaxBannerChars));
    m_code.setGeneratedCode(composition::generateBannerCode(from).code);
    // As the field holds it, which is how an edit of it is told from it.
    m_state = std::make_shared<const CodeState>(CodeState{m_code.code(), false, asHeld(from)});
    m_extent = from.size();
    updateSource();
    // The banner is as the newest step left it, and its code is this one from now on: redo brings it back.
    if (HistoryStep *newest = m_history.newest()) {
        const std::size_t bytes = composition::stepBytes(*newest);
        newest->codeAfter = m_state;
        newest->extentAfter = m_extent;
        m_history.grew(bytes);
    }
    m_history.closeRun();
    followPreview();
}

void CodeSync::copied()
{
    if (!m_state->code.empty() && !m_outOfDate)
        m_copied = m_banner;
}

bool CodeSync::bannerUncopied() const { return !m_banner.empty() && m_copied != m_banner; }

bool CodeSync::endsMove(const QWidget &field)
{
    if (m_moveSource.data() != &field)
        return false;
    m_moveSource = nullptr;
    return m_recorded == m_moveMark + 1 && m_history.newest();
}

void CodeSync::joinNewest(HistoryStep step)
{
    HistoryStep &newest = *m_history.newest();
    const std::size_t bytes = composition::stepBytes(newest);
    for (Replacement &change : step.changes)
        composition::appendChange(newest, std::move(change));
    newest.codeAfter = step.codeAfter;
    newest.extentAfter = step.extentAfter;
    m_history.grew(bytes);
    m_history.closeRun();
}

void CodeSync::record(HistoryStep step, std::size_t runStart)
{
    if (HistoryStep *run = m_history.openRun(step.run, runStart)) {
        const std::size_t bytes = composition::stepBytes(*run);
        for (Replacement &change : step.changes)
            composition::appendChange(*run, std::move(change));
        run->codeAfter = step.codeAfter;
        run->extentAfter = step.extentAfter;
        run->runEnd = step.runEnd;
        m_history.grew(bytes);
        return;
    }
    // Only the drop's own step may be followed by the removal that ends its move.
    if (m_recorded != m_moveMark)
        m_moveSource = nullptr;
    m_history.push(std::move(step));
    ++m_recorded;
    emit historyChanged();
}

void CodeSync::undo()
{
    if (const HistoryStep *step = m_history.undo()) {
        restore(*step, false);
        emit historyChanged();
    }
}

void CodeSync::redo()
{
    if (const HistoryStep *step = m_history.redo()) {
        restore(*step, true);
        emit historyChanged();
    }
}

void CodeSync::restore(const HistoryStep &step, bool forward)
{
    {
        const QScopedValueRollback restoring(m_restoring, true);
        const auto replace = [this](std::size_t at, std::size_t count,
                                    const std::vector<composition::HeldChar> &chars) {
            m_preview.setSelection(int(at), int(count));
            m_preview.insertFormatted(composition::unpacked(chars));
        };
        if (forward)
            for (const Replacement &change : step.changes)
                replace(change.at, change.before.size(), change.after);
        else
            for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change)
                replace(change->at, change->after.size(), change->before);
    }
    setCodeState(forward ? step.codeAfter : step.codeBefore);
    m_extent = std::min(forward ? step.extentAfter : step.extentBefore, m_banner.size());
    // The caret goes where the change was: after what came back, or after what was redone.
    if (!step.changes.empty()) {
        const Replacement &edge = forward ? step.changes.back() : step.changes.front();
        m_preview.setCaret(int(edge.at + (forward ? edge.after.size() : edge.before.size())));
    }
    followPreview();
    emit restored();
}

void CodeSync::setCodeState(std::shared_ptr<const CodeState> state)
{
    if (state->code != m_code.code()) {
        const composition::TextChange change = composition::textChange(m_code.code(), state->code);
        m_code.setGeneratedCode(state->code);
        m_code.setCaret(int(change.start + change.inserted));
    }
    m_state = std::move(state);
    updateSource();
}

void CodeSync::updateSource()
{
    m_source = m_state->typed ? asHeld(composition::decodeBannerCode(m_state->code)) : m_state->source;
    if (m_state->typed)
        m_source.insert(m_source.end(), m_state->source.begin(), m_state->source.end());
}

void CodeSync::followPreview()
{
    // The code stands for the preview's first 60 characters, or for as many as it decodes into.
    const std::size_t window = std::min(m_banner.size(), std::max(composition::kMaxBannerChars, m_source.size()));
    const bool outOfDate =
        !m_state->code.empty() &&
        !std::equal(m_banner.begin(), m_banner.begin() + std::ptrdiff_t(window), m_source.begin(), m_source.end());
    if (outOfDate != m_outOfDate) {
        m_outOfDate = outOfDate;
        m_code.setOutOfDate(outOfDate);
    }
    // What the code may decode into leaves room for what follows the coded part.
    m_code.setMaxDecodedChars(composition::kMaxPreviewChars -
                              std::min(composition::kMaxPreviewChars, m_banner.size() - m_extent));
}

bool CodeSync::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Drop) {
        const auto *drop = static_cast<QDropEvent *>(event);
        QWidget *other = watched == m_preview.viewport() ? static_cast<QWidget *>(&m_code) : &m_preview;
        const auto *source = qobject_cast<const QWidget *>(drop->source());
        const bool fromOther = source && (source == other || other->isAncestorOf(source));
        m_moveSource = fromOther && drop->dropAction() == Qt::MoveAction ? other : nullptr;
        m_moveMark = m_recorded;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
