/*
 * Fuzzes the RTF reader on raw bytes. looksLikeRtf runs first only to be exercised. The full
 * reading must fit the preview's room with no NUL, no CR and no style bits beyond the four styles.
 * A seven-character reading must then be that same reading cut short.
 */
#include "composition/rtf/RtfReader.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using fuzzing::require;

// This is looser than requireSound: any byte except NUL and CR passes, and there is no banner-byte
// or colour check.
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
    // Also requires truncated to be set exactly when the full reading holds more characters.
    fuzzing::requireCutShort(small, full);
    return 0;
}
