// A long random session of player actions on the real main window, checked after every action against a model of
// the banner: a plain list of characters with colour and styles, the caret and selection, InsertPos, the clipboard,
// the code field with the part of the preview it stands for, the one undo history of both fields, and the question
// before closing. The model knows the rules a player relies on and nothing of Qt's text edit.
//
// SKRIVOLANT_SESSION_ACTIONS sets how many actions run (10,000 unless told); RC_PARAMS="seed=..." repeats a run.

#include "composition/BannerCode.h"
#include "composition/Cp1252.h"
#include "tests/ui/TestSupport.h"
#include "ui/Banner.h"
#include "ui/CharacterPalette.h"
#include "ui/CodeField.h"
#include "ui/CodeSync.h"
#include "ui/Fonts.h"
#include "ui/RichTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>
#include <sstream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using composition::FormattedChar;
using composition::TColor;
using composition::TFontStyles;

// Fails the case with a message that is built only then.
#define SESSION_ASSERT(condition, message)                                                                            \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            g_failed = true;                                                                                           \
            RC_FAIL(message);                                                                                          \
        }                                                                                                              \
    } while (false)

namespace {

// Once a case has failed, every case runs, so that RapidCheck can shrink it.
bool g_failed = false;

// ---------------------------------------------------------------------------------------------------------------
// The model.

constexpr TColor kBlack = 0x000000, kRed = 0x000080, kGreen = 0x006400, kBlue = 0xFF0000;
constexpr unsigned char kBreak = '\n';
constexpr std::size_t kBannerChars = 60;
constexpr std::size_t kPreviewRoom = 10000;
constexpr unsigned kB = 1, kI = 2, kU = 4;

using Chars = std::vector<FormattedChar>;

FormattedChar black(unsigned char ch) { return {ch, kBlack, TFontStyles()}; }

// The palette's characters line by line, in falling order of their codes, as the window shows them.
std::vector<std::vector<unsigned char>> paletteLines()
{
    auto down = [](std::vector<unsigned char> &line, int from, int to) {
        for (int c = from; c >= to; --c)
            line.push_back(static_cast<unsigned char>(c));
    };
    std::vector<std::vector<unsigned char>> lines(6);
    down(lines[0], 255, 217);
    down(lines[1], 216, 185);
    down(lines[2], 184, 161);
    down(lines[2], 159, 159);
    down(lines[2], 156, 145);
    down(lines[2], 140, 138);
    down(lines[3], 137, 130);
    down(lines[3], 128, 96);
    down(lines[4], 95, 65);
    down(lines[5], 64, 32);
    return lines;
}

std::vector<unsigned char> paletteCharacters()
{
    std::vector<unsigned char> all;
    for (const auto &line : paletteLines())
        all.insert(all.end(), line.begin(), line.end());
    return all;
}

// What a key can type: the printable Windows-1252 characters. DEL and the soft hyphen have no key of their own
// (the palette has them).
std::vector<unsigned char> typeableCharacters()
{
    std::vector<unsigned char> all;
    for (int c = 32; c < 256; ++c)
        if (c != 0x7F && c != 0xAD && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
            all.push_back(static_cast<unsigned char>(c));
    return all;
}

bool isCodeLetter(unsigned char c);

// What a key types into the code field: codes and letters, more often than the rest.
std::vector<unsigned char> codeCharacters()
{
    std::vector<unsigned char> all;
    for (const char c : std::string("~~~~krgbBUI xyz"))
        all.push_back(static_cast<unsigned char>(c));
    for (const unsigned char c : typeableCharacters())
        if (c % 16 == 0)
            all.push_back(c);
    return all;
}

bool isCodeLetter(unsigned char c)
{
    return c == 'k' || c == 'r' || c == 'g' || c == 'b' || c == 'B' || c == 'U' || c == 'I';
}

// The banner code of characters: a colour code where the colour changes, style codes (B, U, I in that order) for
// every style that switches, CR LF for a line break; the first 60 characters; "~k" for an empty banner.
std::string modelCode(const Chars &chars)
{
    if (chars.empty())
        return "~k";
    std::string code;
    std::optional<TColor> colour;
    unsigned styles = 0;
    for (std::size_t i = 0; i < std::min(chars.size(), kBannerChars); ++i) {
        const FormattedChar &c = chars[i];
        const struct
        {
            TColor value;
            char letter;
        } colours[] = {{kBlack, 'k'}, {kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}};
        for (const auto &known : colours)
            if (c.color == known.value && colour != c.color) {
                code += '~';
                code += known.letter;
                colour = c.color;
            }
        const unsigned wanted = c.styles.bits & (kB | kI | kU);
        const unsigned switched = wanted ^ styles;
        for (const auto &[bit, letter] : {std::pair{kB, 'B'}, {kU, 'U'}, {kI, 'I'}})
            if (switched & bit) {
                code += '~';
                code += letter;
            }
        styles = wanted;
        if (c.ch == kBreak)
            code += "\r\n";
        else
            code += char(c.ch);
    }
    return code;
}

// The code read back as the game reads it: codes set the colour or switch a style, CR LF, CR or LF is a line
// break, anything else stands for itself; black and regular until a code says otherwise.
Chars modelDecode(const std::string &code)
{
    Chars chars;
    TColor colour = kBlack;
    unsigned styles = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (c == '~' && i + 1 < code.size() && isCodeLetter(static_cast<unsigned char>(code[i + 1]))) {
            switch (code[++i]) {
            case 'k': colour = kBlack; break;
            case 'r': colour = kRed; break;
            case 'g': colour = kGreen; break;
            case 'b': colour = kBlue; break;
            case 'B': styles ^= kB; break;
            case 'U': styles ^= kU; break;
            case 'I': styles ^= kI; break;
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < code.size() && code[i + 1] == '\n')
                ++i;
            chars.push_back({kBreak, colour, TFontStyles(styles)});
            continue;
        }
        chars.push_back({c, colour, TFontStyles(styles)});
    }
    return chars;
}

// The one pair the game cannot tell from a code: a text tilde right before a code letter.
bool holdsTildeBeforeCodeLetter(const Chars &chars, std::size_t count)
{
    for (std::size_t i = 0; i + 1 < std::min(chars.size(), count); ++i)
        if (chars[i].ch == '~' && isCodeLetter(chars[i + 1].ch))
            return true;
    return false;
}

// A line break shows nothing and reads as the text before it; with no text before it, as the text after it; in a
// text of breaks alone, as black regular.
Chars withBreakFormats(Chars chars)
{
    std::optional<FormattedChar> before;
    for (FormattedChar &c : chars) {
        if (c.ch != kBreak) {
            before = c;
            continue;
        }
        if (before) {
            c.color = before->color;
            c.styles = before->styles;
        }
    }
    std::optional<FormattedChar> after;
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        if (it->ch != kBreak) {
            after = *it;
            continue;
        }
        if (!before) {
            it->color = after ? after->color : kBlack;
            it->styles = after ? after->styles : TFontStyles();
        }
    }
    // Breaks before the first character take the first character's format, the rest the text before them.
    const auto first = std::find_if(chars.begin(), chars.end(), [](const FormattedChar &c) { return c.ch != kBreak; });
    for (auto it = chars.begin(); it != first; ++it) {
        it->color = first != chars.end() ? first->color : kBlack;
        it->styles = first != chars.end() ? first->styles : TFontStyles();
    }
    return chars;
}

