#pragma once

#include "composition/Types.h"

#include <span>
#include <string>

namespace composition {

// Writes characters as a Rich Text Format stream that word processors, the game's chat and readRtf all read back
// with the same colours and styles. Characters with the automatic colour get no colour of their own.
std::string writeRtf(std::span<const FormattedChar> chars);

} // namespace composition
