#pragma once

#include "composition/Types.h"

namespace composition {

// What the buttons FETT, KURSIV and UNTERSTR. make of the styles a character has now. These are not toggles:
// a button adds its style to one partner style at most and otherwise replaces the set, so FETT on bold italic
// gives bold alone. A set with strike-out matches no partner, and no result holds strike-out.
TFontStyles applyBold(TFontStyles current);
TFontStyles applyItalic(TFontStyles current);
TFontStyles applyUnderline(TFontStyles current);

} // namespace composition
