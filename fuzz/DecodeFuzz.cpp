#include "composition/BannerCode.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

// The banner-code decoder on any bytes, and the generator and the decoder on any banner.
//
// A text tilde right before one of the code letters is the one thing no code can carry: the generator writes it as it
// is, and the game, as the decoder, then reads the pair as a code. Inputs whose first kMaxBannerChars characters hold
// such a pair are skipped, and counted; nothing else is.

namespace {

using composition::FormattedChar;
using fuzzing::require;

std::atomic<unsigned long> g_inputs{0};
std::atomic<unsigned long> g_skippedCodes{0};
std::atomic<unsigned long> g_skippedBanners{0};

bool isCodeLetter(unsigned char c) { return std::string_view("krgbBUI").find(char(c)) != std::string_view::npos; }

bool holdsTextTildeBeforeCodeLetter(std::span<const FormattedChar> chars)
{
    const std::size_t n = std::min(chars.size(), composition::kMaxBannerChars);
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (chars[i].ch == '~' && isCodeLetter(chars[i + 1].ch))
            return true;
    return false;
}

std::span<const FormattedChar> banner(std::span<const FormattedChar> chars)
{
    return chars.first(std::min(chars.size(), composition::kMaxBannerChars));
}

// Whether the characters survive a trip through the code; false when skipped.
bool checkRoundTrip(std::span<const FormattedChar> chars, std::atomic<unsigned long> &skipped, const char *what)
{
    if (holdsTextTildeBeforeCodeLetter(chars)) {
        ++skipped;
        return false;
    }
    const composition::BannerCode code = composition::generateBannerCode(chars);
    require(code.taken == banner(chars).size(), "the code took other than the first characters");
    const std::vector<FormattedChar> back = composition::decodeBannerCode(code.code);
    const std::span<const FormattedChar> expected = banner(chars);
    if (!std::equal(back.begin(), back.end(), expected.begin(), expected.end())) {
        std::fprintf(stderr, "%s: code \"%s\"\n", what, code.code.c_str());
        require(false, what);
    }
    // The canonical code is a fixed point of decoding and generating again.
    require(composition::generateBannerCode(back).code == code.code, "the canonical code changed on a second trip");
    return true;
}

void reportSkipped()
{
    std::fprintf(stderr,
                 "decode: of %lu inputs, skipped for a text tilde before a code letter: %lu as a code, %lu as a "
                 "built banner\n",
                 g_inputs.load(), g_skippedCodes.load(), g_skippedBanners.load());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::atexit(reportSkipped);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ++g_inputs;
    // Any bytes as a code, as the clipboard's plain text or the code field hands them on.
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::vector<FormattedChar> decoded = composition::decodeBannerCode(input);
    for (const FormattedChar &c : decoded) {
        require(c.color == composition::kBlack || c.color == composition::kRed || c.color == composition::kGreen ||
                    c.color == composition::kBlue,
                "a decoded colour that is no banner colour");
        require(!c.styles.has(composition::fsStrikeOut), "a decoded strike-out");
        require(c.ch != '\r', "a CR outside a line break");
    }
    checkRoundTrip(decoded, g_skippedCodes, "generate(decode(x)) does not decode back to decode(x)");

    // The same bytes as a banner the preview can hold.
    fuzzing::Bytes bytes({data, size});
    const std::vector<FormattedChar> built = fuzzing::buildChars(bytes, composition::kMaxBannerChars + 4, false);
    checkRoundTrip(built, g_skippedBanners, "a built banner does not survive decode(generate(...))");
    return 0;
}
