/*
 * Times the generate click on a main window whose preview is filled once per length and paragraph
 * shape by formWithPreview, so each iteration is the click alone. A run is skipped with an error
 * if the preview lost characters or no code came out.
 */
#include "bench/BenchForms.h"
#include "composition/Types.h"
#include "ui/Banner.h"
#include "ui/RichTextField.h"

#include <benchmark/benchmark.h>

namespace {

using bench::formWithPreview;

void clickGenerate(benchmark::State &state, int paragraphLength)
{
    TForm1 &form = formWithPreview(int(state.range(0)), paragraphLength);
    // A preview holding fewer characters than asked would time a smaller banner.
    if (form.RichEdit1->length() != state.range(0)) {
        state.SkipWithError("the preview did not take all characters");
        return;
    }
    for (auto _ : state)
        form.Button1Click();
    if (form.RichEdit2->length() == 0)
        state.SkipWithError("Button1Click wrote no code");
}

void BM_Button1Click(benchmark::State &state) { clickGenerate(state, 0); }

// With 240, every 240th character is a line break: 10,000 characters carry 41 of them.
void BM_Button1ClickParagraphs(benchmark::State &state) { clickGenerate(state, 240); }

} // namespace

BENCHMARK(BM_Button1Click)
    ->Arg(int(composition::kMaxBannerChars))
    ->Arg(int(composition::kMaxPreviewChars))
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Button1ClickParagraphs)
    ->Arg(int(composition::kMaxPreviewChars))
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
