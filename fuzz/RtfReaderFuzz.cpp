#include "composition/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// assert() vanishes under NDEBUG; a fuzzer must fail the same way in every build type.
void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant violated: %s\n", what);
        std::abort();
    }
}

void checkSound(const composition::RichText &result, std::size_t maxChars)
{
    require(result.chars.size() <= maxChars, "more characters than the limit");
    for (const composition::FormattedChar &fc : result.chars) {
        require(fc.ch != '\0', "NUL character");
        require(fc.ch != '\r', "CR character");
        require((fc.styles.bits & ~0x0Fu) == 0, "style bits beyond the four styles");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    (void)composition::looksLikeRtf(input);

    const composition::RichText full = composition::readRtf(input);
    checkSound(full, composition::kMaxPreviewChars);

    // A small limit must cut the same reading short, never read differently.
    constexpr std::size_t kSmallLimit = 7;
    const composition::RichText small = composition::readRtf(input, kSmallLimit);
    checkSound(small, kSmallLimit);
    require(small.chars.size() <= full.chars.size(), "small limit gave more characters");
    for (std::size_t i = 0; i < small.chars.size(); ++i)
        require(small.chars[i] == full.chars[i], "small limit is no prefix of the full reading");
    if (small.truncated)
        require(full.chars.size() > small.chars.size(), "truncated although nothing more was there");
    else
        require(small.chars.size() == full.chars.size() && !full.truncated, "not truncated but characters missing");
    return 0;
}
