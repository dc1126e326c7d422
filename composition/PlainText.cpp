#include "composition/PlainText.h"

#include "composition/Cp1252.h"
#include "composition/Unicode.h"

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

struct CodePoint
{
    char32_t value;
    std::size_t length; // in units of the text
};

CodePoint codePointAt(std::u32string_view text, std::size_t i) { return {text[i], 1}; }

// A surrogate pair is one code point; a surrogate without its other half is the replacement character, as the
// toolkit reads it.
CodePoint codePointAt(std::u16string_view text, std::size_t i)
{
    const char32_t unit = text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        return {0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00), 2};
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return {0xFFFD, 1};
    return {unit, 1};
}

template <typename Text> void appendPlainTextOf(RichTextBuilder &text, Text plain, TColor color)
{
    NfcComposer composer;
    for (std::size_t i = 0; i < plain.size();) {
        if (const std::size_t breakLength = lineBreakIn(plain, i)) {
            composer.reset();
            if (!text.append({kLineBreak, color, {}}))
                return;
            i += breakLength;
            continue;
        }
        const CodePoint codePoint = codePointAt(plain, i);
        i += codePoint.length;
        const NfcComposer::Step step = composer.next(codePoint.value);
        const auto byte = bannerByte(step.codePoint);
        if (step.replacesLast) {
            text.replaceLast(byte.value_or(kReplacement));
        } else if (!byte) {
            composer.reset();
        } else if (!text.append({*byte, color, {}})) {
            return;
        }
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
