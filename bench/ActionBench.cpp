// Every action a player takes, on a banner of 200 characters (longer than any real one) and on a full preview of
// 10,000: each should fit in one frame at 60 Hz (16 ms) for the first and in 100 ms for the second. Each action is
// taken back after it, outside the timing, so that every iteration finds the same banner.

#include "composition/BannerCode.h"
#include "composition/ColourRun.h"
#include "composition/Types.h"
#include "ui/Banner.h"
#include "ui/CharacterPalette.h"
#include "ui/CodeField.h"
#include "ui/CodeSync.h"
#include "ui/RichTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The preview's 10,000 characters, less the room that a pick, a key or the code field's keys need.
constexpr int kFull = int(composition::kMaxPreviewChars) - 10;

// A guild banner's code, a colour or style change every few characters, cut to decode into `length` characters.
std::string codeOf(std::size_t length)
{
    const std::string chunk = "~rHeute ~bAbend ~B~gTreffen~B ~kder Gilde ~Uam Hafen~U! ";
    std::string code;
    while (composition::decodedLength(code) + composition::decodedLength(chunk) <= length)
        code += chunk;
    code.append(length - composition::decodedLength(code), 'x');
    return code;
}

// The banner each window was filled with.
std::map<const TForm1 *, std::vector<composition::FormattedChar>> g_banners;

void layOut(TForm1 &form)
{
    form.RichEdit1->document()->documentLayout()->documentSize();
    form.RichEdit2->document()->documentLayout()->documentSize();
    QApplication::processEvents();
}

// One shown window per length, its banner pasted into the code field as a player brings a kept code back, so that
// the code field stands for the whole banner.
TForm1 &formWith(int length)
{
    static std::map<int, QPointer<TForm1>> forms;
    QPointer<TForm1> &form = forms[length];
    if (!form) {
        form = new TForm1;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        const std::string code = codeOf(std::size_t(length));
        QGuiApplication::clipboard()->setText(QString::fromLatin1(code.data(), qsizetype(code.size())));
        form->RichEdit2->setFocus();
        form->RichEdit2->paste();
        form->RichEdit1->setFocus();
        layOut(*form);
        g_banners[form.data()] = form->codeSync()->banner();
    }
    form->RichEdit1->setCaret(form->RichEdit1->length());
    form->RichEdit2->setCaret(form->RichEdit2->length());
    return *form;
}

