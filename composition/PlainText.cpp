#include "composition/PlainText.h"

#include "composition/Cp1252.h"

namespace composition {

namespace {

constexpr char32_t kObjectReplacement = 0xFFFC;

constexpr char32_t codePointOf(char byte) { return static_cast<unsigned char>(byte); }
constexpr char32_t codePointOf(char16_t unit) { return unit; }
constexpr char32_t codePointOf(char32_t codePoint) { return codePoint; }

template <typename Text> std::size_t lineBreakIn(Text text, std::size_t i)
{
    if (i >= text.size())
        return 0;
    const char32_t c = codePointOf(text[i]);
    if (c == U'\r')
        return i + 1 < text.size() && codePointOf(text[i + 1]) == U'\n' ? 2 : 1;
    return isLineBreak(c) ? 1 : 0;
}

// Either form of text, one code point at a time.
using composition::codePointAt;
Utf16CodePoint codePointAt(std::u32string_view text, std::size_t i) { return {text[i], 1}; }

template <typename Text> void appendPlainTextOf(RichTextBuilder &text, Text plain, TColor color)
{
    BannerComposer composer;
    for (std::size_t i = 0; i < plain.size();) {
        if (const std::size_t breakLength = lineBreakIn(plain, i)) {
            composer.reset();
            if (!text.append({kLineBreak, color, {}}))
                return;
            i += breakLength;
            continue;
        }
        const Utf16CodePoint codePoint = codePointAt(plain, i);
        i += codePoint.length;
        const BannerComposer::Step step = composer.next(codePoint.value);
        if (step.replacesLast)
            text.replaceLast(*step.byte);
        else if (step.byte && !text.append({*step.byte, color, {}}))
            return;
    }
}

} // namespace

bool isLineBreak(char32_t codePoint)
{
    return codePoint == U'\r' || codePoint == U'\n' || codePoint == kLineSeparator || codePoint == kParagraphSeparator;
}

std::optional<unsigned char> bannerByte(char32_t codePoint)
{
    if (codePoint == U'\t')
        return '\t';
    if (codePoint < 0x20 || (codePoint >= 0x80 && codePoint <= 0x9F) || isLineBreak(codePoint) ||
        codePoint == kObjectReplacement)
        return std::nullopt;
    return fromUnicode(codePoint);
}

BannerComposer::Step BannerComposer::next(char32_t codePoint)
{
    const NfcComposer::Step step = m_nfc.next(codePoint);
    const std::optional<unsigned char> byte = bannerByte(step.codePoint);
    if (step.replacesLast)
        return {byte.value_or(kReplacement), true};
    // A character left out stands between the ones around it.
    if (!byte)
        m_nfc.reset();
    return {byte, false};
}

std::size_t lineBreakAt(std::u32string_view text, std::size_t i) { return lineBreakIn(text, i); }

std::size_t lineBreakAt(std::string_view bytes, std::size_t i) { return lineBreakIn(bytes, i); }

void appendPlainText(RichTextBuilder &text, std::u32string_view plain, TColor color)
{
    appendPlainTextOf(text, plain, color);
}

void appendPlainText(RichTextBuilder &text, std::u16string_view plain, TColor color)
{
    appendPlainTextOf(text, plain, color);
}

std::vector<FormattedChar> plainTextChars(std::u32string_view text, TColor color, std::size_t maxChars)
{
    RichTextBuilder chars(maxChars);
    appendPlainText(chars, text, color);
    return chars.take().chars;
}

CodeText codeText(std::u32string_view text, std::size_t maxBytes)
{
    CodeText code;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t breakLength = lineBreakAt(text, i);
        const auto byte = breakLength ? std::optional<unsigned char>(kLineBreak) : bannerByte(text[i]);
        const bool replaced = byte == kReplacement && text[i] != kReplacement;
        if (byte && !replaced) {
            if (code.bytes.size() == maxBytes) {
                code.truncated = true;
                break;
            }
            code.bytes += char(*byte);
        } else {
            code.leftOut = true;
        }
        i += breakLength ? breakLength : 1;
    }
    return code;
}

void appendPlainChar(std::string &text, unsigned char ch)
{
    if (ch == kLineBreak)
        text += "\r\n";
    else
        text += char(ch);
}

std::string plainText(std::span<const FormattedChar> chars)
{
    std::string text;
    text.reserve(chars.size());
    for (const FormattedChar &fc : chars)
        appendPlainChar(text, fc.ch);
    return text;
}

} // namespace composition
