#pragma once

// The banner's one undo history: every change to the banner is a step, whichever field made it, and each step
// holds the stretches it replaced and how the code field stood before and after it, so that undo and redo give
// back both fields together. The history is bounded by the memory its steps hold; the oldest steps go first.

#include "composition/Types.h"

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace composition {

// A character as the history holds it: six bytes where a FormattedChar takes twelve, since a long history of whole
// 10,000-character banners is made of them.
class HeldChar
{
public:
    HeldChar() = default;
    explicit HeldChar(const FormattedChar &c);
    FormattedChar unpacked() const;
    bool operator==(const HeldChar &) const = default;

private:
    unsigned char m_ch = 0;
    unsigned char m_styles = 0;
    std::array<unsigned char, 4> m_color{};
};
static_assert(sizeof(HeldChar) == 6);

std::vector<HeldChar> held(std::span<const FormattedChar> chars);
std::vector<FormattedChar> unpacked(std::span<const HeldChar> chars);

// One stretch of the banner that a change replaced: what stood at `at` before and what stands there after.
struct Replacement
{
    std::size_t at = 0;
    std::vector<HeldChar> before;
    std::vector<HeldChar> after;
};

// The code field as it stood: its text, where the text came from, and the preview's characters it was up to date
// with. A generated code keeps all the characters it was made from, since the preview can hold what a code cannot
// say (strike-out, a tilde before a code letter); a typed code keeps only those that followed its decoding among
// the first 60 when it was typed, since the rest is what it decodes into.
struct CodeState
{
    std::string code;
    bool typed = false;
    std::vector<FormattedChar> source;
};

// Which keys a run of typing is made of: a key typed where the run stopped goes on with it.
enum class TypingRun : unsigned char
{
    None,
    Preview,
    Code,
};

struct HistoryStep
{
    std::vector<Replacement> changes; // in the order they were made; undo takes them back in reverse
    std::shared_ptr<const CodeState> codeBefore;
    std::shared_ptr<const CodeState> codeAfter;
    // How many of the banner's characters the code stood for, before and after the step.
    std::size_t extentBefore = 0;
    std::size_t extentAfter = 0;
    TypingRun run = TypingRun::None;
    std::size_t runEnd = 0; // where the run's last key went, in its own field
};

// Adds the change to the step's changes, joined to the last one when it goes on right where that one ended.
void appendChange(HistoryStep &step, Replacement change);

// Memory the step holds, counted from its vectors' capacities.
std::size_t stepBytes(const HistoryStep &step);

// 64 MiB: about 480 steps that each replace a whole preview of 10,000 characters with a code of 20,000, and
// thousands of the keystrokes and button presses of a banner of 200 characters.
inline constexpr std::size_t kMaxHistoryBytes = std::size_t(64) << 20;

class BannerHistory
{
public:
    explicit BannerHistory(std::size_t maxBytes = kMaxHistoryBytes)
        : m_maxBytes(maxBytes)
    {
    }

    // A new step: what was undone is gone, and the oldest steps go while the history holds more than its bound.
    void push(HistoryStep step);
    // The newest step, if it is a run of keys of this kind that stopped at `at` and nothing came after it.
    HistoryStep *openRun(TypingRun run, std::size_t at);
    // Takes more of the newest step's changes in; the caller has changed it through openRun() or newest().
    void grew(std::size_t bytesBefore);
    // No key typed from now on goes on with the newest step.
    void closeRun() { m_runOpen = false; }
    // The newest step that undo would take back; null without one.
    HistoryStep *newest() { return m_done.empty() ? nullptr : &m_done.back(); }

    bool canUndo() const { return !m_done.empty(); }
    bool canRedo() const { return !m_undone.empty(); }
    // Moves the newest step to the steps redo gives back, and returns it; null when there is none.
    const HistoryStep *undo();
    const HistoryStep *redo();

    std::size_t bytes() const { return m_bytes; }
    std::size_t steps() const { return m_done.size() + m_undone.size(); }

private:
    void trim();

    std::size_t m_maxBytes;
    std::size_t m_bytes = 0;
    std::deque<HistoryStep> m_done;
    std::vector<HistoryStep> m_undone;
    bool m_runOpen = false;
};

} // namespace composition
