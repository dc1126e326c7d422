#pragma once

// Why a field left out characters it was offered: typed, pasted, dropped, picked or decoded.

#include <QStringView>

namespace ui {

enum class LeftOut : unsigned char
{
    // The field had no room for them: its length limit, a line's, or for a code what the preview holds. Where this
    // and another reason both hold, the field was full.
    FieldFull,
    // They lay past the bounded start of pasted HTML that is read at all (composition/HtmlReader.h).
    HtmlBounded,
    // Characters the code page lacks, or control characters, in a banner code.
    OutsideCodePage,
    // Format characters, which have no ink and which no field holds (composition/PlainText.h's isFormatCharacter()).
    FormatCharacters,
};

// The note every field's tooltip gives for LeftOut::FormatCharacters, in the same words everywhere.
inline constexpr QStringView kFormatCharactersLeftOut =
    u"Unsichtbare Formatzeichen (etwa Leerzeichen ohne Breite, Richtungsmarken oder die Bytereihenfolge-Marke) "
    u"wurden weggelassen.";

} // namespace ui
