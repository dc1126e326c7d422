#include "composition/BannerCode.h"

#include "composition/PlainText.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace composition {

namespace {

// The game's code letters, which the generator writes and the decoder reads. A colour code sets its colour, a style
// code switches its style on or off; style codes are written in the order they stand here.
using CodeLetter = CodeMeaning;

constexpr CodeLetter kCodeLetters[] = {
    {'r', kRed, {}},
    {'b', kBlue, {}},
    {'k', kBlack, {}},
    {'g', kGreen, {}},
    {'B', std::nullopt, TFontStyles(fsBold)},
    {'U', std::nullopt, TFontStyles(fsUnderline)},
    {'I', std::nullopt, TFontStyles(fsItalic)},
};

void appendCode(std::string &out, const CodeLetter &code)
{
    out += '~';
    out += code.letter;
}

const CodeLetter *colourCode(TColor c)
{
    // Compared as the whole value: a system colour such as clWindowText is never one of these.
    for (const CodeLetter &code : kCodeLetters)
        if (code.colour == c)
            return &code;
    return nullptr;
}

// The codes of a set of styles, always in the order bold, underline, italic.
void appendStyleCodes(std::string &out, TFontStyles styles)
{
    for (const CodeLetter &code : kCodeLetters)
        if (!code.toggles.empty() && (styles.bits & code.toggles.bits) != 0)
            appendCode(out, code);
}

struct CodeState
{
    std::optional<TColor> colour;
    TFontStyles styles;
};

void colourStep(std::string &out, CodeState &state, TColor c)
{
    const CodeLetter *code = colourCode(c);
    if (!code || state.colour == c)
        return; // a colour the game lacks leaves the previous one in force
    appendCode(out, *code);
    state.colour = c;
}

void styleStep(std::string &out, CodeState &state, TFontStyles wanted)
{
    // The game knows no strike-out; it must not keep a bold or italic run from being closed.
    wanted = wanted.without(fsStrikeOut);
    // Every code toggles, so the styles to write are exactly those that change. That one rule covers closing a
    // whole set (wanted empty), opening one (state empty) and switching between two sets.
    appendStyleCodes(out, TFontStyles(unsigned(wanted.bits ^ state.styles.bits)));
    state.styles = wanted;
}

const CodeLetter *codeLetter(unsigned char ch)
{
    for (const CodeLetter &code : kCodeLetters)
        if (static_cast<unsigned char>(code.letter) == ch)
            return &code;
    return nullptr;
}

bool isCodeLetter(unsigned char ch) { return codeLetter(ch) != nullptr; }

void applyCode(const CodeLetter &code, TColor &colour, TFontStyles &styles)
{
    if (code.colour)
        colour = *code.colour;
    styles = TFontStyles(unsigned(styles.bits ^ code.toggles.bits));
}

// Counts what the decoder makes of a code fed to it byte by byte. The decoder looks one byte ahead, for the letter
// after a tilde and the LF after a CR; the counter keeps that byte's question open instead, so that a count can go
// on from any point of a code and be finished there.
class DecodeCounter
{
public:
    enum class Open : std::uint8_t
    {
        Nothing,
        Tilde, // a tilde that a code letter would make a code, else a character of its own
        Cr,    // a line break, counted, that an LF would complete
    };

    void feed(char c)
    {
        if (m_open == Open::Tilde) {
            m_open = Open::Nothing;
            if (isCodeLetter(static_cast<unsigned char>(c)))
                return;
            ++m_count;
        } else if (m_open == Open::Cr) {
            m_open = Open::Nothing;
            if (c == '\n')
                return;
        }
        if (c == '~')
            m_open = Open::Tilde;
        else {
            ++m_count;
            if (c == '\r')
                m_open = Open::Cr;
        }
    }
    void feed(std::string_view bytes)
    {
        for (const char c : bytes)
            feed(c);
    }
    Open open() const { return m_open; }
    // The count with the end of the code after what was fed: a tilde there stands for itself.
    std::size_t finished() const { return m_count + (m_open == Open::Tilde ? 1 : 0); }