// The plain text of characters: each byte, CR LF for a line break.
std::string plainTextOf(const Chars &chars)
{
    std::string text;
    for (const FormattedChar &c : chars)
        text += c.ch == kBreak ? std::string("\r\n") : std::string(1, char(c.ch));
    return text;
}

TFontStyles bold(TFontStyles s)
{
    switch (s.bits) {
    case kI: return TFontStyles(kB | kI);
    case kU: return TFontStyles(kB | kU);
    case kI | kU: return TFontStyles(kB | kI | kU);
    default: return TFontStyles(kB);
    }
}

TFontStyles italic(TFontStyles s)
{
    switch (s.bits) {
    case kB: return TFontStyles(kB | kI);
    case kU: return TFontStyles(kI | kU);
    case kB | kU: return TFontStyles(kB | kI | kU);
    default: return TFontStyles(kI);
    }
}

TFontStyles underline(TFontStyles s)
{
    switch (s.bits) {
    case kB: return TFontStyles(kB | kU);
    case kI: return TFontStyles(kI | kU);
    case kB | kI: return TFontStyles(kB | kI | kU);
    default: return TFontStyles(kU);
    }
}

enum class Form
{
    Rtf,
    Html,
    Plain
};

// A line break reads as the text around it; compared as the banner's history holds it, in one format.
Chars held(Chars chars)
{
    for (FormattedChar &c : chars)
        if (c.ch == kBreak)
            c = black(kBreak);
    return chars;
}

constexpr std::size_t kCodeRoom = 20000;

// The code field counts a line break, CR LF in the code, as one position.
std::size_t byteAt(const std::string &code, int position)
{
    std::size_t i = 0;
    for (int p = 0; p < position && i < code.size(); ++p)
        i += code.compare(i, 2, "\r\n") == 0 ? 2 : 1;
    return i;
}

int fieldLength(const std::string &code)
{
    int length = 0;
    for (std::size_t i = 0; i < code.size(); i += code.compare(i, 2, "\r\n") == 0 ? 2 : 1)
        ++length;
    return length;
}
constexpr int kNoRun = -1;

struct Model
{
    // Line breaks are kept with whatever format; they read as withBreakFormats() says.
    Chars chars;
    int anchor = 0;
    int position = 0;
    int insertPos = 0;
    std::optional<Chars> clipboard;

    // The code field: its text, whether the player typed it, and the preview's characters it is up to date with;
    // how many of the preview's first characters it stands for; where its caret is.
    struct Code
    {
        std::string text;
        bool typed = false;
        Chars source;
    };
    Code code;
    std::size_t extent = 0;
    int codeCaret = 0;
    // The banner when a code of it that was not out of date was last copied.
    std::optional<Chars> copied;

    enum class Run
    {
        None,
        Preview,
        Code
    };
    // One change each, whichever field made it. Where undo and redo leave the carets is the fields' matter: no rule
    // says, so the player looks and moves both to the end (Ctrl+End) after each.
    struct Step
    {
        Chars before, after;
        Code codeBefore, codeAfter;
        std::size_t extentBefore = 0, extentAfter = 0;
        Run run = Run::None;
        int runEnd = 0; // where the run's last key went, in its own field
    };
    std::vector<Step> undone;
    std::vector<Step> done;
    // Whether a key typed where the newest step's run stopped goes on with it: until anything else happens.
    bool runOpen = false;

    int length() const { return int(chars.size()); }
    int selectionStart() const { return std::min(anchor, position); }
    int selectionLength() const { return std::abs(anchor - position); }
    void setCaret(int p) { anchor = position = std::clamp(p, 0, length()); }

    Chars shown() const { return withBreakFormats(chars); }

    // The format a character typed at the caret takes: that of the character before it, at the start that of the
    // first character, in an empty preview black regular.
    FormattedChar typingFormat() const
    {
        const Chars read = shown();
        if (read.empty())
            return black(0);
        return read[std::size_t(std::max(0, position - 1))];
    }

    std::size_t room() const { return kPreviewRoom - std::size_t(length() - selectionLength()); }

    bool outOfDate() const
    {
        if (code.text.empty())
            return false;
        const Chars now = held(shown());
        const std::size_t window = std::min(now.size(), std::max(kBannerChars, code.source.size()));
        return !std::equal(now.begin(), now.begin() + std::ptrdiff_t(window), code.source.begin(), code.source.end());
    }
    bool asksBeforeClosing() const { return !chars.empty() && copied != held(shown()); }

