// A paste into the help window, from the key press until the text is laid out, for the shapes that froze it: a long
// unbroken text and many short lines. Each must stay a fraction of a second however much is offered.

#include "ui/RichTextField.h"
#include "ui/Unit2.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString unbroken(qsizetype bytes) { return QString(bytes, u'x'); }

QString shortLines(qsizetype bytes)
{
    const QString line = u"Gildenrat am Hafen\n"_s;
    return line.repeated(bytes / line.size());
}

void pasteIntoHelp(benchmark::State &state, const QString &text, bool html)
{
    const QString offered =
        html ? u"<p>"_s + QString(text).toHtmlEscaped().replace(u'\n', u"</p><p>"_s) + u"</p>"_s : text;
    for (auto _ : state) {
        state.PauseTiming();
        auto help = std::make_unique<TForm2>();
        help->show();
        QCoreApplication::processEvents();
        auto *mime = new QMimeData;
        if (html)
            mime->setHtml(offered);
        else
            mime->setText(offered);
        QGuiApplication::clipboard()->setMimeData(mime);
        state.ResumeTiming();
        help->RichEdit1->paste();
        // Until the window has answered: the text laid out and drawn.
        help->RichEdit1->viewport()->repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        help.reset();
        state.ResumeTiming();
    }
}

void BM_HelpPastePlainUnbroken300KiB(benchmark::State &state) { pasteIntoHelp(state, unbroken(300 * 1024), false); }
void BM_HelpPastePlainUnbroken1MiB(benchmark::State &state) { pasteIntoHelp(state, unbroken(1024 * 1024), false); }
void BM_HelpPastePlainShortLines20MiB(benchmark::State &state)
{
    pasteIntoHelp(state, shortLines(20 * 1024 * 1024), false);
}
void BM_HelpPasteHtmlUnbroken1MiB(benchmark::State &state) { pasteIntoHelp(state, unbroken(1024 * 1024), true); }
void BM_HelpPasteHtmlShortLines20MiB(benchmark::State &state)
{
    pasteIntoHelp(state, shortLines(20 * 1024 * 1024), true);
}

} // namespace

BENCHMARK(BM_HelpPastePlainUnbroken300KiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HelpPastePlainUnbroken1MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HelpPastePlainShortLines20MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HelpPasteHtmlUnbroken1MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HelpPasteHtmlShortLines20MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
