#include "composition/CharacterSearch.h"

#include <benchmark/benchmark.h>
#include <string_view>

namespace {

// What the line holds after a keystroke. The word that fits no name is the dearest: it goes through the typo check
// against every word of all 216 characters' names.
constexpr std::u16string_view kTyped[] = {u"xyzzy", u"paragarf", u"kleine tilde", u"0167", u"e"};

void BM_SearchKeystroke(benchmark::State &state)
{
    const std::u16string_view typed = kTyped[state.range(0)];
    // The names are read once, at the first search of the session; the keystrokes after it are measured.
    benchmark::DoNotOptimize(composition::searchCharacters(typed));
    for (auto _ : state)
        benchmark::DoNotOptimize(composition::searchCharacters(typed));
}

} // namespace

BENCHMARK(BM_SearchKeystroke)
    ->DenseRange(0, int(std::size(kTyped)) - 1)
    ->MinTime(0.1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