    static DecodeCounter after(Open open)
    {
        DecodeCounter counter;
        counter.m_open = open;
        return counter;
    }

private:
    std::size_t m_count = 0;
    Open m_open = Open::Nothing;
};

// Writes the code of the characters that reach it into out, and tells codesBefore(i) for each of them whether codes
// came between it and the character before it.
template <typename F> std::size_t writeCode(std::string &out, std::span<const FormattedChar> chars, F &&codesBefore)
{
    CodeState state;
    const std::size_t taken = std::min(chars.size(), kMaxBannerChars);
    for (std::size_t i = 0; i < taken; ++i) {
        const std::size_t before = out.size();
        colourStep(out, state, chars[i].color);
        styleStep(out, state, chars[i].styles);
        codesBefore(i, out.size() != before);
        appendPlainChar(out, chars[i].ch);
    }
    return taken;
}

} // namespace

BannerCode generateBannerCode(std::span<const FormattedChar> chars)
{
    BannerCode result;
    if (chars.empty()) {
        // An empty banner still yields a colour code, never an empty string.
        CodeState state;
        colourStep(result.code, state, kBlack);
        styleStep(result.code, state, TFontStyles());
        return result;
    }
    result.taken = writeCode(result.code, chars, [](std::size_t, bool) {});
    return result;
}

std::vector<std::size_t> tildesReadAsCodes(std::span<const FormattedChar> chars)
{
    std::vector<std::size_t> tildes;
    std::string code;
    writeCode(code, chars, [&](std::size_t i, bool codes) {
        if (i > 0 && !codes && chars[i - 1].ch == '~' && isCodeLetter(chars[i].ch))
            tildes.push_back(i - 1);
    });
    return tildes;
}

char colourCodeLetter(TColor c)
{
    const CodeLetter *code = colourCode(c);
    return code ? code->letter : '\0';
}

std::optional<CodeMeaning> codeAt(std::string_view code, std::size_t i)
{
    if (i + 1 >= code.size() || code[i] != '~')
        return std::nullopt;
    if (const CodeLetter *letter = codeLetter(static_cast<unsigned char>(code[i + 1])))
        return *letter;
    return std::nullopt;
}

std::vector<FormattedChar> decodeBannerCode(std::string_view code)
{
    std::vector<FormattedChar> chars;
    TColor colour = kBlack;
    TFontStyles styles;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (const std::optional<CodeMeaning> meaning = codeAt(code, i)) {
            applyCode(*meaning, colour, styles);
            ++i;
            continue;
        }
        if (const std::size_t breakLength = lineBreakAt(code, i)) {
            chars.push_back({kLineBreak, colour, styles});
            i += breakLength - 1;
            continue;
        }
        chars.push_back({static_cast<unsigned char>(code[i]), colour, styles});
    }
    return chars;
}

std::size_t decodedLength(std::string_view code)
{
    DecodeCounter counter;
    counter.feed(code);
    return counter.finished();
}

std::size_t decodedRoom(std::string_view before, std::string_view inserted, std::string_view after,
                        std::size_t maxChars)
{
    // What follows the insertion adds the same for every start of it that ends with the same open question, so it
    // is counted once for each. An open tilde is settled there, so the start's own count leaves it out.
    std::size_t afterCount[3];
    for (const auto open : {DecodeCounter::Open::Nothing, DecodeCounter::Open::Tilde, DecodeCounter::Open::Cr}) {
        DecodeCounter rest = DecodeCounter::after(open);
        rest.feed(after);
        afterCount[std::size_t(open)] = rest.finished();
    }
    DecodeCounter counter;
    counter.feed(before);
    const auto total = [&] {
        return counter.finished() - (counter.open() == DecodeCounter::Open::Tilde ? 1 : 0) +
               afterCount[std::size_t(counter.open())];
    };
    // The longest start that fits: a tilde goes past on its own, yet with the code letter after it no longer does,
    // so that a code still goes in where the preview is full.
    std::size_t fits = 0;
    for (std::size_t taken = 0; taken < inserted.size(); ++taken) {
        counter.feed(inserted[taken]);
        if (total() <= maxChars)
            fits = taken + 1;
    }
    return fits;
}

} // namespace composition
