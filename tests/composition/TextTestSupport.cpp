#include "tests/composition/TextTestSupport.h"

#include "composition/Cp1252.h"
#include "composition/PlainText.h"

namespace composition::testsupport {

bool isRepresentable(char32_t codePoint) { return codePoint == U'?' || fromUnicode(codePoint) != kReplacement; }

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
        if (cp < kShortest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            valid = false;
        if (!valid) {
            out += char(kReplacement);
            ++i;
            continue;
        }
        out += char(fromUnicode(cp));
        i += extra + 1;
    }
    return out;
}

} // namespace composition::testsupport
