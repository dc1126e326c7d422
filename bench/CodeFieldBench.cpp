#include "composition/BannerCode.h"
#include "composition/Types.h"
#include "ui/Banner.h"
#include "ui/CodeField.h"
#include "ui/RichTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPointer>
#include <benchmark/benchmark.h>
#include <string>

namespace {

// A long guild banner as a player keeps it: a colour or style change every few characters. The decoded banner is
// one character short of the preview's limit, so that a keystroke at the end still fits.
std::string longCode()
{
    const std::string chunk = "~rHeute ~bAbend ~B~gTreffen~B ~kder Gilde ~Uam Hafen~U! ";
    const std::size_t wanted = composition::kMaxPreviewChars - 1;
    const std::size_t perChunk = composition::decodedLength(chunk);
    std::string code;
    for (std::size_t decoded = 0; decoded + perChunk <= wanted; decoded += perChunk)
        code += chunk;
    code.append(wanted - composition::decodedLength(code), 'x');
    return code;
}

// The longest code the field takes, one character short, with a colour change at every character of its banner:
// the most a keystroke in the code field can cost.
std::string fullCode()
{
    std::string code;
    while (code.size() + 6 < composition::kMaxCodeChars)
        code += "~rx~by";
    return code;
}

enum class Filled
{
    Preview,
    CodeField,
    PreviewOfFullCode,
    FullCodeField,
};

// One shown main window for each benchmark, filled and laid out once: filling costs far more than a keystroke.
TForm1 &formWith(Filled filled)
{
    static QPointer<TForm1> forms[4];
    QPointer<TForm1> &form = forms[int(filled)];
    if (!form) {
        form = new TForm1;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        const bool full = filled == Filled::FullCodeField || filled == Filled::PreviewOfFullCode;
        const std::string code = full ? fullCode() : longCode();
        if (filled == Filled::CodeField || filled == Filled::FullCodeField) {
            // As the player pastes it: the preview follows.
            QGuiApplication::clipboard()->setText(QString::fromLatin1(code.data(), qsizetype(code.size())));
            form->RichEdit2->setFocus();
            form->RichEdit2->paste();
        } else {
            form->RichEdit1->insertFormatted(composition::decodeBannerCode(code));
            form->RichEdit1->setFocus();
        }
        QApplication::processEvents();
    }
    return *form;
}

void press(QWidget *field, Qt::Key key, const QString &text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &event);
}

// A character typed at the end and taken back again, each with its layout and paint, as the player sees it; one
// iteration is two keystrokes.
void typeAtTheEnd(benchmark::State &state, Filled filled, bool codeMarks = true)
{
    TForm1 &form = formWith(filled);
    form.RichEdit2->setCodeMarks(codeMarks);
    const bool inCode = filled == Filled::CodeField || filled == Filled::FullCodeField;
    ui::RichTextField *field = inCode ? static_cast<ui::RichTextField *>(form.RichEdit2) : form.RichEdit1;
    field->setCaret(field->length());
    const int previewLength = form.RichEdit1->length();
    const bool full = filled == Filled::FullCodeField || filled == Filled::PreviewOfFullCode;
    const int expected = full ? int(composition::decodedLength(fullCode())) : int(composition::kMaxPreviewChars) - 1;
    if (previewLength != expected) {
        state.SkipWithError("the preview does not hold the banner");
        return;
    }
    for (auto _ : state) {
        for (const auto &[key, text] : {std::pair{Qt::Key_X, QStringLiteral("x")}, {Qt::Key_Backspace, QString()}}) {
            press(field, key, text);
            field->document()->documentLayout()->documentSize();
            form.RichEdit1->document()->documentLayout()->documentSize();
            QApplication::processEvents();
        }
    }
    if (form.RichEdit1->length() != previewLength)
        state.SkipWithError("the keystrokes did not reach the preview as expected");
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_KeystrokeInPreview(benchmark::State &state) { typeAtTheEnd(state, Filled::Preview); }

void BM_KeystrokeInCodeField(benchmark::State &state) { typeAtTheEnd(state, Filled::CodeField); }

// The same keystroke with the code field's text drawn plain: what drawing each code as what it does costs.
void BM_KeystrokeInCodeFieldUnmarked(benchmark::State &state) { typeAtTheEnd(state, Filled::CodeField, false); }

// The dearest keystroke in the code field, and one in the preview it decodes into, whose layout is the most of it.
void BM_KeystrokeInFullCodeField(benchmark::State &state) { typeAtTheEnd(state, Filled::FullCodeField); }

void BM_KeystrokeInPreviewOfFullCode(benchmark::State &state) { typeAtTheEnd(state, Filled::PreviewOfFullCode); }

} // namespace

BENCHMARK(BM_KeystrokeInPreview)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_KeystrokeInCodeField)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_KeystrokeInCodeFieldUnmarked)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_KeystrokeInPreviewOfFullCode)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_KeystrokeInFullCodeField)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
