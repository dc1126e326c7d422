#include "composition/BannerHistory.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace composition;

namespace {

std::vector<HeldChar> banner(std::size_t length, unsigned char ch = 'x')
{
    return std::vector<HeldChar>(length, HeldChar(FormattedChar{ch, kRed, {}}));
}

// A change that replaces a whole banner of this length, as a code whose first code toggles every style does.
HistoryStep wholeBanner(std::size_t length, const std::shared_ptr<const CodeState> &code)
{
    HistoryStep step;
    appendChange(step, {0, banner(length, 'a'), banner(length, 'b')});
    step.codeBefore = step.codeAfter = code;
    return step;
}

} // namespace

TEST(BannerHistory, StaysWithinItsBoundAndKeepsTheNewestSteps)
{
    const struct
    {
        std::size_t length;
        std::size_t codeLength;
        std::size_t pushes;
        std::size_t atLeastKept;
    } cases[] = {
        // A banner longer than any real one, with a code at each character, keeps far more than a hundred steps.
        {200, 600, 5000, 5000},
        // The preview's whole 10,000 characters, replaced at every step, and the longest code: the bound holds and
        // hundreds of steps stay.
        {10000, 20000, 2000, 450},
    };
    for (const auto &c : cases) {
        const auto code = std::make_shared<const CodeState>(CodeState{std::string(c.codeLength, '~'), true, {}});
        BannerHistory history;
        for (std::size_t i = 0; i < c.pushes; ++i) {
            history.push(wholeBanner(c.length, code));
            ASSERT_LE(history.bytes(), kMaxHistoryBytes) << c.length << " characters, step " << i;
        }
        EXPECT_GE(history.steps(), c.atLeastKept) << c.length << " characters";
        std::size_t undone = 0;
        while (history.undo())
            ++undone;
        EXPECT_EQ(undone, history.steps()) << c.length << " characters";
    }
}

TEST(BannerHistory, HoldsEveryCharacterAsItIs)
{
    const FormattedChar chars[] = {
        {'a', kRed, TFontStyles(fsBold | fsItalic)}, {0xFF, 0x80000008u, {}}, {'\n', 0x00ABCDEF, TFontStyles(0x0F)}};
    EXPECT_EQ(unpacked(held(chars)), std::vector<FormattedChar>(std::begin(chars), std::end(chars)));
}

TEST(BannerHistory, CountsWhatItHoldsAndGivesItBack)
{
    BannerHistory history(1 << 20);
    const auto code = std::make_shared<const CodeState>();
    for (int i = 0; i < 3; ++i)
        history.push(wholeBanner(100, code));
    const std::size_t three = history.bytes();
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.undo());
    // What was undone goes with the next step.
    history.push(wholeBanner(100, code));
    EXPECT_EQ(history.steps(), 2u);
    EXPECT_LT(history.bytes(), three);
    EXPECT_FALSE(history.canRedo());
}

TEST(BannerHistory, AKeyTypedWhereTheRunStoppedGoesOnWithIt)
{
    BannerHistory history;
    HistoryStep first;
    first.run = TypingRun::Preview;
    first.runEnd = 4;
    appendChange(first, {3, {}, banner(1)});
    history.push(first);
    EXPECT_EQ(history.openRun(TypingRun::Preview, 4), history.newest());
    EXPECT_EQ(history.openRun(TypingRun::Preview, 5), nullptr);
    EXPECT_EQ(history.openRun(TypingRun::Code, 4), nullptr);
    HistoryStep *run = history.openRun(TypingRun::Preview, 4);
    const std::size_t bytes = stepBytes(*run);
    appendChange(*run, {4, {}, banner(1, 'y')});
    history.grew(bytes);
    // One stretch for the run, so that a long one costs its characters and no more.
    ASSERT_EQ(history.newest()->changes.size(), 1u);
    EXPECT_EQ(history.newest()->changes.front().after.size(), 2u);
    // Undo ends the run.
    history.undo();
    history.redo();
    EXPECT_EQ(history.openRun(TypingRun::Preview, 4), nullptr);
}
