#include "composition/PlainText.h"

#include "composition/Cp1252.h"

#include <algorithm>
#include <iterator>

namespace composition {

namespace {

constexpr char32_t kObjectReplacement = 0xFFFC;

struct CodePointRange
{
    char32_t first;
    char32_t last;
};

// Unicode's general category Cf (format), range by range, from UnicodeData.txt of Unicode 14.0, less the soft hyphen
// U+00AD. Sorted, so that a lookup is a binary search.
constexpr CodePointRange kFormatCharacters[] = {
    {0x0600, 0x0605},   // Arabic number signs
    {0x061C, 0x061C},   // Arabic letter mark
    {0x06DD, 0x06DD},   // Arabic end of ayah
    {0x070F, 0x070F},   // Syriac abbreviation mark
    {0x0890, 0x0891},   // Arabic pound and piastre marks above
    {0x08E2, 0x08E2},   // Arabic disputed end of ayah
    {0x180E, 0x180E},   // Mongolian vowel separator
    {0x200B, 0x200F},   // zero-width space, non-joiner and joiner; left-to-right and right-to-left marks
    {0x202A, 0x202E},   // bidi embeddings and overrides, and their end
    {0x2060, 0x2064},   // word joiner, invisible operators
    {0x2066, 0x206F},   // bidi isolates and their end, deprecated format characters
    {0xFEFF, 0xFEFF},   // byte order mark (zero-width no-break space)
    {0xFFF9, 0xFFFB},   // interlinear annotation
    {0x110BD, 0x110BD}, // Kaithi number sign
    {0x110CD, 0x110CD}, // Kaithi number sign above
    {0x13430, 0x13438}, // Egyptian hieroglyph format controls
    {0x1BCA0, 0x1BCA3}, // shorthand format controls
    {0x1D173, 0x1D17A}, // musical beam and slur controls
    {0xE0001, 0xE0001}, // language tag
    {0xE0020, 0xE007F}, // tag characters
};
static_assert(std::is_sorted(std::begin(kFormatCharacters), std::end(kFormatCharacters),
                             [](CodePointRange a, CodePointRange b) { return a.last < b.first; }));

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
        if (step.formatLeftOut)
            text.noteFormatLeftOut();
        if (step.replacesLast)
            text.replaceLast(*step.byte);
        else if (step.byte && !text.append({*step.byte, color, {}}))
            return;
    }
}

// What a code takes of plain text, by the composer's reading of each character; see codeText().
template <typename Text> CodeText codeTextOf(Text text, std::size_t maxBytes)
{
    CodeText code;
    BannerComposer composer;
    const auto leaveOut = [&] {
        code.leftOut = true;
        // What is not taken composes with nothing after it.
        composer.reset();
    };
    for (std::size_t i = 0; i < text.size();) {
        std::optional<unsigned char> byte;
        if (const std::size_t breakLength = lineBreakIn(text, i)) {
            composer.reset();
            byte = kLineBreak;
            i += breakLength;
        } else {
            const Utf16CodePoint codePoint = codePointAt(text, i);
            i += codePoint.length;
            const BannerComposer::Step step = composer.next(codePoint.value);
            code.formatLeftOut = code.formatLeftOut || step.formatLeftOut;
            if (step.replacesLast && !code.bytes.empty()) {
                // A composed letter the code page lacks goes as a whole, as its precomposed form would.
                if (*step.byte == kReplacement) {
                    code.bytes.pop_back();
                    leaveOut();
                } else {
                    code.bytes.back() = char(*step.byte);
                }
                continue;
            }
            if (!step.byte) {
                if (!step.formatLeftOut)
                    code.leftOut = true;
                continue;
            }
            if (*step.byte == kReplacement && codePoint.value != kReplacement) {
                leaveOut();
                continue;
            }
            byte = step.byte;
        }
        if (code.bytes.size() == maxBytes) {
            code.truncated = true;
            break;
        }
        code.bytes += char(*byte);
    }
    return code;
}

} // namespace

bool isFormatCharacter(char32_t codePoint)
{
    const auto *range = std::lower_bound(std::begin(kFormatCharacters), std::end(kFormatCharacters), codePoint,
                                         [](CodePointRange r, char32_t c) { return r.last < c; });
    return range != std::end(kFormatCharacters) && range->first <= codePoint;
}

bool isLineBreak(char32_t codePoint)
{
    return codePoint == U'\r' || codePoint == U'\n' || codePoint == kLineSeparator || codePoint == kParagraphSeparator;
}

std::optional<unsigned char> bannerByte(char32_t codePoint)
{
    if (codePoint == U'\t')
        return '\t';
    if (codePoint < 0x20 || (codePoint >= 0x80 && codePoint <= 0x9F) || isLineBreak(codePoint) ||
        codePoint == kObjectReplacement || isFormatCharacter(codePoint))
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
    return {byte, false, isFormatCharacter(step.codePoint)};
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

CodeText codeText(std::u32string_view text, std::size_t maxBytes) { return codeTextOf(text, maxBytes); }

CodeText codeText(std::u16string_view text, std::size_t maxBytes) { return codeTextOf(text, maxBytes); }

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
