#include "composition/BannerCode.h"
#include "tests/composition/CompositionTestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace composition {

// Readable failures for whole banners; static so the definition stays inside this test file.
static void PrintTo(const FormattedChar &fc, std::ostream *os)
{
    *os << "{0x" << std::hex << int(fc.ch) << " colour 0x" << fc.color << " styles " << int(fc.styles.bits) << std::dec
        << "}";
}

namespace {

using namespace testsupport;

struct DecodeCase
{
    const char *name;
    std::string code;
    std::vector<FormattedChar> chars;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.name; }

class DecodeBannerCode : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeBannerCode, ReadsCodesAndText) { EXPECT_EQ(decodeBannerCode(GetParam().code), GetParam().chars); }

const std::string k100(100, 'x');

const DecodeCase kCases[] = {
    DecodeCase{"Empty", "", {}},
    DecodeCase{"EmptyBanner", "~k", {}},
    DecodeCase{"TextBeforeAnyCodeIsBlackRegular", "abc", banner({{"abc", kBlack}})},
    DecodeCase{"ColourCodes", "~rA~gB~bC~kD", banner({{"A", kRed}, {"B", kGreen}, {"C", kBlue}, {"D", kBlack}})},
    DecodeCase{"StylesToggle", "~Ba~Ub~Bc~Ud",
               banner({{"a", kBlack, B}, {"b", kBlack, B | U}, {"c", kBlack, U}, {"d", kBlack}})},
    DecodeCase{"ColourKeepsStyle", "~r~Ba~bb~Ic", banner({{"a", kRed, B}, {"b", kBlue, B}, {"c", kBlue, B | I}})},
    DecodeCase{"UnknownCodeIsLiteral", "~x", banner({{"~x", kBlack}})},
    DecodeCase{"CodesAreCaseSensitive", "~R~K~u", banner({{"~R~K~u", kBlack}})},
    DecodeCase{"LoneTildeAtTheEnd", "~ra~", banner({{"a~", kRed}})},
    DecodeCase{"TildeTakesOnlyItself", "~~ra", banner({{"~", kBlack}, {"a", kRed}})},
    DecodeCase{"CodesWithNoTextAfterThem", "~ka~r~B~U", banner({{"a", kBlack}})},
    DecodeCase{"CrLfIsOneLineBreak", "a\r\nb", banner({{"a\nb", kBlack}})},
    DecodeCase{"LoneCrAndLoneLf", "a\rb\nc", banner({{"a\nb\nc", kBlack}})},
    DecodeCase{"LfCrIsTwoLineBreaks", "\n\r", banner({{"\n\n", kBlack}})},
    DecodeCase{"CrCrLfIsTwoLineBreaks", "\r\r\n", banner({{"\n\n", kBlack}})},
    DecodeCase{"LineBreakTakesStyle", "~r~B\r\n", banner({{"\n", kRed, B}})},
    DecodeCase{"HighBytesUnchanged", "\xE4\x80\xFF", banner({{"\xE4\x80\xFF", kBlack}})},
    DecodeCase{"NoLengthLimit", "~g" + k100, banner({{k100, kGreen}})},
};

TEST_P(DecodeBannerCode, CountsWhatItDecodes) { EXPECT_EQ(decodedLength(GetParam().code), GetParam().chars.size()); }

INSTANTIATE_TEST_SUITE_P(Table, DecodeBannerCode, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.name); });

// Random banners over the whole domain the generator can express: the four colours, every style set without
// strike-out, any byte from the space up, with tildes and line breaks far more often than chance would give.
class RoundTrip : public testing::Test
{
protected:
    std::mt19937 m_rng{20240915u};

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    std::vector<FormattedChar> randomBanner()
    {
        static constexpr TColor kColours[] = {kBlack, kRed, kGreen, kBlue};
        std::vector<FormattedChar> chars(below(61));
        TColor colour = kColours[below(4)];
        TFontStyles styles(unsigned(below(8)));
        for (FormattedChar &fc : chars) {
            // Runs of the same colour and style, as real banners have, with frequent switches.
            if (below(3) == 0)
                colour = kColours[below(4)];
            if (below(3) == 0)
                styles = TFontStyles(unsigned(below(8)));
            const int pick = below(10);
            fc.ch = pick < 2 ? '~' : pick < 3 ? kLineBreak : static_cast<unsigned char>(0x20 + below(0xE0));
            fc.color = colour;
            fc.styles = styles;
        }
        return chars;
    }

    // Where the codes start, read as the decoder reads them: a tilde and one of the code letters.
    static std::vector<std::size_t> codePositions(std::string_view code)
    {
        std::vector<std::size_t> positions;
        for (std::size_t i = 0; i + 1 < code.size(); ++i) {
            if (code[i] == '~' && std::string_view("krgbBUI").find(code[i + 1]) != std::string_view::npos) {
                positions.push_back(i);
                ++i;
            }
        }
        return positions;
    }

