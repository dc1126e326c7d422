/*
 * Times a paste into the preview, from reading the clipboard's formats until the text is laid out.
 * Each test document is built once and cached in a static QMimeData: a generated chronicle of
 * about a megabyte as HTML or RTF, ten-million-character plain text and heavy HTML, and small HTML
 * shapes with plain text of the same length. pasteIntoPreview builds a fresh TForm1 outside the
 * timing in every iteration, times ui::readPasted and insertFormatted, and then checks the result
 * with timing paused. qtSetHtml and bareField time Qt's own setHtml and plain typing into
 * QTextEdit and QPlainTextEdit, with nothing of the preview in between.
 */
#include "composition/Types.h"
#include "ui/Banner.h"
#include "ui/Clipboard.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The generators stop at the first paragraph that reaches this size, so each document ends a
// little past one MiB.
constexpr std::size_t kDocumentBytes = 1024 * 1024;

// A stretch of text in one format, the unit word processors write runs in. Text is Windows-1252.
struct Run
{
    std::string text;
    int colour = 0; // 0: none of its own, else an entry of kColours
    bool bold = false;
    bool italic = false;
};

// One colour in both output formats; entry 0 is empty in both, so a run with colour 0 adds no
// markup.
struct Colour
{
    const char *html;
    const char *rtf;
};
// The rtf strings go into \colortbl in this order after its leading ';', so Run::colour i is
// written as \cf i in RTF and as entry i's hex value in HTML.
const Colour kColours[] = {{"", ""},
                           {"#800000", "\\red128\\green0\\blue0;"},
                           {"#006400", "\\red0\\green100\\blue0;"},
                           {"#0000ff", "\\red0\\green0\\blue255;"}};

// A guild chronicle: paragraphs of a few dozen words, about a third of the runs coloured, bold or italic.
// The same seed gives the same text, so that runs stay comparable.
class Chronicle
{
public:
    // Between 8 and 19 runs, each of 1 to 5 words with a space after every word. The kind is drawn
    // from 0 to 8: kinds 0 to 2 give colours 1 to 3, kind 3 bold, kind 4 italic, kind 5 both, and
    // kinds 6 to 8 a plain run. That makes three coloured and three styled kinds out of nine.
    std::vector<Run> paragraph()
    {
        // The words hold bytes at or above 0x80 and the characters '&', '<' and '>', so both
        // escapers have work to do.
        static constexpr std::string_view words[] = {"Die",
                                                     "Gilde",
                                                     "traf",
                                                     "sich",
                                                     "am",
                                                     "Hafen",
                                                     "von",
                                                     "Tos",
                                                     "und",
                                                     "zog",
                                                     "nach",
                                                     "Barloque",
                                                     "\xFC"
                                                     "ber",
                                                     "die",
                                                     "Br\xFC"
                                                     "cke",
                                                     "der",
                                                     "Gro\xDF"
                                                     "en",
                                                     "Ebene",
                                                     "wo",
                                                     "H\xE4ndler",
                                                     "Waffen",
                                                     "R\xFCstungen",
                                                     "und",
                                                     "Tr\xE4nke",
                                                     "feilboten.",
                                                     "Am",
                                                     "Abend",
                                                     "sa\xDF"
                                                     "en",
                                                     "alle",
                                                     "beim",
                                                     "Feuer,",
                                                     "erz\xE4hlten",
                                                     "von",
                                                     "Drachen",
                                                     "&",
                                                     "Schatzkarten",
                                                     "<Anf\xFChrer>",
                                                     "und",
                                                     "planten",
                                                     "den",
                                                     "n\xE4"
                                                     "chsten",
                                                     "Zug."};
        std::vector<Run> runs;
        // Draws come from the one generator in a fixed order, so changing the order of these calls
        // changes every document built after it.
        const int count = 8 + int(m_random() % 12);
        for (int i = 0; i < count; ++i) {
            Run run;
            const unsigned kind = m_random() % 9;
            run.colour = kind < 3 ? int(1 + kind) : 0;
            run.bold = kind == 3 || kind == 5;
            run.italic = kind == 4 || kind == 5;
            const int length = 1 + int(m_random() % 5);
            for (int w = 0; w < length; ++w)
                run.text += std::string(words[m_random() % std::size(words)]) + ' ';
            runs.push_back(std::move(run));
        }
        return runs;
    }

private:
    // A fixed seed, and both htmlDocument and rtfDocument make a new Chronicle, so the two formats
    // start from the same run of paragraphs.
    std::minstd_rand m_random{20240611};
};

