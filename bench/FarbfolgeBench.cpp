#include "bench/BenchForms.h"
#include "composition/ColourRun.h"
#include "composition/Types.h"
#include "ui/Banner.h"
#include "ui/Fonts.h"
#include "ui/PreviewMarks.h"
#include "ui/RichTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

using bench::formWithPreview;

// A colour change over the whole selected preview, laid out again as the player would then see it. Each one starts
// from the same black preview with an empty undo stack, so that every run has all of its work to do.
void colourSelection(benchmark::State &state, const std::function<void(TForm1 &)> &change)
{
    TForm1 &form = formWithPreview(int(state.range(0)), 0);
    ui::RichTextField &preview = *form.RichEdit1;
    for (auto _ : state) {
        state.PauseTiming();
        preview.selectAll();
        form.BitBtn2Click();
        preview.document()->clearUndoRedoStacks();
        preview.document()->documentLayout()->documentSize();
        state.ResumeTiming();
        change(form);
        preview.document()->documentLayout()->documentSize();
    }
    if (preview.formattedChars(0, 1).front().color == composition::kBlack)
        state.SkipWithError("the change left the first character black");
}

void BM_ColourRun(benchmark::State &state)
{
    colourSelection(state, [](TForm1 &form) { form.Farbfolge1Click(composition::kRedGreenBlue); });
}

void BM_Rot(benchmark::State &state)
{
    colourSelection(state, [](TForm1 &form) { form.BitBtn1Click(); });
}

// A field like the preview, full but for one character, with the caret at its end, shown so that typing lays it
// out and paints it as on screen; with or without the edge and tilde marks following every change.
ui::RichTextField &fullPreview(bool marked)
{
    static QPointer<ui::RichTextField> fields[2];
    QPointer<ui::RichTextField> &field = fields[marked ? 1 : 0];
    if (!field) {
        field = new ui::RichTextField;
        field->setAttribute(Qt::WA_DeleteOnClose);
        field->resize(433, 25);
        field->setDefaultFormat(ui::timesNewRoman(15), composition::kBlack);
        field->setMaxLength(int(composition::kMaxPreviewChars));
        if (marked)
            QObject::connect(field, &QTextEdit::textChanged, field, [f = field.data()] { ui::markPreview(*f); });
        field->show();
        field->insertFormatted(bench::mixedPreview(composition::kMaxPreviewChars - 1, 0));
        field->setFocus();
        QApplication::processEvents();
    }
    return *field;
}

void press(QWidget &widget, int key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &up);
}

// One character typed at the 10,000th place and taken back again, each change laid out and painted.
void typeAtTheEnd(benchmark::State &state, bool marked)
{
    ui::RichTextField &field = fullPreview(marked);
    field.setCaret(field.length());
    for (auto _ : state) {
        press(field, Qt::Key_X, QStringLiteral("x"));
        field.viewport()->repaint();
        press(field, Qt::Key_Backspace, QString());
        field.viewport()->repaint();
    }
    if (field.length() != int(composition::kMaxPreviewChars) - 1)
        state.SkipWithError("typing did not reach the field");
    if (marked && field.extraSelections().isEmpty())
        state.SkipWithError("the field shows no edge");
}

void BM_TypeAt10000Marked(benchmark::State &state) { typeAtTheEnd(state, true); }

void BM_TypeAt10000Unmarked(benchmark::State &state) { typeAtTheEnd(state, false); }

} // namespace

BENCHMARK(BM_ColourRun)
    ->Arg(int(composition::kMaxPreviewChars))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Rot)
    ->Arg(int(composition::kMaxPreviewChars))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TypeAt10000Marked)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TypeAt10000Unmarked)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
