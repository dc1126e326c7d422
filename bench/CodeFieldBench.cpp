#include "composition/BannerCode.h"
#include "composition/Types.h"
#include "ui/Banner.h"
#include "ui/CodeField.h"
#include "ui/RichTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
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

void press(QWidget *field, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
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

// A paste of this many bytes of plain text into the code field and, against it, into the preview: each takes only what
// fits (for the code, what decodes into the preview's 10,000 characters), and the rest of the paste must cost next to
// nothing.
QString pastedCode(qsizetype bytes)
{
    const QString chunk = QStringLiteral("~rHeute ~bAbend ~gTreffen der Gilde am Hafen! ");
    return chunk.repeated(bytes / chunk.size());
}

// From the key press until both fields are laid out, on a window that holds nothing yet.
void pasteInto(benchmark::State &state, qsizetype bytes, bool codeField)
{
    // Built once for each size: the toolkit shares it with every paste.
    static std::map<qsizetype, QString> texts;
    QString &text = texts[bytes];
    if (text.isEmpty())
        text = pastedCode(bytes);
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TForm1>();
        form->show();
        QApplication::processEvents();
        auto *mime = new QMimeData;
        mime->setText(text);
        QGuiApplication::clipboard()->setMimeData(mime);
        ui::RichTextField *field = codeField ? static_cast<ui::RichTextField *>(form->RichEdit2) : form->RichEdit1;
        field->setFocus();
        state.ResumeTiming();
        press(field, Qt::Key_V, QString(), Qt::ControlModifier);
        field->document()->documentLayout()->documentSize();
        form->RichEdit1->document()->documentLayout()->documentSize();
        QApplication::processEvents();
        state.PauseTiming();
        // Either way the preview is full: the code field stops where its code decodes into 10,000 characters.
        const bool filled = form->RichEdit1->length() == int(composition::kMaxPreviewChars);
        form.reset();
        state.ResumeTiming();
        if (!filled) {
            state.SkipWithError("the paste did not fill the field");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

constexpr qsizetype kMiB = 1024 * 1024;

void BM_PasteIntoCodeField20MB(benchmark::State &state) { pasteInto(state, 20 * kMiB, true); }
void BM_PasteIntoPreview20MB(benchmark::State &state) { pasteInto(state, 20 * kMiB, false); }
void BM_PasteIntoCodeField60MB(benchmark::State &state) { pasteInto(state, 60 * kMiB, true); }
void BM_PasteIntoPreview60MB(benchmark::State &state) { pasteInto(state, 60 * kMiB, false); }

} // namespace

BENCHMARK(BM_PasteIntoCodeField20MB)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_PasteIntoPreview20MB)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_PasteIntoCodeField60MB)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_PasteIntoPreview60MB)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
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