// Turns Windows-1252 text into HTML body text in UTF-8, escaping the three markup characters.
std::string htmlEscaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (static_cast<unsigned char>(c) >= 0x80) // Latin-1 range, in UTF-8
            out += {char(0xC0 | (static_cast<unsigned char>(c) >> 6)), char(0x80 | (c & 0x3F))};
        else
            out += c;
    }
    return out;
}

// The meta charset states UTF-8 to match htmlEscaped, and QString::fromStdString also reads the
// bytes as UTF-8.
QString htmlDocument()
{
    Chronicle chronicle;
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Gildenchronik</title></head>\n"
                       "<body style=\"font-family:'Times New Roman'; font-size:12pt\">\n";
    while (html.size() < kDocumentBytes) {
        html += "<p>";
        for (const Run &run : chronicle.paragraph()) {
            // close is built by prepending, so the tags close in reverse order. A bold, coloured
            // run gives <font color=…><b>text</b></font>.
            std::string open;
            std::string close;
            if (run.colour != 0) {
                open += std::string("<font color=\"") + kColours[run.colour].html + "\">";
                close = "</font>" + close;
            }
            if (run.bold) {
                open += "<b>";
                close = "</b>" + close;
            }
            if (run.italic) {
                open += "<i>";
                close = "</i>" + close;
            }
            html += open + htmlEscaped(run.text) + close;
        }
        html += "</p>\n";
    }
    html += "</body></html>\n";
    return QString::fromStdString(html);
}

// Escapes Windows-1252 text for RTF: a backslash or brace gets a backslash before it, and each
// byte from 0x80 up becomes a \'xx hex escape.
std::string rtfEscaped(std::string_view text)
{
    std::string out;
    char buffer[8];
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (byte >= 0x80) {
            // Two lowercase hex digits: 0xFC gives \'fc. The four characters and the terminator
            // fit in the eight-byte buffer.
            std::snprintf(buffer, sizeof buffer, "\\'%02x", unsigned(byte));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

// As word processors write it: a colour table, every formatted run a group of its own, one \par a paragraph.
QByteArray rtfDocument()
{
    Chronicle chronicle;
    // \ansicpg1252 states the code page the \' escapes refer to. The colour table's leading ';' is
    // its empty entry 0.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                      "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl;";
    for (const Colour &colour : kColours)
        rtf += colour.rtf;
    rtf += "}\n\\viewkind4\\pard\\plain\\f0\\fs24 ";
    while (rtf.size() < kDocumentBytes) {
        for (const Run &run : chronicle.paragraph()) {
            std::string controls;
            if (run.colour != 0)
                controls += "\\cf" + std::to_string(run.colour);
            if (run.bold)
                controls += "\\b";
            if (run.italic)
                controls += "\\i";
            if (controls.empty())
                rtf += rtfEscaped(run.text);
            else
                rtf += "{" + controls + " " + rtfEscaped(run.text) + "}";
        }
        rtf += "\\par\n";
    }
    rtf += "}\n";
    // The bytes are copied as they are, with no text decoding, so the RTF stays in its single-byte
    // code page.
    return QByteArray(rtf.data(), qsizetype(rtf.size()));
}

const QString &html()
{
    // Built on first use and kept for the process, so the one-megabyte generation is never timed.
    static const QString document = htmlDocument();
    return document;
}

// A full layout is what the player waits for before the pasted text shows; without it only the import is timed.
void layOut(QTextEdit &edit) { benchmark::DoNotOptimize(edit.document()->documentLayout()->documentSize()); }

// With fill, the paste must fill the preview: a paste that gives less has read the wrong thing.
void pasteIntoPreview(benchmark::State &state, const QMimeData &mime, bool laidOut, bool fill = true)
{
    // Only the reading, the insertion and, if asked, the layout fall inside the timing. Building,
    // showing and destroying the window are paused out.
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TForm1>();
        form->show();
        QApplication::processEvents();
        state.ResumeTiming();

        // The limit tells readPasted that the preview holds at most kMaxPreviewChars characters.
        const ui::Pasted pasted = ui::readPasted(mime, composition::kMaxPreviewChars);
        form->RichEdit1->insertFormatted(pasted.chars);
        if (laidOut)
            layOut(*form->RichEdit1);

        state.PauseTiming();
        // Read with timing paused and before the form is destroyed. The test then reports an error
        // and stops the benchmark at the first iteration that does not fill the preview.
        const bool filled = form->RichEdit1->length() == int(composition::kMaxPreviewChars);
        form.reset();
        state.ResumeTiming();
        if (fill && !filled) {
            state.SkipWithError("the paste did not fill the preview");
            return;
        }
    }
}

void qtSetHtml(benchmark::State &state, bool laidOut)
{
    // A temporary TForm1 is used only for the preview field's size, so the bare QTextEdit lays out
    // to the same width.
    const QSize previewSize = TForm1().RichEdit1->size();
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<QTextEdit>();
        edit->resize(previewSize);
        edit->show();
        QApplication::processEvents();
        state.ResumeTiming();

        // Qt imports the whole document, with no character limit. The check below therefore asks
        // only for more than kMaxPreviewChars characters.
        edit->setHtml(html());
        if (laidOut)
            layOut(*edit);

        state.PauseTiming();
        const bool filled = edit->document()->characterCount() > int(composition::kMaxPreviewChars);
        edit.reset();
        state.ResumeTiming();
        if (!filled) {
            state.SkipWithError("Qt's import gave no text");
            return;
        }
    }
}

