#pragma once

#include "composition/Types.h"

#include <span>
#include <string>

namespace composition {

// Writes characters as the HTML a copy offers, in UTF-8: one paragraph whose white space is kept, each run of one
// colour and one set of styles a span that says every style, on or off, so that the text keeps its format wherever
// it goes; readHtml reads it back as it was. Characters with the automatic colour get no colour of their own.
std::string writeHtml(std::span<const FormattedChar> chars);

} // namespace composition
