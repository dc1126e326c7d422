#include "composition/html/HtmlReader.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The HTML reader on any input: what it reads fits the room it was given, a smaller room cuts the same reading short
// and never reads differently, and the same input reads the same every time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using fuzzing::require;
    const std::u16string html = fuzzing::utf16Of({data, size});

    const composition::HtmlText fullRead = composition::readHtml(html, composition::kMaxPreviewChars);
    const composition::RichText &full = fullRead.text;
    fuzzing::requireSound(full.chars, composition::kMaxPreviewChars);

    constexpr std::size_t kSmallLimit = 7;
    const composition::HtmlText smallRead = composition::readHtml(html, kSmallLimit);
    const composition::RichText &small = smallRead.text;
    fuzzing::requireSound(small.chars, kSmallLimit);
    fuzzing::requirePrefix(small, full);
    // The reader's limits lie in the HTML, not in the room: a smaller room meets them where a larger one does, or
    // stops before them.
    require(!smallRead.bounded || fullRead.bounded, "bounded in a small room but not in a large one");
    if (small.truncated)
        require(full.chars.size() > small.chars.size() || (fullRead.bounded && full.chars.size() == small.chars.size()),
                "truncated although nothing more was there");
    else
        require(small.chars.size() == full.chars.size() && !full.truncated && smallRead.bounded == fullRead.bounded,
                "not truncated but characters missing");

    const composition::HtmlText again = composition::readHtml(html, composition::kMaxPreviewChars);
    require(again.text.chars == full.chars && again.text.truncated == full.truncated && again.bounded == fullRead.bounded,
            "the same input read differently");
    return 0;
}
