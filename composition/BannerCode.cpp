#include "composition/BannerCode.h"

#include "composition/PlainText.h"

#include <algorithm>
#include <optional>

namespace composition {

namespace {

std::optional<std::string_view> colourCode(TColor c)
{
    // Compared as the whole value: a system colour such as clWindowText is never one of these.
    switch (c) {
    case kRed:
        return "~r";
    case kBlue:
        return "~b";
    case kBlack:
        return "~k";
    case kGreen:
        return "~g";
    default:
        return std::nullopt;
    }
}

// The codes of a set of styles, always in the order bold, underline, italic.
void appendStyleCodes(std::string &out, TFontStyles styles)
{
    if (styles.has(fsBold))
        out += "~B";
    if (styles.has(fsUnderline))
        out += "~U";
    if (styles.has(fsItalic))
        out += "~I";
}

struct CodeState
{
    std::optional<TColor> colour;
    TFontStyles styles;
};

void colourStep(std::string &out, CodeState &state, TColor c)
{
    const auto code = colourCode(c);
    if (!code || state.colour == c)
        return; // a colour the game lacks leaves the previous one in force
    out += *code;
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

// Applies the code whose letter is given; false when the letter starts no code.
bool applyCode(char letter, TColor &colour, TFontStyles &styles)
{
    const auto toggle = [&styles](TFontStyle s) { styles = TFontStyles(unsigned(styles.bits ^ s)); };
    switch (letter) {
    case 'k':
        colour = kBlack;
        return true;
    case 'r':
        colour = kRed;
        return true;
    case 'g':
        colour = kGreen;
        return true;
    case 'b':
        colour = kBlue;
        return true;
    case 'B':
        toggle(fsBold);
        return true;
    case 'U':
        toggle(fsUnderline);
        return true;
    case 'I':
        toggle(fsItalic);
        return true;
    default:
        return false;
    }
}

} // namespace

BannerCode generateBannerCode(std::span<const FormattedChar> chars)
{
    BannerCode result;
    CodeState state;
    if (chars.empty()) {
        // An empty banner still yields a colour code, never an empty string.
        colourStep(result.code, state, kBlack);
        styleStep(result.code, state, TFontStyles());
        return result;
    }
    const std::size_t taken = std::min(chars.size(), kMaxBannerChars);
    for (const FormattedChar &fc : chars.first(taken)) {
        colourStep(result.code, state, fc.color);
        styleStep(result.code, state, fc.styles);
        appendPlainChar(result.code, fc.ch);
    }
    result.taken = taken;
    return result;
}

std::vector<FormattedChar> decodeBannerCode(std::string_view code)
{
    std::vector<FormattedChar> chars;
    TColor colour = kBlack;
    TFontStyles styles;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '~' && i + 1 < code.size() && applyCode(code[i + 1], colour, styles)) {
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

} // namespace composition
