#include <benchmark/benchmark.h>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef SKRIVOLANT_BENCH_QT
#include "ui/Fonts.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;
#endif

namespace {

struct Ratio
{
    const char *label;
    const char *numerator;
    const char *denominator;
    double target; // at most this much; 0 when the ratio is only reported
};

const Ratio kRatios[] = {
    {"generator/copy60", "BM_GenerateBannerCode60", "BM_CopyChars60", 0},
    {"button1click 10000/60", "BM_Button1Click/10000", "BM_Button1Click/60", 1.2},
    {"button1click 10000-in-paragraphs/60", "BM_Button1ClickParagraphs/10000", "BM_Button1Click/60", 1.2},
    {"code-field keystroke/preview keystroke 10000", "BM_KeystrokeInCodeField", "BM_KeystrokeInPreview", 2},
    {"code-field keystroke marked/unmarked 10000", "BM_KeystrokeInCodeField", "BM_KeystrokeInCodeFieldUnmarked", 1.1},
    {"full code-field keystroke/keystroke in its preview", "BM_KeystrokeInFullCodeField",
     "BM_KeystrokeInPreviewOfFullCode", 0},
    {"farbfolge/rot 10000 selected", "BM_ColourRun/10000", "BM_Rot/10000", 0},
    {"typing at 10000 marked/unmarked", "BM_TypeAt10000Marked", "BM_TypeAt10000Unmarked", 1.1},
    {"paste-html/qt-html", "BM_PasteHtml", "BM_QtSetHtml", 0},
    {"paste-rtf/qt-html", "BM_PasteRtf", "BM_QtSetHtml", 0},
    {"paste-html+layout/qt-html+layout", "BM_PasteHtmlLaidOut", "BM_QtSetHtmlLaidOut", 0},
    {"paste-rtf+layout/qt-html+layout", "BM_PasteRtfLaidOut", "BM_QtSetHtmlLaidOut", 0},
    {"paste-html-images/paste-plain 10MB", "BM_PasteHtmlImages10MB", "BM_PastePlain10MB", 3},
    {"paste-html-empty-paragraphs/paste-plain 10MB", "BM_PasteHtmlEmptyParagraphs10MB", "BM_PastePlain10MB", 3},
    {"paste-html-deep-nesting/paste-plain 10MB", "BM_PasteHtmlDeepNesting10MB", "BM_PastePlain10MB", 3},
    {"paste-html-big-table/paste-plain 10MB", "BM_PasteHtmlBigTable10MB", "BM_PastePlain10MB", 3},
    // The table's rows are 4,096 lines in the preview: against the 5,000 lines of plain text.
    {"paste-html-big-table/paste-plain same lines", "BM_PasteHtmlBigTable10MB", "BM_PastePlainShortLines", 3},
    // Shapes that froze the toolkit's importer for seconds, each against plain text of its own size.
    {"paste-html-style-blocks/paste-plain same size", "BM_PasteHtmlShape/StyleBlocks", "BM_PastePlainShape/StyleBlocks",
     3},
    {"paste-html-list-items/paste-plain same size", "BM_PasteHtmlShape/ListItems", "BM_PastePlainShape/ListItems", 3},
    // What is left of the list items' time is the preview's layout of the 5,000 lines they make, whatever way the
    // lines come in: the same lines as plain text.
    {"paste-html-list-items/paste-plain same lines", "BM_PasteHtmlShape/ListItems", "BM_PastePlainShortLines", 3},
    {"paste-html-wide-cells/paste-plain same size", "BM_PasteHtmlShape/WideCells", "BM_PastePlainShape/WideCells", 3},
    {"paste-html-class-rules/paste-plain same size", "BM_PasteHtmlShape/ClassRules", "BM_PastePlainShape/ClassRules",
     3},
    {"paste-html-font-faces/paste-plain same size", "BM_PasteHtmlShape/FontFaces", "BM_PastePlainShape/FontFaces", 3},
    {"paste-html-universal-selector/paste-plain same size", "BM_PasteHtmlShape/UniversalSelector",
     "BM_PastePlainShape/UniversalSelector", 3},
    {"paste-html-colour-every-character/paste-plain same size", "BM_PasteHtmlShape/ColourEveryCharacter",
     "BM_PastePlainShape/ColourEveryCharacter", 3},
    // The same banner made with the buttons: a Farbfolge over 10,000 characters costs the preview about as much.
    {"paste-html-colour-every-character/farbfolge 10000", "BM_PasteHtmlShape/ColourEveryCharacter",
     "BM_ColourRun/10000", 0},
    // The toolkit's own cost of 5,000 lines against lines of prose of the same length, in bare fields.
    {"bare-qtextedit 5000 lines/prose", "BM_BareTextEdit/ShortLines", "BM_BareTextEdit/Prose", 0},
    {"bare-qplaintextedit 5000 lines/prose", "BM_BarePlainTextEdit/ShortLines", "BM_BarePlainTextEdit/Prose", 0},
    // Each field reads a paste only up to its room: the code field costs about what the preview does at any size.
    {"code-field paste/preview paste 20MB", "BM_PasteIntoCodeField20MB", "BM_PasteIntoPreview20MB", 0},
    {"code-field paste/preview paste 60MB", "BM_PasteIntoCodeField60MB", "BM_PasteIntoPreview60MB", 0},
    {"code-field paste 60MB/20MB", "BM_PasteIntoCodeField60MB", "BM_PasteIntoCodeField20MB", 0},
};

// Figures that have a limit of their own rather than a yardstick: the processor time of one run, in seconds.
struct Limit
{
    const char *label;
    const char *benchmark;
    double seconds;
};

const Limit kLimits[] = {
    {"search keystroke, no name fits", "BM_SearchKeystroke/0", 1e-3},
    {"search keystroke, one typo", "BM_SearchKeystroke/1", 1e-3},
    {"search keystroke, two words", "BM_SearchKeystroke/2", 1e-3},
    {"code-field paste of 20 MB", "BM_PasteIntoCodeField20MB", 0.3},
};

// Every player action, on a banner of 200 characters against one frame at 60 Hz and on the preview's 10,000
// characters (9,990, with room for a pick) against 100 ms (bench/ActionBench.cpp).
struct Action
{
    const char *label;
    const char *name;
};

const Action kActions[] = {
    {"pick", "BM_ActionPick"},
    {"key in the preview", "BM_ActionKeyInPreview"},
    {"key in the code field", "BM_ActionKeyInCodeField"},
    {"each of the seven buttons", "BM_ActionButton"},
    {"colour run", "BM_ActionColourRun"},
    {"Ctrl+Z of a colour run", "BM_ActionUndo"},
    {"Ctrl+Y of a colour run", "BM_ActionRedo"},
    {"Ctrl+Z of keys typed in the code field", "BM_ActionUndoCodeFieldRun"},
    {"generate and copy", "BM_ActionGenerateAndCopy"},
    {"decode a code", "BM_ActionDecodeCode"},
    {"the close question", "BM_ActionCloseQuestion"},
};

// Keeps the figure each ratio is built from: the median where there were repetitions, else the single run.
// CPU time of the benchmark thread, because other work on the machine stretches wall time far more than it.
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred) {
                failed = true;
                continue;
            }
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Keyed without the repetition suffix, so that a ratio holds whatever the repetition count.
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            if (single || median)
                seconds[name] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

    std::map<std::string, double> seconds;
    bool failed = false;
};