    // A text tilde directly before a code letter reads back as that code; nothing can tell the two apart.
    static bool ambiguous(const std::vector<FormattedChar> &chars)
    {
        for (std::size_t i = 0; i + 1 < chars.size(); ++i)
            if (chars[i].ch == '~' && std::string_view("krgbBUI").find(char(chars[i + 1].ch)) != std::string_view::npos)
                return true;
        return false;
    }
};

TEST_F(RoundTrip, DecodeInvertsGenerate)
{
    int checked = 0;
    for (int n = 0; n < 5000; ++n) {
        const std::vector<FormattedChar> chars = randomBanner();
        if (ambiguous(chars))
            continue;
        ++checked;
        const BannerCode code = generateBannerCode(chars);
        const std::vector<FormattedChar> decoded = decodeBannerCode(code.code);
        ASSERT_EQ(decoded, chars) << "code: " << code.code;
        // The decoder takes a code that changes nothing in its stride, so the round trip alone would let such codes
        // swell the banner; each code must carry something. The one exception is a leading "~k": text before any
        // code reads as black, yet the code names its first colour so that the game's line starts in it.
        const std::vector<std::size_t> codes = codePositions(code.code);
        for (std::size_t k = 0; k < codes.size(); ++k) {
            if (k == 0 && codes[k] == 0 && code.code.starts_with("~k"))
                continue;
            const std::string without = std::string(code.code).erase(codes[k], 2);
            ASSERT_NE(decodeBannerCode(without), chars) << "code: " << code.code << ", dropped at " << codes[k];
        }
    }
    // Guards against a generator that filters away nearly everything and leaves the loop checking nothing.
    EXPECT_GT(checked, 4000) << checked;
}

// The tildes the preview marks are exactly those that keep a banner from coming back as it was.
TEST_F(RoundTrip, MarkedTildesAreWhatTheGameReadsAsCodes)
{
    int marked = 0;
    for (int n = 0; n < 5000; ++n) {
        const std::vector<FormattedChar> chars = randomBanner();
        const std::vector<std::size_t> tildes = tildesReadAsCodes(chars);
        const bool comesBack = decodeBannerCode(generateBannerCode(chars).code) == chars;
        ASSERT_EQ(comesBack, tildes.empty()) << "code: " << generateBannerCode(chars).code;
        marked += tildes.empty() ? 0 : 1;
    }
    EXPECT_GT(marked, 100) << marked;
}

TEST(TildesReadAsCodes, OnlyWhereTheCodeLetterFollowsDirectly)
{
    const std::string k58(58, 'a');
    const struct
    {
        const char *what;
        std::vector<FormattedChar> chars;
        std::vector<std::size_t> tildes;
    } cases[] = {
        {"every code letter", banner({{"~k~r~g~b~B~U~I", kBlack}}), {0, 2, 4, 6, 8, 10, 12}},
        {"in a sentence", banner({{"Preis ~b 5 Gold", kBlack}}), {6}},
        {"other letters", banner({{"~x~R~K~u~ ~~", kBlack}}), {}},
        {"tilde at the end", banner({{"ab~", kBlack}}), {}},
        {"second of two tildes", banner({{"~~b", kBlack}}), {1}},
        {"after a line break", banner({{"a\n~B", kBlack}}), {2}},
        {"colour code between", banner({{"~", kBlack}, {"b", kRed}}), {}},
        {"style code between", banner({{"~", kBlack}, {"U", kBlack, B}}), {}},
        {"same colour and style", banner({{"x", kRed}, {"~g", kRed, I}}), {1}},
        {"colour without a code between", banner({{"~", kRed}, {"k", rgb(255, 0, 0)}}), {0}},
        {"pair inside the first 60", banner({{k58 + "~b", kBlack}}), {58}},
        {"letter past the 60th", banner({{k58 + "a~b", kBlack}}), {}},
        {"pair past the 60th", banner({{k58 + "aa~b", kBlack}}), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tildesReadAsCodes(c.chars), c.tildes);
    }
}

