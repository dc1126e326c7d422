#include "composition/Palette.h"

#include <initializer_list>

namespace composition {

namespace {

struct Run
{
    int from; // inclusive, falling to
    int to;
};

// The lines break at fixed codes, not at a width, so the runs are written out as they are laid out.
const std::initializer_list<std::initializer_list<Run>> kLines = {
    {{255, 217}},
    {{216, 185}},
    {{184, 161}, {159, 159}, {156, 145}, {140, 138}},
    {{137, 130}, {128, 96}}, // 127, the delete control, is part of the palette
    {{95, 65}},
    {{64, 32}},
};

} // namespace

std::vector<std::string> paletteLines()
{
    std::vector<std::string> lines;
    lines.reserve(kLines.size());
    for (const auto &runs : kLines) {
        std::string &line = lines.emplace_back();
        for (const Run &run : runs)
            for (int code = run.from; code >= run.to; --code)
                line += char(static_cast<unsigned char>(code));
    }
    return lines;
}

} // namespace composition