const QMimeData &htmlMime()
{
    // Made once by the lambda and never deleted, so the same object serves every benchmark that
    // pastes HTML.
    static QMimeData *const mime = [] {
        auto *data = new QMimeData;
        data->setHtml(html());
        return data;
    }();
    return *mime;
}

const QMimeData &rtfMime()
{
    static QMimeData *const mime = [] {
        auto *data = new QMimeData;
        // Only a text/rtf entry is offered, so the reader has nothing but the RTF to take
        // formatting from.
        data->setData(u"text/rtf"_s, rtfDocument());
        return data;
    }();
    return *mime;
}

void BM_PasteHtml(benchmark::State &state) { pasteIntoPreview(state, htmlMime(), false); }
void BM_PasteRtf(benchmark::State &state) { pasteIntoPreview(state, rtfMime(), false); }
void BM_QtSetHtml(benchmark::State &state) { qtSetHtml(state, false); }
void BM_PasteHtmlLaidOut(benchmark::State &state) { pasteIntoPreview(state, htmlMime(), true); }
void BM_PasteRtfLaidOut(benchmark::State &state) { pasteIntoPreview(state, rtfMime(), true); }
void BM_QtSetHtmlLaidOut(benchmark::State &state) { qtSetHtml(state, true); }

// Ten megabytes on the clipboard: the shapes of HTML that cost the toolkit's importer most for what they hold,
// against plain text of the same size.
constexpr qsizetype kHostileBytes = 10 * 1024 * 1024;

// Puts head first, then as many whole units as fit with the tail inside kHostileBytes, then the
// tail. Sizes count UTF-16 units, not bytes. For "<p></p>" with no head or tail this is 1,497,965
// units, which is 10,485,755 characters.
QString filled(QStringView head, QStringView unit, QStringView tail)
{
    QString text;
    text.reserve(kHostileBytes + head.size() + tail.size());
    text += head;
    while (text.size() + unit.size() + tail.size() <= kHostileBytes)
        text += unit;
    text += tail;
    return text;
}

// Returns a heap object that is never freed. Each caller keeps it in a function-local static, so
// it is built once per benchmark.
const QMimeData &hostileMime(QStringView head, QStringView unit, QStringView tail, bool html)
{
    auto *data = new QMimeData;
    if (html)
        data->setHtml(filled(head, unit, tail));
    else
        data->setText(filled(head, unit, tail));
    return *data;
}

void BM_PastePlain10MB(benchmark::State &state)
{
    static const QMimeData &mime = hostileMime({}, u"Die Gilde traf sich am Hafen von Tos.\r\n", {}, false);
    // The only ten-million-character case that keeps the fill check, because plain sentences
    // always hold enough characters to fill the preview.
    pasteIntoPreview(state, mime, true);
}

void BM_PasteHtmlImages10MB(benchmark::State &state)
{
    static const QMimeData &mime = hostileMime(u"<p>", u"<img src=\"bild.png\">", u"</p>", true);
    // The HTML cases pass fill = false, since markup such as images, empty paragraphs or empty
    // cells may give fewer characters than the preview holds.
    pasteIntoPreview(state, mime, true, false);
}

void BM_PasteHtmlEmptyParagraphs10MB(benchmark::State &state)
{
    static const QMimeData &mime = hostileMime({}, u"<p></p>", {}, true);
    pasteIntoPreview(state, mime, true, false);
}

void BM_PasteHtmlDeepNesting10MB(benchmark::State &state)
{
    static const QMimeData &mime = hostileMime({}, u"<div>", {}, true);
    pasteIntoPreview(state, mime, true, false);
}

