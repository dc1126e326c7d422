/*
 * Packs banner characters for the history and unpacks them, joins keys typed one after another
 * into one change, counts the memory a step holds, and keeps the done and undone steps. push()
 * drops every undone step, adds the new one and trims the oldest while the byte count is over the
 * bound; undo() and redo() move one step between the two stacks and close any open run. A caller
 * that changes the newest step through openRun() or newest() must take stepBytes() of it first and
 * pass that to grew(), so that the count stays exact.
 */
#include "composition/BannerHistory.h"

#include <cstring>
#include <utility>

namespace composition {

HeldChar::HeldChar(const FormattedChar &c)
    : m_ch(c.ch)
    , m_styles(c.styles.bits)
{
    // The colour's bytes are copied as they stand, so unpacked() gives back the same value.
    std::memcpy(m_color.data(), &c.color, sizeof c.color);
}

FormattedChar HeldChar::unpacked() const
{
    FormattedChar c{m_ch, 0, TFontStyles(m_styles)};
    std::memcpy(&c.color, m_color.data(), sizeof c.color);
    return c;
}

std::vector<HeldChar> held(std::span<const FormattedChar> chars)
{
    std::vector<HeldChar> out;
    out.reserve(chars.size());
    for (const FormattedChar &c : chars)
        out.emplace_back(c);
    return out;
}

std::vector<FormattedChar> unpacked(std::span<const HeldChar> chars)
{
    std::vector<FormattedChar> out;
    out.reserve(chars.size());
    for (const HeldChar &c : chars)
        out.push_back(c.unpacked());
    return out;
}

void appendChange(HistoryStep &step, Replacement change)
{
    if (!step.changes.empty()) {
        Replacement &last = step.changes.back();
        // A key typed right after the last one: one stretch, so that a long run costs no more than its characters.
        if (change.before.empty() && change.at == last.at + last.after.size()) {
            last.after.insert(last.after.end(), change.after.begin(), change.after.end());
            return;
        }
    }
    step.changes.push_back(std::move(change));
}

std::size_t stepBytes(const HistoryStep &step)
{
    // Capacities, not sizes, so that reserved but unused room is counted too.
    std::size_t bytes = sizeof(HistoryStep) + step.changes.capacity() * sizeof(Replacement);
    for (const Replacement &change : step.changes)
        bytes += (change.before.capacity() + change.after.capacity()) * sizeof(HeldChar);
    // The code before a step is the code after the step before it, counted there.
    if (const CodeState *code = step.codeAfter.get())
        bytes += sizeof(CodeState) + code->code.capacity() + code->source.capacity() * sizeof(FormattedChar);
    return bytes;
}

void BannerHistory::push(HistoryStep step)
{
    for (const HistoryStep &undone : m_undone)
        m_bytes -= stepBytes(undone);
    m_undone.clear();
    m_bytes += stepBytes(step);
    // A step with no run closes any run left open, so the next key starts a step of its own.
    m_runOpen = step.run != TypingRun::None;
    m_done.push_back(std::move(step));
    trim();
}

HistoryStep *BannerHistory::openRun(TypingRun run, std::size_t at)
{
    if (!m_runOpen || m_done.empty() || run == TypingRun::None)
        return nullptr;
    HistoryStep &last = m_done.back();
    return last.run == run && last.runEnd == at ? &last : nullptr;
}

void BannerHistory::grew(std::size_t bytesBefore)
{
    // bytesBefore must be stepBytes() of the newest step as it stood before the caller changed it,
    // or m_bytes drifts.
    m_bytes = m_bytes - bytesBefore + stepBytes(m_done.back());
    trim();
}

const HistoryStep *BannerHistory::undo()
{
    if (m_done.empty())
        return nullptr;
    m_runOpen = false;
    // The returned pointer may not outlive the next change to the history.
    m_undone.push_back(std::move(m_done.back()));
    m_done.pop_back();
    return &m_undone.back();
}

const HistoryStep *BannerHistory::redo()
{
    if (m_undone.empty())
        return nullptr;
    m_runOpen = false;
    m_done.push_back(std::move(m_undone.back()));
    m_undone.pop_back();
    return &m_done.back();
}

void BannerHistory::trim()
{
    // The newest step always stays, so that the change just made can be taken back.
    while (m_bytes > m_maxBytes && m_done.size() > 1) {
        m_bytes -= stepBytes(m_done.front());
        m_done.pop_front();
    }
}

} // namespace composition
