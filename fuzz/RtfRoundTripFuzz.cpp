#include "composition/rtf/RtfReader.h"
#include "composition/rtf/RtfWriter.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Characters in any format the preview can hold, written as RTF and read back, come back the same: what one copy of
// the program copies, another (or the same one) pastes unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using fuzzing::require;
    fuzzing::Bytes bytes({data, size});
    const std::vector<composition::FormattedChar> chars =
        fuzzing::buildChars(bytes, composition::kMaxPreviewChars, true);

    const std::string rtf = composition::writeRtf(chars);
    require(composition::looksLikeRtf(rtf), "what the writer writes does not look like RTF");
    const composition::RichText back = composition::readRtf(rtf, chars.size());
    if (back.chars != chars) {
        std::fprintf(stderr, "RTF: %s\n", rtf.c_str());
        require(false, "RTF read back differs from what was written");
    }
    require(!back.truncated, "RTF read back with room for exactly its characters was cut");
    return 0;
}
