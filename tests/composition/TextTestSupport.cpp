/*
 * Converts test text between UTF-8, UTF-16 and Windows-1252 bytes, and builds banner characters
 * from runs. fromUtf8 passes each run's text through cp1252FromUtf8 and then banner, which gives
 * every byte its run's colour and styles.
 */
#include "tests/composition/TextTestSupport.h"

#include "composition/Cp1252.h"
#include "composition/PlainText.h"

namespace composition::testsupport {

// '?' is accepted by name because it is itself kReplacement, the value fromUnicode gives for any
// code point it cannot map.
bool isRepresentable(char32_t codePoint) { return codePoint == U'?' || fromUnicode(codePoint) != kReplacement; }

// A byte counts only when toUnicode and then bannerByte give it back unchanged.
bool isBannerByte(unsigned char byte) { return byte == kLineBreak || bannerByte(toUnicode(byte)) == byte; }

std::string utf8FromCp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        out += toUtf8(static_cast<unsigned char>(c));
    return out;
}

std::string cp1252FromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte fixes the length: 110xxxxx gives one continuation byte, 1110xxxx two,
        // 11110xxx three. A continuation byte or F8..FF gives -1. For example, 0xC3 >> 5 is 6, so
        // one extra byte.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        if (extra < 0 || i + extra >= utf8.size()) {
            // A stray continuation byte or a sequence cut short: one replacement, then resynchronise.
            out += char(kReplacement);
            ++i;
            continue;
        }
        // Keeps only the lead's payload bits: a mask of 0x1F for two bytes, 0x0F for three, 0x07
        // for four. C3 A4 gives (0x03 << 6) | 0x24 = 0xE4.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // An overlong form (C0 80 for NUL), a UTF-16 surrogate or a value past U+10FFFF is no character either.
        constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
        // kShortest holds the smallest code point each length may carry, so a longer form than
        // needed is rejected.
        if (cp < kShortest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            valid = false;
        if (!valid) {
            out += char(kReplacement);
            // Only one byte is consumed, so the next byte is read as a fresh lead; this is what
            // gives one '?' per bad byte.
            ++i;
            continue;
        }
        out += char(fromUnicode(cp));
        i += extra + 1;
    }
    return out;
}

std::u16string utf16(std::string_view utf8)
{
    std::u16string out;
    // A four-byte lead and its continuation bytes match no branch and add nothing.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out += char16_t(byte);
        } else if ((byte & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            out += char16_t(((byte & 0x1F) << 6) | (utf8[++i] & 0x3F));
        } else if ((byte & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            const unsigned second = utf8[++i] & 0x3F, third = utf8[++i] & 0x3F;
            out += char16_t(((byte & 0x0F) << 12) | (second << 6) | third);
        }
    }
    return out;
}

std::vector<FormattedChar> banner(const std::vector<TextRun> &runs)
{
    // One character per byte of a run's text; an empty run adds none.
    std::vector<FormattedChar> chars;
    for (const TextRun &run : runs)
        for (const char c : run.text)
            chars.push_back({static_cast<unsigned char>(c), run.colour, TFontStyles(run.styles)});
    return chars;
}

std::vector<FormattedChar> fromUtf8(const std::vector<TextRun> &runs)
{
    std::vector<TextRun> bytes;
    for (const TextRun &run : runs)
        bytes.push_back({cp1252FromUtf8(run.text), run.colour, run.styles});
    return banner(bytes);
}

} // namespace composition::testsupport
