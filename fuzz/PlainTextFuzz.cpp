#include "composition/PlainText.h"
#include "composition/RichText.h"
#include "fuzz/FuzzSupport.h"

#include <QList>
#include <QStringView>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

composition::RichText readUtf16(std::u16string_view plain, std::size_t room)
{
    composition::RichTextBuilder text(room);
    composition::appendPlainText(text, plain, composition::kRed);
    return text.take();
}

} // namespace

// The plain-text reader on any text, as the clipboard hands it over in UTF-16: it reads what Qt's own conversion to
// code points reads, fits the room it was given in the one colour, and a smaller room cuts the same reading short.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using fuzzing::require;
    const std::u16string plain = fuzzing::utf16Of({data, size});

    const composition::RichText full = readUtf16(plain, composition::kMaxPreviewChars);
    fuzzing::requireSound(full.chars, composition::kMaxPreviewChars);
    for (const composition::FormattedChar &c : full.chars)
        require(c.color == composition::kRed && c.styles.bits == 0, "a character not in the colour it was read in");

    const QList<uint> ucs4 = QStringView(plain.data(), qsizetype(plain.size())).toUcs4();
    const std::u32string codePoints(ucs4.begin(), ucs4.end());
    composition::RichTextBuilder reference(composition::kMaxPreviewChars);
    composition::appendPlainText(reference, codePoints, composition::kRed);
    const composition::RichText expected = reference.take();
    require(full.chars == expected.chars && full.truncated == expected.truncated,
            "the UTF-16 text reads otherwise than its code points as Qt converts them");

    constexpr std::size_t kSmallLimit = 7;
    const composition::RichText small = readUtf16(plain, kSmallLimit);
    fuzzing::requireSound(small.chars, kSmallLimit);
    fuzzing::requireCutShort(small, full);

    // The code field's reading of the same text: the UTF-16 as its code points, within its room, never a '?' it
    // made itself, and a smaller room a start of the larger reading.
    const composition::CodeText code = composition::codeText(plain, composition::kMaxCodeChars);
    const composition::CodeText codeOfPoints = composition::codeText(codePoints, composition::kMaxCodeChars);
    require(code.bytes == codeOfPoints.bytes && code.leftOut == codeOfPoints.leftOut &&
                code.truncated == codeOfPoints.truncated && code.formatLeftOut == codeOfPoints.formatLeftOut,
            "the code field reads the UTF-16 text otherwise than its code points");
    require(code.bytes.size() <= composition::kMaxCodeChars, "a code past its room");
    const std::size_t questionMarks = std::size_t(std::count(plain.begin(), plain.end(), u'?'));
    require(std::size_t(std::count(code.bytes.begin(), code.bytes.end(), '?')) <= questionMarks,
            "a '?' in a code that the text did not hold");
    const composition::CodeText smallCode = composition::codeText(plain, kSmallLimit);
    require(code.bytes.starts_with(smallCode.bytes) && smallCode.bytes.size() <= kSmallLimit,
            "a smaller room gives more than a start of the code");
    return 0;
}
