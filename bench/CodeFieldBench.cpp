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

// One shown main window for each benchmark, filled and laid out once: filling costs far more than a keystroke.
TForm1 &formWith(bool codeTyped)
{
    static QPointer<TForm1> forms[2];
    QPointer<TForm1> &form = forms[codeTyped];
    if (!form) {
        form = new TForm1;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        const std::string code = longCode();
        if (codeTyped) {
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

// A character typed at the end and taken back again, each with its layout and paint, as the player sees it.
void typeAtTheEnd(benchmark::State &state, bool codeTyped)
{
    TForm1 &form = formWith(codeTyped);
    ui::RichTextField *field = codeTyped ? static_cast<ui::RichTextField *>(form.RichEdit2) : form.RichEdit1;
    field->setCaret(field->length());
    if (form.RichEdit1->length() != int(composition::kMaxPreviewChars) - 1) {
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
    if (form.RichEdit1->length() != int(composition::kMaxPreviewChars) - 1)
        state.SkipWithError("the keystrokes did not reach the preview as expected");
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_KeystrokeInPreview(benchmark::State &state) { typeAtTheEnd(state, false); }

void BM_KeystrokeInCodeField(benchmark::State &state) { typeAtTheEnd(state, true); }

} // namespace

BENCHMARK(BM_KeystrokeInPreview)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_KeystrokeInCodeField)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