    // A change of the preview's own, the characters [start, start + removed) of before replaced by
    // [start, start + inserted) of the preview now; what the two share at either end, the end first, is no change. The
    // coded part's end moves with a change before it; a change across it keeps as much of the new text in the part as
    // the part held of the old.
    Step previewStep(Chars before, std::size_t start, std::size_t removed, std::size_t inserted, Run run = Run::None,
                     int runEnd = 0)
    {
        const Chars wasRead = held(withBreakFormats(before)), nowRead = held(shown());
        const Chars from(wasRead.begin() + std::ptrdiff_t(start), wasRead.begin() + std::ptrdiff_t(start + removed));
        const Chars to(nowRead.begin() + std::ptrdiff_t(start), nowRead.begin() + std::ptrdiff_t(start + inserted));
        std::size_t tail = 0;
        while (tail < from.size() && tail < to.size() && from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
            ++tail;
        std::size_t head = 0;
        while (head < from.size() - tail && head < to.size() - tail && from[head] == to[head])
            ++head;
        const std::size_t at = start + head, gone = from.size() - head - tail, come = to.size() - head - tail;
        const std::size_t extentBefore = extent;
        if ((gone > 0 || come > 0) && at < extent)
            extent = at + gone <= extent ? extent - gone + come : at + std::min(extent - at, come);
        return {std::move(before), chars, code, code, extentBefore, extent, run, runEnd};
    }

    // Replaces the selection with what fits of the characters; the caret ends after them. One change.
    std::size_t replaceSelection(const Chars &in, bool typing = false)
    {
        const std::size_t taken = std::min(in.size(), room());
        const int start = selectionStart();
        const int removed = selectionLength();
        Chars before = chars;
        chars.erase(chars.begin() + start, chars.begin() + start + removed);
        chars.insert(chars.begin() + start, in.begin(), in.begin() + std::ptrdiff_t(taken));
        setCaret(start + int(taken));
        // A key typed over a selection starts a run too; only a key that inserts goes on with one.
        const bool typed = typing && taken == 1;
        if (removed > 0 || taken > 0)
            record(previewStep(std::move(before), std::size_t(start), std::size_t(removed), taken,
                               typed ? Run::Preview : Run::None, start + 1),
                   typed && removed == 0 ? start : kNoRun);
        return taken;
    }

    void removeRange(int start, int count)
    {
        if (count <= 0)
            return;
        Chars before = chars;
        chars.erase(chars.begin() + start, chars.begin() + start + count);
        setCaret(start);
        record(previewStep(std::move(before), std::size_t(start), std::size_t(count), 0), kNoRun);
    }

    // The player's edit of the code field: the preview's coded part becomes what the new code decodes into, and
    // what lies past it stays.
    void editCode(const std::string &text, bool typedKey, std::size_t at, std::size_t removed, std::size_t inserted)
    {
        if (text == code.text)
            return;
        Step step{chars, {}, code, {}, extent, 0, typedKey ? Run::Code : Run::None, int(at + inserted)};
        const Chars decoded = held(modelDecode(text));
        Chars next = decoded;
        next.insert(next.end(), chars.begin() + std::ptrdiff_t(extent), chars.end());
        chars = std::move(next);
        extent = decoded.size();
        code = {text, true, decoded};
        const Chars now = held(shown());
        code.source.insert(code.source.end(), now.begin() + std::ptrdiff_t(extent),
                           now.begin() + std::ptrdiff_t(std::min(now.size(), std::max(kBannerChars, extent))));
        setCaret(int(extent));
        insertPos = int(extent);
        codeCaret = fieldLength(text.substr(0, at + inserted));
        step.after = chars;
        step.codeAfter = code;
        step.extentAfter = extent;
        record(std::move(step), typedKey && removed == 0 ? int(at) : kNoRun);
    }

    // How much of text fits into the code field at its caret: the field's own room, and no more than the preview
    // leaves for the decoded code besides what follows the coded part.
    std::string fittingCode(const std::string &text) const
    {
        const std::size_t caret = byteAt(code.text, codeCaret);
        const std::string before = code.text.substr(0, caret), after = code.text.substr(caret);
        const std::size_t decodedRoom = kPreviewRoom - (chars.size() - extent);
        std::size_t n = std::min(text.size(), kCodeRoom - code.text.size());
        while (n > 0 && modelDecode(before + text.substr(0, n) + after).size() > decodedRoom)
            --n;
        return text.substr(0, n);
    }

    void insertIntoCode(const std::string &text, bool typedKey)
    {
        const std::string fitted = fittingCode(text);
        if (fitted.empty())
            return;
        std::string next = code.text;
        const std::size_t caret = byteAt(code.text, codeCaret);
        next.insert(caret, fitted);
        editCode(next, typedKey, caret, 0, fitted.size());
    }

    void record(Step step, int runStart)
    {
        // A change that leaves the banner and its code as they were is no step.
        if (held(withBreakFormats(step.before)) == held(withBreakFormats(step.after)) &&
            step.codeBefore.text == step.codeAfter.text) {
            // A key typed over the very character it makes: the keys after it are a run of their own.
            if (step.run != Run::None)
                runOpen = false;
            return;
        }
        if (runOpen && step.run != Run::None && !done.empty() && done.back().run == step.run &&
            done.back().runEnd == runStart) {
            done.back().after = step.after;
            done.back().codeAfter = step.codeAfter;
            done.back().extentAfter = step.extentAfter;
            done.back().runEnd = step.runEnd;
            return;
        }
        undone.clear();
        runOpen = step.run != Run::None;
        done.push_back(std::move(step));
    }

    void restore(const Chars &to, const Code &codeTo, std::size_t extentTo)
    {
        chars = to;
        code = codeTo;
        extent = extentTo;
        runOpen = false;
        setCaret(length());
        codeCaret = fieldLength(code.text);
    }

    void undo()
    {
        setCaret(length());
        codeCaret = fieldLength(code.text);
        if (done.empty())
            return;
        Step step = std::move(done.back());
        done.pop_back();
        restore(step.before, step.codeBefore, step.extentBefore);
        undone.push_back(std::move(step));
    }

    void redo()
    {
        setCaret(length());
        codeCaret = fieldLength(code.text);
        if (undone.empty())
            return;
        Step step = std::move(undone.back());
        undone.pop_back();
        restore(step.after, step.codeAfter, step.extentAfter);
        done.push_back(std::move(step));
    }

    // "Generiere Bannercode": no step, but the state after the newest step holds the code from now on.
    void generate()
    {
        const Chars read = shown();
        code = {modelCode(read), false,
                held(Chars(read.begin(), read.begin() + std::ptrdiff_t(std::min(read.size(), kBannerChars))))};
        extent = std::min(chars.size(), kBannerChars);
        codeCaret = 0;
        runOpen = false;
        if (!done.empty()) {
            done.back().codeAfter = code;
            done.back().extentAfter = extent;
        }
    }

    // The characters a colour or style button acts on: the selection, else the character just picked.
    std::optional<std::pair<int, int>> buttonTarget() const
    {
        if (selectionLength() > 0)
            return std::pair{selectionStart(), selectionLength()};
        if (insertPos <= 0 || insertPos > length())
            return std::nullopt;
        return std::pair{insertPos - 1, 1};
    }

    // What a paste of the clipboard in one form brings: RTF and HTML keep colours and styles, plain text is black.
    Chars pasted(Form form) const
    {
        if (!clipboard)
            return {};
        Chars in = withBreakFormats(*clipboard);
        if (form == Form::Plain)
            for (FormattedChar &c : in)
                c = black(c.ch);
        return in;
    }
};

// ---------------------------------------------------------------------------------------------------------------
// The window the session runs on.

struct Window
{
    std::unique_ptr<TForm1> form;
    std::vector<unsigned char> paletteText;
    // Everything the latest copy put on the clipboard, from which a paste offers one form.
    std::unique_ptr<QMimeData> copied;
};

std::size_t g_actions = 0;
std::size_t g_sequences = 0;

std::string describeChars(const Chars &chars) { return testsupport::describe(chars).toStdString(); }

void compareWithModel(const Model &model, Window &window, const std::string &after)
{
    TForm1 *form = window.form.get();
    ui::RichTextField *preview = form->RichEdit1;
    const Chars expected = model.shown();
    const Chars actual = testsupport::allChars(preview);
    SESSION_ASSERT(actual == expected, "after " + after + ":\n preview " + describeChars(actual) + "\n model   " +
                                          describeChars(expected));
    SESSION_ASSERT(form->InsertPos == model.insertPos, "after " + after + ": InsertPos " +
                                                          std::to_string(form->InsertPos) + ", model " +
                                                          std::to_string(model.insertPos));
    const QTextCursor cursor = preview->textCursor();
    SESSION_ASSERT(cursor.anchor() == model.anchor && cursor.position() == model.position,
                  "after " + after + ": selection " + std::to_string(cursor.anchor()) + ".." +
                      std::to_string(cursor.position()) + ", model " + std::to_string(model.anchor) + ".." +
                      std::to_string(model.position));
    const std::string code = composition::generateBannerCode(preview->formattedChars(0, int(kBannerChars))).code;
    SESSION_ASSERT(code == modelCode(expected), "after " + after + ": code " + code + ", model " + modelCode(expected));
    if (!holdsTildeBeforeCodeLetter(expected, kBannerChars)) {
        const Chars decoded = composition::decodeBannerCode(code);
        const Chars first(expected.begin(), expected.begin() + std::ptrdiff_t(std::min(expected.size(), kBannerChars)));
        SESSION_ASSERT(decoded == first, "after " + after + ": the code reads back as " + describeChars(decoded));
    }
    SESSION_ASSERT(testsupport::text1252(form->RichEdit2) == model.code.text,
                   "after " + after + ": code field " + testsupport::text1252(form->RichEdit2) + ", model " +
                       model.code.text);
    SESSION_ASSERT(form->RichEdit2->textCursor().position() == model.codeCaret,
                   "after " + after + ": code field caret " + std::to_string(form->RichEdit2->textCursor().position()) +
                       ", model " + std::to_string(model.codeCaret));
    const bool grey = !form->RichEdit2->extraSelections().isEmpty();
    SESSION_ASSERT(grey == model.outOfDate(), "after " + after + ": the code is " + (grey ? "" : "not ") +
                                                  "out of date, model " + (model.outOfDate() ? "" : "not ") +
                                                  "out of date");
    SESSION_ASSERT(form->codeSync()->banner() == held(actual),
                   "after " + after + ": the history holds " + describeChars(form->codeSync()->banner()));
}

// What a copy put on the clipboard, kept whole for the pastes after it.
void keepCopied(const Model &model, Window &window, const std::string &after)
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!model.clipboard) {
        SESSION_ASSERT(!mime || mime->formats().isEmpty(), "after " + after + ": the clipboard holds something");
        return;
    }
    RC_ASSERT(mime != nullptr);
    const QString expected = testsupport::fromBytes(plainTextOf(*model.clipboard));
    SESSION_ASSERT(mime->text() == expected, "after " + after + ": clipboard " + mime->text().toStdString());
    window.copied = std::make_unique<QMimeData>();
    for (const QString &format : mime->formats())
        window.copied->setData(format, mime->data(format));
}