// What the code field marks: each code where the decoder reads one, and what it does.
TEST(CodeAt, IsWhatTheDecoderReads)
{
    const std::string code = "~r~g~b~k~B~U~I~x~~b~";
    const struct
    {
        std::size_t at;
        char letter; // 0: no code starts there
        std::optional<TColor> colour;
        unsigned toggles;
    } cases[] = {
        {0, 'r', kRed, 0},
        {2, 'g', kGreen, 0},
        {4, 'b', kBlue, 0},
        {6, 'k', kBlack, 0},
        {8, 'B', std::nullopt, fsBold},
        {10, 'U', std::nullopt, fsUnderline},
        {12, 'I', std::nullopt, fsItalic},
        {1, 0, std::nullopt, 0},  // a letter is no tilde
        {14, 0, std::nullopt, 0}, // an unknown letter
        {16, 0, std::nullopt, 0}, // a tilde before a tilde is text
        {17, 'b', kBlue, 0},      // and the second one starts the code
        {19, 0, std::nullopt, 0}, // a tilde at the end
        {20, 0, std::nullopt, 0}, // past the end
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        const std::optional<CodeMeaning> meaning = codeAt(code, c.at);
        ASSERT_EQ(meaning.has_value(), c.letter != 0);
        if (!meaning)
            continue;
        EXPECT_EQ(meaning->letter, c.letter);
        EXPECT_EQ(meaning->colour, c.colour);
        EXPECT_EQ(meaning->toggles, TFontStyles(c.toggles));
    }
    // The decoder makes one character of everything but the codes codeAt() finds.
    std::size_t codes = 0;
    for (std::size_t i = 0; i < code.size(); ++i)
        codes += codeAt(code, i) ? 1 : 0;
    EXPECT_EQ(decodeBannerCode(code).size(), code.size() - 2 * codes);
}

TEST(ColourCodeLetter, NamesTheFourColours)
{
    EXPECT_EQ(colourCodeLetter(kRed), 'r');
    EXPECT_EQ(colourCodeLetter(kGreen), 'g');
    EXPECT_EQ(colourCodeLetter(kBlue), 'b');
    EXPECT_EQ(colourCodeLetter(kBlack), 'k');
    EXPECT_EQ(colourCodeLetter(clWindowText), '\0');
    EXPECT_EQ(colourCodeLetter(rgb(255, 0, 0)), '\0');
}

// Codes as a player types or pastes them: mostly tildes, code letters and line breaks, where counting can go wrong.
std::string randomCode(std::mt19937 &rng, int maxLength)
{
    using namespace std::string_view_literals;
    static constexpr std::string_view kBytes = "~~~~rkgbBUIxA\r\n\x00\x85"sv; // NUL and a C1 byte included
    std::string code(std::uniform_int_distribution<int>(0, maxLength)(rng), ' ');
    for (char &c : code)
        c = kBytes[std::uniform_int_distribution<std::size_t>(0, kBytes.size() - 1)(rng)];
    return code;
}

TEST(DecodedLength, CountsWhatTheDecoderMakes)
{
    std::mt19937 rng(7u);
    for (int n = 0; n < 20000; ++n) {
        const std::string code = randomCode(rng, 12);
        ASSERT_EQ(decodedLength(code), decodeBannerCode(code).size()) << testing::PrintToString(code);
    }
}

TEST(DecodedRoom, TakesTheLongestStartOfTheInsertionThatFits)
{
    const auto expected = [](const std::string &before, const std::string &inserted, const std::string &after,
                             std::size_t maxChars) {
        for (std::size_t k = inserted.size(); k > 0; --k)
            if (decodeBannerCode(before + inserted.substr(0, k) + after).size() <= maxChars)
                return k;
        return std::size_t(0);
    };
    std::mt19937 rng(11u);
    for (int n = 0; n < 20000; ++n) {
        const std::string before = randomCode(rng, 6), inserted = randomCode(rng, 8), after = randomCode(rng, 6);
        const std::size_t maxChars = std::uniform_int_distribution<std::size_t>(0, 12)(rng);
        ASSERT_EQ(decodedRoom(before, inserted, after, maxChars), expected(before, inserted, after, maxChars))
            << testing::PrintToString(before) << " + " << testing::PrintToString(inserted) << " + "
            << testing::PrintToString(after) << ", at most " << maxChars;
    }
}

TEST(DecodedRoom, ATildeBeforeTheRestCanMakeItACode)
{
    // 'r' alone is one character; with the tilde before it, none, but with "~x" before it, two.
    EXPECT_EQ(decodedRoom("AB", "~", "rC", 3), 1u);
    EXPECT_EQ(decodedRoom("AB", "~x", "rC", 4), 1u);
    // Where the code is full, a code still goes in, though its tilde alone would not.
    EXPECT_EQ(decodedRoom("AB", "~b", "", 2), 2u);
    EXPECT_EQ(decodedRoom("AB", "~", "", 2), 0u);
    // A CR before an LF makes one line break of the two.
    EXPECT_EQ(decodedRoom("A", "\r", "\nB", 3), 1u);
    EXPECT_EQ(decodedRoom("", std::string(1000000, 'x'), "", 10000), 10000u);
    EXPECT_EQ(decodedRoom(std::string(10001, 'x'), "", "", 10000), 0u);
}

} // namespace

} // namespace composition
