#include "composition/BannerCode.h"
#include "composition/Types.h"

#include <benchmark/benchmark.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using composition::FormattedChar;
using composition::TFontStyles;

// A full-length banner as players write them: short runs in each of the game's colours, bold, italic and
// underline switching on and off across the runs, so that almost every run boundary emits codes.
std::vector<FormattedChar> mixedBanner()
{
    constexpr composition::TColor colours[] = {composition::kRed, composition::kBlack, composition::kGreen,
                                               composition::kBlue};
    constexpr unsigned styles[] = {0,
                                   composition::fsBold,
                                   composition::fsBold | composition::fsItalic,
                                   composition::fsUnderline,
                                   composition::fsItalic,
                                   0};
    constexpr std::string_view text = "Gr\xFC\xDF"
                                      "e aus Meridian! Handel, Abenteuer und Gilde: kommt vorbei.";
    std::vector<FormattedChar> chars;
    for (std::size_t i = 0; i < composition::kMaxBannerChars; ++i) {
        const std::size_t run = i / 4;
        chars.push_back({static_cast<unsigned char>(text[i % text.size()]), colours[run % std::size(colours)],
                         TFontStyles(styles[(run / 2) % std::size(styles)])});
    }
    return chars;
}

void BM_GenerateBannerCode60(benchmark::State &state)
{
    const std::vector<FormattedChar> chars = mixedBanner();
    for (auto _ : state) {
        composition::BannerCode code = composition::generateBannerCode(chars);
        benchmark::DoNotOptimize(code);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(chars.size()));
}

// The floor any code generator stands on: the same characters copied into a fresh string, one allocation included.
void BM_CopyChars60(benchmark::State &state)
{
    const std::vector<FormattedChar> chars = mixedBanner();
    for (auto _ : state) {
        benchmark::DoNotOptimize(chars.data());
        std::string copy;
        copy.reserve(chars.size());
        for (const FormattedChar &c : chars)
            copy += char(c.ch);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(chars.size()));
}

} // namespace

BENCHMARK(BM_GenerateBannerCode60)->MinTime(0.1)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_CopyChars60)->MinTime(0.1)->Repetitions(15)->ReportAggregatesOnly(true);