void focusPreview(Window &window)
{
    if (QApplication::focusWidget() != window.form->RichEdit1)
        window.form->RichEdit1->setFocus(Qt::OtherFocusReason);
}

// Where a press puts the caret before the character at position. Before a space that ends a wrapped line the middle
// of the caret's place lies on the space's own boundary, and Qt puts the caret after the space; a pixel to the left
// is before it.
QPoint pointAt(const QTextEdit *field, int position)
{
    QPoint point = testsupport::caretPoint(field, position);
    for (int step = 0; step < 3 && field->cursorForPosition(point).position() > position; ++step)
        point.rx() -= 1;
    return point;
}

void focusCode(Window &window)
{
    if (QApplication::focusWidget() != window.form->RichEdit2)
        window.form->RichEdit2->setFocus(Qt::OtherFocusReason);
}

// A fresh main window, shown and active, with the focus in the preview, as the player finds it after start-up.
void openWindow(Window &window)
{
    window.form = std::make_unique<TForm1>();
    window.form->show();
    RC_ASSERT(QTest::qWaitForWindowExposed(window.form.get()));
    window.form->activateWindow();
    RC_ASSERT(QTest::qWaitForWindowActive(window.form.get()));
    window.form->RichEdit1->setFocus();
    window.paletteText.clear();
    for (const FormattedChar &c : testsupport::allChars(window.form->RichEdit3))
        window.paletteText.push_back(c.ch);
}

// Closes the window as its title bar's button does and answers the question, if it comes, from inside its own
// event loop: Escape, "Abbrechen", "Ohne Kopieren beenden" or Enter ("Kopieren und beenden"). A window that closed
// is opened anew.
void closeAnswering(Window &window, bool expectQuestion, int answer)
{
    bool asked = false;
    QTimer answerer;
    answerer.setSingleShot(true);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = true;
        if (answer == 0 || answer == 3) {
            QTest::keyClick(box, answer == 0 ? Qt::Key_Escape : Qt::Key_Return);
            return;
        }
        for (QAbstractButton *button : box->buttons())
            if (button->text() == (answer == 1 ? u"Abbrechen"_s : u"Ohne Kopieren beenden"_s))
                button->click();
    });
    answerer.start(0);
    const bool closed = window.form->close();
    SESSION_ASSERT(asked == expectQuestion, std::string("closing ") + (asked ? "asked" : "did not ask"));
    SESSION_ASSERT(closed == (!expectQuestion || answer >= 2),
                   std::string("the window ") + (closed ? "closed" : "stayed"));
    if (closed) {
        openWindow(window);
        return;
    }
    // A window manager gives the main window the focus back once the question is gone; the offscreen platform has
    // none.
    if (asked) {
        window.form->activateWindow();
        RC_ASSERT(QTest::qWaitForWindowActive(window.form.get()));
    }
}