void BM_PasteHtmlBigTable10MB(benchmark::State &state)
{
    static const QMimeData &mime = hostileMime(u"<table>", u"<tr><td></td><td>x</td></tr>", u"</table>", true);
    pasteIntoPreview(state, mime, true, false);
}

// The shapes of HTML, no bigger than a page, that froze the toolkit's importer for seconds: its work grew with the
// square of their elements or rules.
QString shape(const std::string &name)
{
    // A name with no matching branch returns an empty string, which pastes nothing.
    QString html;
    if (name == "StyleBlocks") {
        // 8,000 separate style blocks, each with one empty rule, before three characters of text.
        html = u"<style>p{}</style>"_s.repeated(8000) + u"abc"_s;
    } else if (name == "ListItems") {
        html = u"<ul>"_s + u"<li>x"_s.repeated(16000) + u"</ul>"_s;
    } else if (name == "WideCells") {
        // 100 rows of 10 cells, each cell spanning 1,000 columns.
        html = u"<table>"_s + (u"<tr>"_s + u"<td colspan=1000>x</td>"_s.repeated(10) + u"</tr>"_s).repeated(100) +
               u"</table>"_s;
    } else if (name == "ClassRules") {
        html = u"<style>"_s;
        // 3,000 class rules, each colour i * 37 taken modulo 0x1000000 and zero-padded to six hex
        // digits. For i = 100 that is 3,700, written 000e74.
        for (int i = 0; i < 3000; ++i)
            html += u".c%1{color:#%2}"_s.arg(i).arg(i * 37 % 0x1000000, 6, 16, QChar(u'0'));
        html += u"</style>"_s;
        // 9,000 spans spread over the 3,000 classes, so each rule is used three times.
        for (int i = 0; i < 9000; ++i)
            html += u"<span class=\"c%1\">x</span>"_s.arg(i % 3000);
    } else if (name == "FontFaces") {
        // Each of the 9,000 spans names a different font face.
        for (int i = 0; i < 9000; ++i)
            html += u"<font face=\"Schrift %1\">x</font>"_s.arg(i);
    } else if (name == "ColourEveryCharacter") {
        // No space, and a change of colour at every character: Qt's word wrap took a second over it.
        html = u"<span style=\"color:#c00000\">x</span>x"_s.repeated(5000);
    } else if (name == "UniversalSelector") {
        // A descendant selector of 100 universal parts, applied to a 1,000-deep nesting of div
        // elements.
        html = u"<style>"_s + u"* "_s.repeated(100) + u"{color:#800000}</style>"_s + u"<div>"_s.repeated(1000) +
               u"x"_s + u"</div>"_s.repeated(1000);
    }
    return html;
}

void BM_PasteHtmlShape(benchmark::State &state, const std::string &name)
{
    // Caches one mime object per shape name. The reference into the map slot stays valid, because
    // std::map never moves its nodes.
    static std::map<std::string, const QMimeData *> mimes;
    const QMimeData *&mime = mimes[name];
    if (!mime) {
        auto *data = new QMimeData;
        data->setHtml(shape(name));
        mime = data;
    }
    pasteIntoPreview(state, *mime, true, false);
}

void BM_PastePlainShape(benchmark::State &state, const std::string &name)
{
    static std::map<std::string, const QMimeData *> mimes;
    const QMimeData *&mime = mimes[name];
    if (!mime) {
        // Sentences of 39 characters, counting the \r\n, repeated and then cut back to the HTML
        // shape's length, so both forms offer the same number of characters.
        const qsizetype size = shape(name).size();
        QString text;
        while (text.size() < size)
            text += u"Die Gilde traf sich am Hafen von Tos.\r\n"_s;
        auto *data = new QMimeData;
        data->setText(text.left(size));
        mime = data;
    }
    pasteIntoPreview(state, *mime, true, false);
}

// The lines the list items make, as plain text of the same size: what the preview's own layout of 5,000 lines costs
// whatever way they come in.
void BM_PastePlainShortLines(benchmark::State &state)
{
    static const QMimeData *const mime = [] {
        auto *data = new QMimeData;
        // ListItems is 4 + 16,000 × 4 + 5 = 64,009 characters, so 21,336 three-character lines are
        // offered.
        data->setText(u"x\r\n"_s.repeated(shape("ListItems").size() / 3));
        return data;
    }();
    pasteIntoPreview(state, *mime, true, false);
}