void printActions(const RatioReporter &reporter)
{
    const struct
    {
        const char *length;
        double limit;
    } columns[] = {{"200", 0.016}, {"9990", 0.100}};
    bool any = false;
    for (const Action &action : kActions)
        any = any || reporter.seconds.count(std::string(action.name) + "/200");
    if (!any)
        return;
    std::cout.flush();
    std::printf("%-40s %18s %18s\n", "action (processor time)", "200 chars, <=16 ms", "9990, <=100 ms");
    for (const Action &action : kActions) {
        std::printf("%-40s", action.label);
        for (const auto &column : columns) {
            const auto found = reporter.seconds.find(std::string(action.name) + "/" + column.length);
            if (found == reporter.seconds.end()) {
                std::printf(" %18s", "-");
                continue;
            }
            std::printf(" %9.3f ms %-5s", found->second * 1000, found->second <= column.limit ? "ok" : "OVER");
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

void printRatios(const RatioReporter &reporter)
{
    printActions(reporter);
    std::cout.flush();
    for (const Ratio &ratio : kRatios) {
        const auto num = reporter.seconds.find(ratio.numerator);
        const auto den = reporter.seconds.find(ratio.denominator);
        if (num == reporter.seconds.end() || den == reporter.seconds.end() || den->second <= 0)
            continue;
        const double value = num->second / den->second;
        std::printf("ratio %s: %.3g\n", ratio.label, value);
        if (ratio.target > 0)
            std::printf("%s: %s is %.3g, target at most %.3g\n", value <= ratio.target ? "target met" : "TARGET MISSED",
                        ratio.label, value, ratio.target);
    }
    for (const Limit &limit : kLimits) {
        const auto found = reporter.seconds.find(limit.benchmark);
        if (found == reporter.seconds.end())
            continue;
        std::printf("%s: %s takes %.3g ms, target at most %.3g ms\n",
                    found->second <= limit.seconds ? "target met" : "TARGET MISSED", limit.label, found->second * 1e3,
                    limit.seconds * 1e3);
    }
    std::fflush(stdout);
}

#ifdef SKRIVOLANT_BENCH_QT
QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform warns about the size hints of every window shown; between the results that is only noise.
void dropSizeHintWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(u"propagateSizeHints"_s))
        g_defaultHandler(type, context, message);
}
#endif

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
#ifdef SKRIVOLANT_BENCH_QT
    // No display is needed: the widgets lay out and paint into memory just as they would on screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_defaultHandler = qInstallMessageHandler(dropSizeHintWarnings);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ui::registerFontSubstitutes();
#endif
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
#ifdef SKRIVOLANT_BENCH_QT
    // The benchmarks' windows must go while the application still exists; deleted, not closed, since closing a
    // window whose banner was never copied asks first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QList<QPointer<QWidget>> owned(windows.begin(), windows.end());
    for (const QPointer<QWidget> &window : owned)
        if (window && !window->parentWidget())
            delete window.data();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#endif
    printRatios(reporter);
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}