void key(QWidget *widget, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, k, modifiers);
}

QWidget *focused(Window &window)
{
    QWidget *w = QApplication::focusWidget();
    return w ? w : window.form.get();
}

QMimeData *mimeOf(Form form, const QMimeData &copied, bool whole = false)
{
    auto *mime = new QMimeData;
    if (whole) {
        for (const QString &format : copied.formats())
            mime->setData(format, copied.data(format));
        return mime;
    }
    switch (form) {
    case Form::Rtf:
        if (copied.hasFormat(u"text/rtf"_s))
            mime->setData(u"text/rtf"_s, copied.data(u"text/rtf"_s));
        break;
    case Form::Html:
        if (copied.hasHtml())
            mime->setHtml(copied.html());
        break;
    case Form::Plain:
        if (copied.hasText())
            mime->setText(copied.text());
        break;
    }
    return mime;
}

// The latest copy, offered in one form only.
void offerOneForm(const Window &window, Form form)
{
    QGuiApplication::clipboard()->setMimeData(window.copied ? mimeOf(form, *window.copied) : new QMimeData);
}

// The latest copy, whole.
void offerWhole(const Window &window)
{
    if (window.copied)
        QGuiApplication::clipboard()->setMimeData(mimeOf(Form::Rtf, *window.copied, true));
}

const char *formName(Form form)
{
    switch (form) {
    case Form::Rtf: return "RTF";
    case Form::Html: return "HTML";
    case Form::Plain: return "plain text";
    }
    return "";
}

std::string byteName(unsigned char c)
{
    std::ostringstream out;
    out << '\'' << composition::testsupport::utf8FromCp1252(std::string(1, char(c))) << "' (" << int(c) << ')';
    return out.str();
}

// ---------------------------------------------------------------------------------------------------------------
// The player's actions.

enum class Kind
{
    PickPress,
    PickKeys,
    Press,
    ShiftPress,
    SelectAll,
    ShiftArrow,
    Arrow,
    StartOrEnd,
    Type,
    Enter,
    Backspace,
    Delete,
    Button,
    CopyPreview,
    Paste,
    DecodeCode,
    Drop,
    Undo,
    Redo,
    Generate,
    CopyCode,
    CodeType,
    CodeBackspace,
    CodeDelete,
    CodeHomeOrEnd,
    CodePaste,
    CodeDrop,
    Close,
};

struct Action final : rc::state::Command<Model, Window>
{
    Kind kind;
    unsigned char ch = 0;
    int at = 0;
    int count = 0;
    int variant = 0; // which button; which key; which way
    bool byKeys = false;
    Form as = Form::Rtf;
    std::string text;

    explicit Action(const Model &m)
    {
        kind = *rc::gen::weightedElement<Kind>({
            {12, Kind::PickPress},    {3, Kind::PickKeys},    {7, Kind::Press},         {3, Kind::ShiftPress},
            {2, Kind::SelectAll},     {4, Kind::ShiftArrow},  {2, Kind::Arrow},         {2, Kind::StartOrEnd},
            {15, Kind::Type},         {3, Kind::Enter},       {5, Kind::Backspace},     {4, Kind::Delete},
            {12, Kind::Button},       {4, Kind::CopyPreview}, {8, Kind::Paste},         {3, Kind::DecodeCode},
            {3, Kind::Drop},          {6, Kind::Undo},        {4, Kind::Redo},          {4, Kind::Generate},
            {3, Kind::CopyCode},      {10, Kind::CodeType},   {3, Kind::CodeBackspace}, {2, Kind::CodeDelete},
            {3, Kind::CodeHomeOrEnd}, {3, Kind::CodePaste},   {2, Kind::CodeDrop},      {1, Kind::Close},
        });
        switch (kind) {
        case Kind::PickPress:
        case Kind::PickKeys:
            ch = *rc::gen::elementOf(paletteCharacters());
            byKeys = *rc::gen::arbitrary<bool>(); // Enter, else Space
            break;
        case Kind::Press:
        case Kind::ShiftPress:
            at = *rc::gen::inRange(0, m.length() + 1);
            break;
        case Kind::ShiftArrow:
            variant = *rc::gen::inRange(0, 2); // left, right
            count = *rc::gen::inRange(1, 6);
            break;
        case Kind::Arrow:
        case Kind::StartOrEnd:
            variant = *rc::gen::inRange(0, 2);
            break;
        case Kind::Type:
            ch = *rc::gen::elementOf(typeableCharacters());
            break;
        case Kind::Enter:
            byKeys = *rc::gen::arbitrary<bool>(); // with Shift
            break;
        case Kind::Button:
            variant = *rc::gen::inRange(0, 7);
            byKeys = *rc::gen::arbitrary<bool>();
            break;
        case Kind::Paste:
            as = *rc::gen::element(Form::Rtf, Form::Html, Form::Plain);
            break;
        case Kind::Drop:
            as = *rc::gen::element(Form::Rtf, Form::Html, Form::Plain);
            at = *rc::gen::inRange(0, m.length() + 1);
            break;
        case Kind::Undo:
        case Kind::Redo:
            byKeys = *rc::gen::arbitrary<bool>();
            variant = *rc::gen::inRange(0, 3); // from the focused control, the preview, the code field
            break;
        case Kind::Generate:
        case Kind::CopyCode:
        case Kind::DecodeCode:
            byKeys = *rc::gen::arbitrary<bool>();
            variant = *rc::gen::inRange(0, 2);
            break;
        case Kind::CodeType:
            ch = *rc::gen::elementOf(codeCharacters());
            break;
        case Kind::CodeHomeOrEnd:
            variant = *rc::gen::inRange(0, 2);
            break;
        case Kind::CodePaste:
        case Kind::CodeDrop:
            text = *rc::gen::container<std::string>(*rc::gen::inRange(1, 9), rc::gen::elementOf(codeCharacters()));
            at = *rc::gen::inRange(0, fieldLength(m.code.text) + 1);
            break;
        case Kind::Close:
            variant = *rc::gen::inRange(0, 4); // Escape, "Abbrechen", "Ohne Kopieren beenden", Enter
            break;
        default:
            break;
        }
    }

