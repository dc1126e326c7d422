#include "composition/ColourRun.h"

#include "composition/BannerCode.h"
#include "tests/composition/CompositionTestSupport.h"

#include <gtest/gtest.h>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace composition {

namespace {

using namespace testsupport;

struct RunCase
{
    const char *name;
    std::vector<FormattedChar> chars;
    std::span<const TColor> sequence;
    RunStep step;
    // One letter per character, as the game's colour codes name them; empty where the run changes nothing.
    std::string colours;
    RunOrder order = RunOrder::Forward;
};

void PrintTo(const RunCase &c, std::ostream *os) { *os << c.name; }

char letterOf(TColor c)
{
    switch (c) {
    case kRed:
        return 'r';
    case kGreen:
        return 'g';
    case kBlue:
        return 'b';
    case kBlack:
        return 'k';
    default:
        return '?';
    }
}

std::string letters(const std::vector<TColor> &colours)
{
    std::string out;
    for (const TColor c : colours)
        out += letterOf(c);
    return out;
}

class ColourRun : public testing::TestWithParam<RunCase>
{
};

// The README's rule "Runs both ways".
TEST_P(ColourRun, GivesEachCharacterItsColour)
{
    const RunCase &c = GetParam();
    EXPECT_EQ(letters(colourRun(c.chars, c.sequence, c.step, c.order)), c.colours);
}

constexpr RunStep kChar = RunStep::PerCharacter;
constexpr RunStep kWord = RunStep::PerWord;
constexpr RunOrder kReversed = RunOrder::Reversed;

const RunCase kCases[] = {
    // Every sequence, in turn from its first colour and round again.
    {"RedGreenBlue", banner({{"abcd", kBlack}}), kRedGreenBlue, kChar, "rgbr"},
    {"RedBlue", banner({{"abc", kBlack}}), kRedBlue, kChar, "rbr"},
    {"RedGreen", banner({{"abc", kBlack}}), kRedGreen, kChar, "rgr"},
    {"GreenBlue", banner({{"abc", kBlack}}), kGreenBlue, kChar, "gbg"},
    {"BlackRed", banner({{"abc", kBlack}}), kBlackRed, kChar, "krk"},
    {"BlackBlue", banner({{"abc", kBlack}}), kBlackBlue, kChar, "kbk"},
    {"BlackGreen", banner({{"abc", kBlack}}), kBlackGreen, kChar, "kgk"},
    // Reversed: from the last colour to the first, and round again from the last.
    {"RedGreenBlueReversed", banner({{"abcd", kBlack}}), kRedGreenBlue, kChar, "bgrb", kReversed},
    {"BlackGreenReversed", banner({{"abc", kBlack}}), kBlackGreen, kChar, "gkg", kReversed},
    {"SpaceTakesColourBeforeReversed", banner({{" ab cd", kBlack}}), kRedGreenBlue, kChar, "bbggrb", kReversed},
    {"WordsReversed", banner({{"ab cd ef gh", kBlack}}), kRedGreenBlue, kWord, "bbbgggrrrbb", kReversed},
    {"EmptySequenceReversed", banner({{"abc", kBlack}}), {}, kChar, "", kReversed},
    // The colours and styles the characters have do not matter, only whether they show ink.
    {"OwnFormatsIgnored", banner({{"a", kBlue, B}, {"b", clWindowText}, {"c", kRed, I | S}}), kRedGreenBlue, kChar,
     "rgb"},
    // Ink: a bare space or line break takes the colour before it and costs no step.
    {"SpaceTakesColourBefore", banner({{"ab cd", kBlack}}), kRedGreenBlue, kChar, "rggbr"},
    {"LineBreakTakesColourBefore", banner({{"ab\ncd", kBlack}}), kRedGreenBlue, kChar, "rggbr"},
    {"SpacesAtStartTakeFirstColour", banner({{"  \nab", kBlack}}), kRedGreenBlue, kChar, "rrrrg"},
    {"SpacesAtEnd", banner({{"a  ", kBlack}}), kRedBlue, kChar, "rrr"},
    {"UnderlinedSpaceShowsInk", banner({{"a", kBlack}, {" ", kBlack, U}, {"b", kBlack}}), kRedGreenBlue, kChar, "rgb"},
    {"UnderlinedLineBreakShowsInk", banner({{"a", kBlack}, {"\n", kBlack, U}, {"b", kBlack}}), kRedGreenBlue, kChar, "rgb"},
    {"BoldSpaceShowsNoInk", banner({{"a", kBlack}, {" ", kBlack, B | I | S}, {"b", kBlack}}), kRedGreenBlue, kChar, "rrg"},
    {"TabShowsInkLikeAnyOtherCharacter", banner({{"a\tb", kBlack}}), kRedGreenBlue, kChar, "rgb"},
    // Nothing that shows ink: no change at all.
    {"Empty", {}, kRedGreenBlue, kChar, ""},
    {"OnlySpacesAndLineBreaks", banner({{" \n \n", kBlack}}), kRedGreenBlue, kChar, ""},
    {"OnlySpacesPerWord", banner({{"   ", kBlack}}), kRedGreenBlue, kWord, ""},
    {"UnderlinedSpacesAloneShowInk", banner({{"  ", kBlack, U}}), kRedGreenBlue, kChar, "rg"},
    // Per word: one colour per word, the separators with the word before them.
    {"Words", banner({{"ab cd ef", kBlack}}), kRedGreenBlue, kWord, "rrrgggbb"},
    {"WordsRoundAgain", banner({{"a b c d", kBlack}}), kRedGreenBlue, kWord, "rrggbbr"},
    {"WordsAcrossLineBreaks", banner({{"ab\n\ncd", kBlack}}), kRedBlue, kWord, "rrrrbb"},
    {"WordsAfterLeadingSpaces", banner({{"  ab cd", kBlack}}), kRedBlue, kWord, "rrrrrbb"},
    {"ManySpacesBetweenWords", banner({{"ab   cd", kBlack}}), kRedBlue, kWord, "rrrrrbb"},
    {"UnderlinedSpaceStillSeparatesWords", banner({{"ab", kBlack}, {" ", kBlack, U}, {"cd", kBlack}}), kRedBlue, kWord, "rrrbb"},
    {"OneWord", banner({{"Gilde", kBlack}}), kBlackBlue, kWord, "kkkkk"},
    // A selection that starts inside a word: the part taken is a word of its own, and starts the sequence.
    {"CutWordStartsTheSequence", banner({{"lde am", kBlack}}), kRedGreenBlue, kWord, "rrrrgg"},
    {"CutWordPerCharacter", banner({{"de am", kBlack}}), kRedGreenBlue, kChar, "rggbr"},
    {"EmptySequence", banner({{"abc", kBlack}}), {}, kChar, ""},
};

INSTANTIATE_TEST_SUITE_P(Table, ColourRun, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RunCase> &info) { return std::string(info.param.name); });

// What the player sees in the code: the examples the help and the menu promise.
TEST(ColourRun, CostsNoCodeForTheSpacesBetween)
{
    const struct
    {
        const char *text;
        RunStep step;
        const char *code;
        RunOrder order = RunOrder::Forward;
    } cases[] = {
        {"abcd", kChar, "~ra~gb~bc~rd"},
        {"ab cd", kChar, "~ra~gb ~bc~rd"},
        {"ab cd ef", kWord, "~rab ~gcd ~bef"},
        {"abcd", kChar, "~ba~gb~rc~bd", kReversed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<FormattedChar> chars = banner({{c.text, kBlack}});
        const std::vector<TColor> colours = colourRun(chars, kRedGreenBlue, c.step, c.order);
        ASSERT_EQ(colours.size(), chars.size());
        for (std::size_t i = 0; i < chars.size(); ++i)
            chars[i].color = colours[i];
        EXPECT_EQ(generateBannerCode(chars).code, c.code);
    }
}

} // namespace

} // namespace composition
