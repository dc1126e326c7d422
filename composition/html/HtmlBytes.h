#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace composition {

// The encodings pasted HTML is read in. Of the 8-bit ones, Windows-1252 stands for Latin-1 and ASCII too, as in every
// browser; ISO-8859-15 is the other one German pages name, and every character it has beyond Latin-1 (€ Š š Ž ž Œ œ
// Ÿ) is a banner character, which read as Windows-1252 would come out as another one (€ as ¤).
enum class HtmlEncoding : unsigned char
{
    Utf8,
    Utf16LE,
    Utf16BE,
    Windows1252,
    Iso8859_15,
};

// The encoding a charset label names, by the labels browsers know for these encodings ("latin1", "us-ascii",
// "utf8", ...), in any case and with white space around it; none for a label of any other encoding.
std::optional<HtmlEncoding> encodingForLabel(std::string_view label);

// The encoding the first <meta charset> or <meta http-equiv="Content-Type" content="...; charset=..."> within the
// first 1024 bytes names, as a browser's prescan finds it, comments and other tags' attributes skipped; a label of
// an encoding not listed above is passed over. A meta cannot switch to UTF-16, whose bytes it could not be written
// in: it names UTF-8 then, as in a browser.
std::optional<HtmlEncoding> metaEncoding(std::string_view bytes);

// How the bytes of pasted HTML are read, as browsers read a page: a byte order mark first; then the encoding the
// clipboard's type declares (the charset parameter of "text/html;charset=..."), if it names one of the above; then
// UTF-8 if all of the bytes are valid UTF-8; then the encoding a <meta> names; else Windows-1252. Nothing but a BOM
// or the type's own word makes it UTF-16: a NUL among the bytes does not.
HtmlEncoding htmlEncoding(std::string_view bytes, std::string_view declared = {});

// The text of pasted HTML bytes, read by htmlEncoding(), without the byte order mark. A byte sequence the encoding
// does not allow becomes U+FFFD, as in a browser. It stops once it holds maxUnits code units (one more where a
// character takes two), so that a reader that reads no further costs no more than that. Linear in the size of the
// bytes, which are all looked at once to tell whether they are UTF-8.
std::u16string decodeHtmlBytes(std::string_view bytes, std::string_view declared = {}, std::size_t maxUnits = SIZE_MAX);

} // namespace composition
