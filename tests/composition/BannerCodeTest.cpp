#include "composition/BannerCode.h"

#include "tests/composition/CompositionTestSupport.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace composition {

namespace {

using namespace testsupport;

struct CodeCase
{
    const char *name;
    std::vector<FormattedChar> chars;
    std::string code;
    std::size_t taken;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CodeCase &c, std::ostream *os) { *os << c.name; }

class GenerateBannerCode : public testing::TestWithParam<CodeCase>
{
};

TEST_P(GenerateBannerCode, ProducesTheGamesCodes)
{
    const CodeCase &c = GetParam();
    const BannerCode result = generateBannerCode(c.chars);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.taken, c.taken);
}

const std::string k60(60, 'a');
const std::string k59(59, 'a');

const CodeCase kCases[] = {
    // The results the game is known to read this way.
    CodeCase{"Empty", {}, "~k", 0},
    CodeCase{"BlackRegular", banner({{"abc", kBlack}}), "~kabc", 3},
    CodeCase{"RedThenBlack", banner({{"A", kRed}, {"BC", kBlack}}), "~rA~kBC", 3},
    CodeCase{"BoldThenRegular", banner({{"ab", kBlack, B}, {"c", kBlack}}), "~k~Bab~Bc", 3},
    CodeCase{"BoldItalicRegular", banner({{"a", kBlack, B}, {"b", kBlack, I}, {"c", kBlack}}), "~k~Ba~B~Ib~Ic", 3},
    CodeCase{"BoldUnderlineThenRegular", banner({{"a", kBlack, B | U}, {"b", kBlack}}), "~k~B~Ua~B~Ub", 2},
    CodeCase{"ColourChangeKeepsStyle", banner({{"a", kRed, B}, {"b", kBlue, B}}), "~r~Ba~bb", 2},
    CodeCase{"OpenStyleStaysOpen", banner({{"a", kBlack, B}}), "~k~Ba", 1},
    CodeCase{"AddItalicToBold", banner({{"a", kBlack, B}, {"b", kBlack, B | I}}), "~k~Ba~Ib", 2},
    CodeCase{"DropBoldFromBoldUnderline", banner({{"a", kBlack, B | U}, {"b", kBlack, U}}), "~k~B~Ua~Bb", 2},
    // The README's rule "Style codes switch": the game toggles a style at its code, so only a change is coded.
    CodeCase{"SwitchOnAndOffOneByOne", banner({{"a", kBlack, B}, {"b", kBlack, B | I}, {"c", kBlack, I}, {"d", kBlack}}),
             "~k~Ba~Ib~Bc~Id", 4},
    CodeCase{"SwitchBackAndForth", banner({{"a", kBlack, B}, {"b", kBlack, I}, {"c", kBlack, B}}), "~k~Ba~B~Ib~B~Ic",
             3},
    // Switching between disjoint sets toggles every style, still in the order B, U, I.
    CodeCase{"ItalicToBoldUnderline", banner({{"a", kBlack, I}, {"b", kBlack, B | U}}), "~k~Ia~B~U~Ib", 2},
    CodeCase{"GreenAndAllStyles", banner({{"a", kGreen, B | I | U}, {"b", kGreen}}), "~g~B~U~Ia~B~U~Ib", 2},
    // The README's rule "Sixty characters": the 61st character is dropped together with any code it would have needed.
    CodeCase{"Exactly60", banner({{k60, kBlack}}), "~k" + k60, 60},
    CodeCase{"61stDropped", banner({{k60, kBlack}, {"b", kRed, B}}), "~k" + k60, 60},
    CodeCase{"BoldLeftOpenAtTheLimit", banner({{k60, kBlack, B}, {"b", kBlack}}), "~k~B" + k60, 60},
    CodeCase{"LineBreakIsOneCharacter", banner({{k59 + "\nb", kBlack}}), "~k" + k59 + "\r\n", 60},
    // The README's rule "No strike-out code": the game has no strike-out.
    CodeCase{"StrikeOutAloneIsRegular", banner({{"a", kBlack, S}}), "~ka", 1},
    CodeCase{"StrikeOutClosesBold", banner({{"a", kBlack, B}, {"b", kBlack, S}}), "~k~Ba~Bb", 2},
    CodeCase{"BoldStrikeOutIsBold", banner({{"a", kBlack, B | S}, {"b", kBlack, B}}), "~k~Bab", 2},
    CodeCase{"BoldStrikeOutThenRegular", banner({{"a", kBlack, B | S}, {"b", kBlack}}), "~k~Ba~Bb", 2},
    // Colours without a code leave the previous one in force.
    CodeCase{"UnknownColourKeepsRed", banner({{"a", kRed}, {"b", rgb(255, 0, 0)}, {"c", kRed}, {"d", kBlack}}), "~rabc~kd", 4},
    CodeCase{"AutomaticColourKeepsRed", banner({{"a", kRed}, {"b", clWindowText}, {"c", kRed}}), "~rabc", 3},
    CodeCase{"AutomaticFirstHasNoColourCode", banner({{"ab", clWindowText}, {"c", kBlack}}), "ab~kc", 3},
    CodeCase{"AutomaticThenRedBold", banner({{"a", clWindowText}, {"b", kRed, B}}), "a~r~Bb", 2},
    // Text bytes go through unchanged: no escaping of tildes, Windows-1252 bytes as they are.
    CodeCase{"Tilde", banner({{"a~b", kBlack}}), "~ka~b", 3},
    CodeCase{"TildeBeforeColourChange", banner({{"~", kBlack}, {"x", kRed}}), "~k~~rx", 2},
    CodeCase{"HighBytes", banner({{"\xE4\x80\xFF", kBlack}}), "~k\xE4\x80\xFF", 3},
    CodeCase{"LineBreak", banner({{"a\nb", kBlue}}), "~ba\r\nb", 3},
    CodeCase{"LineBreakTakesStyle", banner({{"a", kBlack}, {"\n", kBlack, U}}), "~ka~U\r\n", 2},
};

INSTANTIATE_TEST_SUITE_P(Table, GenerateBannerCode, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CodeCase> &info) { return std::string(info.param.name); });

} // namespace

} // namespace composition