    void checkPreconditions(const Model &m) const override
    {
        if (kind == Kind::Press || kind == Kind::ShiftPress || kind == Kind::Drop)
            RC_PRE(at <= m.length());
        if (kind == Kind::Arrow)
            RC_PRE(m.selectionLength() == 0);
        if (kind == Kind::Drop)
            RC_PRE(m.clipboard.has_value() && !m.pasted(as).empty());
        // A drop lands where the pointer is, which the one line of the code field shows for a short code.
        if (kind == Kind::CodeDrop)
            RC_PRE(at <= fieldLength(m.code.text) && m.code.text.size() <= 20 &&
                   m.code.text.find('\r') == std::string::npos);
    }

    void apply(Model &m) const override
    {
        switch (kind) {
        case Kind::PickPress:
        case Kind::PickKeys:
            if (m.replaceSelection({black(ch)}) > 0)
                m.insertPos = m.position;
            break;
        case Kind::Press:
            m.setCaret(at);
            m.insertPos = at;
            break;
        case Kind::ShiftPress:
            m.position = at;
            m.insertPos = m.selectionStart();
            break;
        case Kind::SelectAll:
            m.anchor = 0;
            m.position = m.length();
            break;
        case Kind::ShiftArrow:
            m.position = std::clamp(m.position + (variant == 0 ? -count : count), 0, m.length());
            break;
        case Kind::Arrow:
            m.setCaret(m.position + (variant == 0 ? -1 : 1));
            break;
        case Kind::StartOrEnd:
            m.setCaret(variant == 0 ? 0 : m.length());
            break;
        case Kind::Type: {
            if (m.room() == 0)
                break;
            // Typed over a selection, the key takes the format a caret reads where the selection was.
            Model without = m;
            without.chars.erase(without.chars.begin() + m.selectionStart(),
                                without.chars.begin() + m.selectionStart() + m.selectionLength());
            without.setCaret(m.selectionStart());
            FormattedChar typed = without.typingFormat();
            typed.ch = ch;
            m.replaceSelection({typed}, true);
            break;
        }
        case Kind::Enter: {
            if (m.room() == 0)
                break;
            m.replaceSelection({black(kBreak)});
            break;
        }
        case Kind::Backspace:
            if (m.selectionLength() > 0)
                m.removeRange(m.selectionStart(), m.selectionLength());
            else if (m.position > 0)
                m.removeRange(m.position - 1, 1);
            break;
        case Kind::Delete:
            if (m.selectionLength() > 0)
                m.removeRange(m.selectionStart(), m.selectionLength());
            else if (m.position < m.length())
                m.removeRange(m.position, 1);
            break;
        case Kind::Button: {
            const auto target = m.buttonTarget();
            if (!target)
                break;
            const bool ownSelection = m.selectionLength() > 0;
            Chars before = m.chars;
            for (int i = target->first; i < target->first + target->second; ++i) {
                FormattedChar &c = m.chars[std::size_t(i)];
                switch (variant) {
                case 0: c.color = kBlack; break;
                case 1: c.color = kRed; break;
                case 2: c.color = kGreen; break;
                case 3: c.color = kBlue; break;
                case 4: c.styles = bold(c.styles); break;
                case 5: c.styles = italic(c.styles); break;
                case 6: c.styles = underline(c.styles); break;
                }
            }
            m.record(m.previewStep(std::move(before), std::size_t(target->first), std::size_t(target->second),
                                   std::size_t(target->second)),
                     kNoRun);
            if (!ownSelection)
                m.setCaret(m.insertPos);
            break;
        }
        case Kind::CopyPreview:
            if (m.selectionLength() > 0) {
                const Chars read = m.shown();
                m.clipboard = Chars(read.begin() + m.selectionStart(),
                                    read.begin() + m.selectionStart() + m.selectionLength());
            }
            break;
        case Kind::Paste:
            // With nothing to paste the selection stays.
            if (const Chars in = m.pasted(as); !in.empty())
                m.replaceSelection(in);
            break;
        case Kind::DecodeCode: {
            const Chars decoded = m.clipboard ? modelDecode(plainTextOf(*m.clipboard)) : Chars();
            if (!decoded.empty())
                m.replaceSelection(decoded);
            m.insertPos = m.selectionStart();
            break;
        }
        case Kind::Drop:
            m.setCaret(at);
            if (m.replaceSelection(m.pasted(as)) > 0)
                m.insertPos = m.position;
            break;
        case Kind::Undo:
            m.undo();
            break;
        case Kind::Redo:
            m.redo();
            break;
        case Kind::Generate:
            m.generate();
            break;
        case Kind::CopyCode:
            copyCode(m);
            // "C" selects the whole code to copy it and leaves the caret at its start.
            m.codeCaret = 0;
            break;
        case Kind::CodeType:
            m.insertIntoCode(std::string(1, char(ch)), true);
            break;
        case Kind::CodeBackspace:
        case Kind::CodeDelete: {
            const int gone = kind == Kind::CodeBackspace ? m.codeCaret - 1 : m.codeCaret;
            if (gone < 0 || gone >= fieldLength(m.code.text))
                break;
            const std::size_t at = byteAt(m.code.text, gone), end = byteAt(m.code.text, gone + 1);
            m.editCode(std::string(m.code.text).erase(at, end - at), false, at, end - at, 0);
            break;
        }
        case Kind::CodeHomeOrEnd:
            m.codeCaret = variant == 0 ? 0 : fieldLength(m.code.text);
            break;
        case Kind::CodePaste:
            m.insertIntoCode(text, false);
            break;
        case Kind::CodeDrop:
            m.codeCaret = at;
            m.insertIntoCode(text, false);
            break;
        case Kind::Close:
            if (m.asksBeforeClosing() && variant < 2)
                break;
            if (m.asksBeforeClosing() && variant == 3) {
                m.generate();
                copyCode(m);
            }
            // A new window, as the player starts the program again; the clipboard outlasts it.
            m = Model{{}, 0, 0, 0, m.clipboard};
            break;
        }
    }

