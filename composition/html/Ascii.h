#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace composition::html {

// The characters HTML and CSS syntax is made of, and names read the way their tables hold them.

// HTML's white space; a no-break space is text.
constexpr bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
constexpr bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
constexpr bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// A name as the tables hold it: ASCII in lower case. Names are short; a longer one or one outside ASCII is none of
// theirs, and stays none of theirs however it is cut.
constexpr std::size_t kMaxName = 32;
std::string asciiName(std::u16string_view text, bool lowerCase = true);

std::u16string_view trimmed(std::u16string_view text);
bool equalsIgnoringCase(std::u16string_view text, std::string_view lower);
std::optional<int> hexDigit(char16_t c);

} // namespace composition::html