void press(QWidget *widget, Qt::Key key, const QString &text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

// Times the action with its layout; takes it back untimed.
void measure(benchmark::State &state, const std::function<void(TForm1 &)> &action,
             const std::function<void(TForm1 &)> &back, int extra = 0)
{
    TForm1 &form = formWith(int(state.range(0)));
    const int length = int(state.range(0)) + extra;
    if (form.RichEdit1->length() != length) {
        state.SkipWithError("the preview does not hold the banner");
        return;
    }
    for (auto _ : state) {
        action(form);
        layOut(form);
        state.PauseTiming();
        back(form);
        form.RichEdit1->setCaret(form.RichEdit1->length());
        form.RichEdit2->setCaret(form.RichEdit2->length());
        form.InsertPos = form.RichEdit1->length();
        layOut(form);
        state.ResumeTiming();
    }
    if (form.RichEdit1->length() != length)
        state.SkipWithError("the action was not taken back");
}

void undo(TForm1 &form) { form.codeSync()->undo(); }

// Takes the action back if it changed the banner: a button may find its character as it would make it.
void undoIfChanged(TForm1 &form)
{
    if (form.codeSync()->banner() != g_banners[&form])
        form.codeSync()->undo();
}

void BM_ActionPick(benchmark::State &state)
{
    measure(
        state,
        [](TForm1 &form) {
            // A press on the palette's first character, hit test and all.
            QTextCursor first(form.RichEdit3->document());
            const QPointF at = form.RichEdit3->cursorRect(first).center() + QPoint(3, 0);
            QMouseEvent press(QEvent::MouseButtonPress, at, form.RichEdit3->viewport()->mapToGlobal(at),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(form.RichEdit3->viewport(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, form.RichEdit3->viewport()->mapToGlobal(at),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(form.RichEdit3->viewport(), &release);
        },
        undoIfChanged);
}

void BM_ActionKeyInPreview(benchmark::State &state)
{
    measure(
        state, [](TForm1 &form) { press(form.RichEdit1, Qt::Key_X, QStringLiteral("x")); }, undoIfChanged);
}

void BM_ActionKeyInCodeField(benchmark::State &state)
{
    measure(
        state, [](TForm1 &form) { press(form.RichEdit2, Qt::Key_X, QStringLiteral("x")); }, undoIfChanged);
}

void BM_ActionButton(benchmark::State &state)
{
    // The seven buttons one after another on the last character, which the banner's code put last.
    static int next = 0;
    measure(
        state,
        [](TForm1 &form) {
            QPushButton *buttons[] = {form.BitBtn2, form.BitBtn1, form.BitBtn3, form.BitBtn4,
                                      form.BitBtn5, form.BitBtn6, form.BitBtn7};
            buttons[next++ % 7]->click();
        },
        undoIfChanged);
}

void BM_ActionColourRun(benchmark::State &state)
{
    measure(
        state, [](TForm1 &form) { form.Farbfolge1Click(composition::kRedGreenBlue); }, undoIfChanged);
}

void BM_ActionUndo(benchmark::State &state)
{
    // The step taken back is a colour run over the whole banner: every character changes.
    formWith(int(state.range(0))).Farbfolge1Click(composition::kRedGreenBlue);
    measure(state, undo, [](TForm1 &form) { form.codeSync()->redo(); });
    formWith(int(state.range(0))).codeSync()->undo();
}

void BM_ActionRedo(benchmark::State &state)
{
    TForm1 &form = formWith(int(state.range(0)));
    form.Farbfolge1Click(composition::kRedGreenBlue);
    form.codeSync()->undo();
    measure(
        state, [](TForm1 &f) { f.codeSync()->redo(); }, undo);
}

void BM_ActionUndoCodeFieldRun(benchmark::State &state)
{
    // Five keys typed at the end of the code field, one step, taken back by one Ctrl+Z; redone untimed.
    TForm1 &form = formWith(int(state.range(0)));
    for (const char c : std::string("~rABC"))
        press(form.RichEdit2, Qt::Key_unknown, QString(QChar(c)));
    measure(
        state, undo, [](TForm1 &f) { f.codeSync()->redo(); }, 3);
    form.codeSync()->undo();
}

void BM_ActionGenerateAndCopy(benchmark::State &state)
{
    measure(
        state,
        [](TForm1 &form) {
            form.Button1Click();
            form.Button2Click();
        },
        [](TForm1 &) {});
}

void BM_ActionDecodeCode(benchmark::State &state)
{
    // "Bannercode einfügen" of the banner's own code over the whole preview.
    const std::string code = codeOf(std::size_t(state.range(0)));
    measure(
        state,
        [&code](TForm1 &form) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(code.data(), qsizetype(code.size())));
            form.RichEdit1->selectAll();
            form.BannercodeEinfuegen1Click();
        },
        undoIfChanged);
}

void BM_ActionCloseQuestion(benchmark::State &state)
{
    // A window of its own whose banner was never copied, so that closing asks; Escape answers at once and the
    // window stays.
    static std::map<int, QPointer<TForm1>> forms;
    QPointer<TForm1> &form = forms[int(state.range(0))];
    if (!form) {
        form = new TForm1;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        form->RichEdit1->insertFormatted(composition::decodeBannerCode(codeOf(std::size_t(state.range(0)))));
        layOut(*form);
    }
    for (auto _ : state) {
        QTimer answer;
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->reject();
        });
        answer.start(0);
        if (form->close()) {
            state.SkipWithError("the window closed without asking");
            return;
        }
    }
}

} // namespace

#define SKRIVOLANT_ACTION(name)                                                                                        \
    BENCHMARK(name)                                                                                                    \
        ->Arg(200)                                                                                                     \
        ->Arg(kFull)                                                                                                   \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->MinTime(0.1)                                                                                                 \
        ->Repetitions(5)                                                                                               \
        ->ReportAggregatesOnly(true)

SKRIVOLANT_ACTION(BM_ActionPick);
SKRIVOLANT_ACTION(BM_ActionKeyInPreview);
SKRIVOLANT_ACTION(BM_ActionKeyInCodeField);
SKRIVOLANT_ACTION(BM_ActionButton);
SKRIVOLANT_ACTION(BM_ActionColourRun);
SKRIVOLANT_ACTION(BM_ActionUndo);
SKRIVOLANT_ACTION(BM_ActionRedo);
SKRIVOLANT_ACTION(BM_ActionUndoCodeFieldRun);
SKRIVOLANT_ACTION(BM_ActionGenerateAndCopy);
SKRIVOLANT_ACTION(BM_ActionDecodeCode);
SKRIVOLANT_ACTION(BM_ActionCloseQuestion);