    static void copyCode(Model &m)
    {
        if (m.code.text.empty())
            return;
        Chars code;
        // The code field holds the code as plain text: every byte black, CR LF a line break.
        const std::string &text = m.code.text;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            code.push_back(black(text[i] == '\r' || text[i] == '\n' ? kBreak : static_cast<unsigned char>(text[i])));
        }
        m.clipboard = code;
        if (!m.outOfDate())
            m.copied = held(m.shown());
    }

    void run(const Model &m, Window &window) const override
    {
        TForm1 *form = window.form.get();
        ui::RichTextField *preview = form->RichEdit1;
        ++g_actions;
        switch (kind) {
        case Kind::PickPress: {
            const int pos = testsupport::palettePosition(form->RichEdit3, ch);
            SESSION_ASSERT(pos >= 0, "the palette lacks " + byteName(ch));
            QTest::mouseClick(form->RichEdit3->viewport(), Qt::LeftButton, {},
                              testsupport::pointIn(form->RichEdit3, pos, 0.5));
            break;
        }
        case Kind::PickKeys: {
            const int pos = testsupport::palettePosition(form->RichEdit3, ch);
            SESSION_ASSERT(pos >= 0, "the palette lacks " + byteName(ch));
            ui::CharacterPalette *palette = form->RichEdit3;
            palette->setFocus(Qt::TabFocusReason);
            auto lineOf = [&window](int p) {
                return int(std::count(window.paletteText.begin(), window.paletteText.begin() + p, kBreak));
            };
            for (int steps = 0; palette->markedCharacter() != pos && steps < 100; ++steps) {
                const int marked = palette->markedCharacter();
                const int from = lineOf(std::max(marked, 0)), to = lineOf(pos);
                key(palette, from < to ? Qt::Key_Down : from > to ? Qt::Key_Up : marked < pos ? Qt::Key_Right
                                                                                               : Qt::Key_Left);
            }
            SESSION_ASSERT(palette->markedCharacter() == pos, "the keyboard walk does not reach " + byteName(ch));
            key(palette, byKeys ? Qt::Key_Return : Qt::Key_Space);
            break;
        }
        case Kind::Press:
            focusPreview(window);
            QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, pointAt(preview, at));
            break;
        case Kind::ShiftPress:
            focusPreview(window);
            QTest::mouseClick(preview->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              pointAt(preview, at));
            break;
        case Kind::SelectAll:
            focusPreview(window);
            key(preview, Qt::Key_A, Qt::ControlModifier);
            break;
        case Kind::ShiftArrow:
            focusPreview(window);
            for (int i = 0; i < count; ++i)
                key(preview, variant == 0 ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier);
            break;
        case Kind::Arrow:
            focusPreview(window);
            key(preview, variant == 0 ? Qt::Key_Left : Qt::Key_Right);
            break;
        case Kind::StartOrEnd:
            focusPreview(window);
            key(preview, variant == 0 ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
            break;
        case Kind::Type:
            focusPreview(window);
            QTest::sendKeyEvent(QTest::Click, preview, ch < 0x80 ? Qt::Key(QChar(ch).toUpper().unicode()) : Qt::Key_unknown,
                                QString(QChar(composition::toUnicode(ch))), Qt::NoModifier);
            break;
        case Kind::Enter:
            focusPreview(window);
            key(preview, Qt::Key_Return, byKeys ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case Kind::Backspace:
            focusPreview(window);
            key(preview, Qt::Key_Backspace);
            break;
        case Kind::Delete:
            focusPreview(window);
            key(preview, Qt::Key_Delete);
            break;
        case Kind::Button: {
            QPushButton *buttons[] = {form->BitBtn2, form->BitBtn1, form->BitBtn3, form->BitBtn4,
                                      form->BitBtn5, form->BitBtn6, form->BitBtn7};
            const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_B, Qt::Key_I, Qt::Key_U};
            if (byKeys)
                key(focused(window), keys[variant], Qt::ControlModifier);
            else
                QTest::mouseClick(buttons[variant], Qt::LeftButton);
            break;
        }
        case Kind::CopyPreview:
            focusPreview(window);
            key(preview, Qt::Key_C, Qt::ControlModifier);
            break;
        case Kind::Paste:
            offerOneForm(window, as);
            focusPreview(window);
            key(preview, Qt::Key_V, Qt::ControlModifier);
            break;
        case Kind::DecodeCode:
            offerWhole(window);
            if (byKeys)
                key(focused(window), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
            else
                form->BannercodeEinfuegen1->trigger();
            break;
        case Kind::Drop: {
            RC_ASSERT(window.copied != nullptr);
            testsupport::drop(preview, mimeOf(as, *window.copied), pointAt(preview, at));
            break;
        }
        case Kind::Undo:
        case Kind::Redo: {
            QWidget *place = focused(window);
            if (variant == 1) {
                focusPreview(window);
                place = preview;
            } else if (variant == 2) {
                focusCode(window);
                place = form->RichEdit2;
            }
            if (kind == Kind::Undo)
                key(place, Qt::Key_Z, Qt::ControlModifier);
            else
                key(place, byKeys ? Qt::Key_Y : Qt::Key_Z,
                    byKeys ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            key(preview, Qt::Key_End, Qt::ControlModifier);
            key(form->RichEdit2, Qt::Key_End, Qt::ControlModifier);
            break;
        }
        case Kind::Generate:
            if (byKeys)
                key(focused(window), Qt::Key_Return, Qt::ControlModifier);
            else
                QTest::mouseClick(form->Button1, Qt::LeftButton);
            break;
        case Kind::CopyCode:
            if (byKeys)
                key(focused(window), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
            else
                QTest::mouseClick(form->Button2, Qt::LeftButton);
            break;
        case Kind::CodeType:
            focusCode(window);
            QTest::sendKeyEvent(QTest::Click, form->RichEdit2,
                                ch < 0x80 ? Qt::Key(QChar(ch).toUpper().unicode()) : Qt::Key_unknown,
                                QString(QChar(composition::toUnicode(ch))), Qt::NoModifier);
            break;
        case Kind::CodeBackspace:
        case Kind::CodeDelete:
            focusCode(window);
            key(form->RichEdit2, kind == Kind::CodeBackspace ? Qt::Key_Backspace : Qt::Key_Delete);
            break;
        case Kind::CodeHomeOrEnd:
            focusCode(window);
            key(form->RichEdit2, variant == 0 ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
            break;
        case Kind::CodePaste:
            // From a clipboard of its own, which then holds the session's latest copy again.
            focusCode(window);
            QGuiApplication::clipboard()->setMimeData(testsupport::plainMime(testsupport::fromBytes(text)));
            key(form->RichEdit2, Qt::Key_V, Qt::ControlModifier);
            if (window.copied)
                offerWhole(window);
            else
                QGuiApplication::clipboard()->clear();
            break;
        case Kind::CodeDrop:
            testsupport::drop(form->RichEdit2, testsupport::plainMime(testsupport::fromBytes(text)),
                              testsupport::caretPoint(form->RichEdit2, at));
            break;
        case Kind::Close:
            closeAnswering(window, m.asksBeforeClosing(), variant);
            form = window.form.get();
            preview = form->RichEdit1;
            break;
        }
        Model next = m;
        apply(next);
        std::ostringstream what;
        show(what);
        compareWithModel(next, window, what.str());
        // A copy of nothing leaves the clipboard as it was.
        if ((kind == Kind::CopyPreview && m.selectionLength() > 0) ||
            (kind == Kind::CopyCode && !m.code.text.empty()) ||
            (kind == Kind::Close && variant == 3 && m.asksBeforeClosing()))
            keepCopied(next, window, what.str());
    }

    void show(std::ostream &os) const override
    {
        const char *buttons[] = {"SCHWARZ", "ROT", "GRÜN", "BLAU", "FETT", "KURSIV", "UNTERSTR."};
        const char *way = byKeys ? " by its keys" : "";
        const char *places[] = {" from the focused control", " in the preview", " in the code field"};
        const char *answers[] = {"Escape", "\"Abbrechen\"", "\"Ohne Kopieren beenden\"", "Enter"};
        switch (kind) {
        case Kind::PickPress: os << "press on " << byteName(ch) << " in the palette"; break;
        case Kind::PickKeys: os << "walk the palette to " << byteName(ch) << (byKeys ? ", Enter" : ", Space"); break;
        case Kind::Press: os << "press in the preview at " << at; break;
        case Kind::ShiftPress: os << "Shift+press in the preview at " << at; break;
        case Kind::SelectAll: os << "Ctrl+A"; break;
        case Kind::ShiftArrow: os << count << " x Shift+" << (variant == 0 ? "Left" : "Right"); break;
        case Kind::Arrow: os << (variant == 0 ? "Left" : "Right"); break;
        case Kind::StartOrEnd: os << (variant == 0 ? "Ctrl+Home" : "Ctrl+End"); break;
        case Kind::Type: os << "type " << byteName(ch); break;
        case Kind::Enter: os << (byKeys ? "Shift+Enter" : "Enter"); break;
        case Kind::Backspace: os << "Backspace"; break;
        case Kind::Delete: os << "Delete"; break;
        case Kind::Button: os << buttons[variant] << way; break;
        case Kind::CopyPreview: os << "Ctrl+C in the preview"; break;
        case Kind::Paste: os << "Ctrl+V of the clipboard as " << formName(as); break;
        case Kind::DecodeCode: os << "\"Bannercode einfügen\"" << way; break;
        case Kind::Drop: os << "drop of the clipboard as " << formName(as) << " at " << at; break;
        case Kind::Undo:
            os << "Ctrl+Z" << places[variant] << ", Ctrl+End in both fields";
            break;
        case Kind::Redo:
            os << (byKeys ? "Ctrl+Y" : "Ctrl+Shift+Z") << places[variant] << ", Ctrl+End in both fields";
            break;
        case Kind::CodeType:
            os << "type " << byteName(ch) << " in the code field";
            break;
        case Kind::CodeBackspace:
            os << "Backspace in the code field";
            break;
        case Kind::CodeDelete:
            os << "Delete in the code field";
            break;
        case Kind::CodeHomeOrEnd:
            os << (variant == 0 ? "Ctrl+Home" : "Ctrl+End") << " in the code field";
            break;
        case Kind::CodePaste:
            os << "Ctrl+V of \"" << composition::testsupport::utf8FromCp1252(text) << "\" in the code field";
            break;
        case Kind::CodeDrop:
            os << "drop of \"" << composition::testsupport::utf8FromCp1252(text) << "\" at " << at
               << " in the code field";
            break;
        case Kind::Close:
            os << "close the window, " << answers[variant] << " to the question";
            break;
        case Kind::Generate: os << "\"Generiere Bannercode\"" << way; break;
        case Kind::CopyCode: os << "\"C\"" << way; break;
        }
    }
};

std::size_t wantedActions()
{
    const char *wanted = std::getenv("SKRIVOLANT_SESSION_ACTIONS");
    return wanted ? std::size_t(std::strtoull(wanted, nullptr, 10)) : 10000;
}

// How many actions one sequence holds at most; the number of each is drawn up to it.
constexpr int kSequenceLength = 200;

} // namespace

RC_GTEST_PROP(Session, EveryActionKeepsTheBannerTheModelHolds, ())
{
    // The property runs until the actions asked for are done; the cases after that are empty.
    if (g_actions >= wantedActions() && !g_failed)
        return;
    ++g_sequences;
    const auto actions = *rc::gen::resize(
        kSequenceLength, rc::state::gen::commands(Model(), rc::state::gen::execOneOfWithArgs<Action>()));

    QGuiApplication::clipboard()->clear();
    Window window;
    openWindow(window);

    Model model;
    for (const auto &action : actions) {
        action->run(model, window);
        action->apply(model);
    }

    // Undoing everything leaves the empty preview, and redoing it all brings the banner back.
    ui::RichTextField *preview = window.form->RichEdit1;
    ui::CodeSync *sync = window.form->codeSync();
    int undos = 0;
    while (sync->canUndo() && undos <= int(actions.size())) {
        sync->undo();
        ++undos;
    }
    SESSION_ASSERT(preview->length() == 0, "undoing everything leaves " + describeChars(testsupport::allChars(preview)));
    for (int i = 0; i < undos; ++i)
        sync->redo();
    const Chars redone = testsupport::allChars(preview);
    SESSION_ASSERT(redone == model.shown(),
                  "redoing everything gives " + describeChars(redone));
}

int main(int argc, char **argv)
{
    // Offscreen unless told otherwise: the session needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Enough cases for the actions asked for; the property stops itself once they are done.
    QByteArray params = qgetenv("RC_PARAMS");
    if (!params.contains("max_success"))
        params += " max_success=1000000";
    qputenv("RC_PARAMS", params);
    QApplication app(argc, argv);
    // The session closes windows and opens new ones.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::registerFontSubstitutes();
    testing::InitGoogleTest(&argc, argv);
    QElapsedTimer timer;
    timer.start();
    const int result = RUN_ALL_TESTS();
    std::cout << "Session: " << g_actions << " actions in " << g_sequences << " sequences, " << std::fixed
              << std::setprecision(1) << timer.elapsed() / 1000.0 << " s, seed "
              << rc::detail::configuration().testParams.seed << std::endl;
    return result;
}