// The preview's 10,000 characters as 5,000 short lines and as lines of prose, typed into a bare Qt field of the
// preview's size and font, until it shows them: what the toolkit's text document costs a line, whatever the field.
// QPlainTextEdit lays out only the lines it shows, yet its document still makes a block of every line.
const QString &bareFieldText(bool shortLines)
{
    // Two characters a line, so kMaxPreviewChars / 2 lines give one preview's worth of characters.
    static const QString lines = u"x\n"_s.repeated(int(composition::kMaxPreviewChars) / 2);
    // The sentence is 38 characters with its newline. The + 1 covers the lines the division drops,
    // and left() cuts the text back to exactly kMaxPreviewChars.
    static const QString prose =
        u"Die Gilde traf sich am Hafen von Tos.\n"_s.repeated(int(composition::kMaxPreviewChars) / 38 + 1)
            .left(int(composition::kMaxPreviewChars));
    return shortLines ? lines : prose;
}

// Works for any field class that offers textCursor, moveCursor, document and viewport the way
// QTextEdit and QPlainTextEdit do.
template <class Field>
void bareField(benchmark::State &state, bool shortLines)
{
    const QSize previewSize = TForm1().RichEdit1->size();
    const QString &text = bareFieldText(shortLines);
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<Field>();
        field->resize(previewSize);
        field->setFont(ui::timesNewRoman(15));
        field->show();
        QApplication::processEvents();
        state.ResumeTiming();

        // A single insertion through the cursor, with no limit on its length and none of the
        // preview's formatting.
        field->textCursor().insertText(text);
        // Moving to the end makes the field scroll there, so the layout and repaint cover the last
        // lines as a user would see them.
        field->moveCursor(QTextCursor::End);
        benchmark::DoNotOptimize(field->document()->documentLayout()->documentSize());
        field->viewport()->repaint();

        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
}

void BM_BareTextEdit(benchmark::State &state, bool shortLines) { bareField<QTextEdit>(state, shortLines); }
void BM_BarePlainTextEdit(benchmark::State &state, bool shortLines) { bareField<QPlainTextEdit>(state, shortLines); }

} // namespace

// Fixed iteration counts: each iteration also builds a window outside the timing, which Google Benchmark's own
// choice would multiply into minutes.
BENCHMARK(BM_PasteHtml)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PasteRtf)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);
// Two iterations each, where the preview pastes run ten.
BENCHMARK(BM_QtSetHtml)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PasteHtmlLaidOut)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PasteRtfLaidOut)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_QtSetHtmlLaidOut)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// The ten-million-character pastes, and the shapes below, run four iterations in three
// repetitions.
BENCHMARK(BM_PastePlain10MB)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PasteHtmlImages10MB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PasteHtmlEmptyParagraphs10MB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PasteHtmlDeepNesting10MB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PasteHtmlBigTable10MB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
// Registers the HTML shape and its plain-text twin under the same name, so the two results show
// next to each other. The last registration has no semicolon of its own; each use supplies it.
#define SKRIVOLANT_SHAPE(name)                                                                                        \
    BENCHMARK_CAPTURE(BM_PasteHtmlShape, name, std::string(#name))                                                     \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Iterations(4)                                                                                                \
        ->Repetitions(3)                                                                                               \
        ->ReportAggregatesOnly(true);                                                                                  \
    BENCHMARK_CAPTURE(BM_PastePlainShape, name, std::string(#name))                                                    \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Iterations(4)                                                                                                \
        ->Repetitions(3)                                                                                               \
        ->ReportAggregatesOnly(true)
SKRIVOLANT_SHAPE(StyleBlocks);
SKRIVOLANT_SHAPE(ListItems);
SKRIVOLANT_SHAPE(WideCells);
SKRIVOLANT_SHAPE(ClassRules);
SKRIVOLANT_SHAPE(FontFaces);
SKRIVOLANT_SHAPE(UniversalSelector);
SKRIVOLANT_SHAPE(ColourEveryCharacter);
BENCHMARK(BM_PastePlainShortLines)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3)->ReportAggregatesOnly(true);
// The bare fields, each with both texts.
#define SKRIVOLANT_BARE_FIELD(function, name, shortLines)                                                              \
    BENCHMARK_CAPTURE(function, name, shortLines)                                                                      \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->Iterations(4)                                                                                                \
        ->Repetitions(3)                                                                                               \
        ->ReportAggregatesOnly(true)
SKRIVOLANT_BARE_FIELD(BM_BareTextEdit, ShortLines, true);
SKRIVOLANT_BARE_FIELD(BM_BareTextEdit, Prose, false);
SKRIVOLANT_BARE_FIELD(BM_BarePlainTextEdit, ShortLines, true);
SKRIVOLANT_BARE_FIELD(BM_BarePlainTextEdit, Prose, false);
