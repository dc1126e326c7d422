/*
 * Helpers over UTF-16 markup text: names folded into lower-case ASCII, white-space trimming,
 * case-blind comparison with a lower-case word, and hex digit values.
 */
#include "composition/html/Ascii.h"

namespace composition::html {

std::string asciiName(std::u16string_view text, bool lowerCase)
{
    std::string name;
    for (const char16_t c : text.substr(0, kMaxName))
        name += c < 0x80 ? char(lowerCase ? asciiLower(c) : c) : '?';
    // A name longer than kMaxName keeps a trailing '?' after its first 32 units, so a 40-letter
    // name never reads as its own first 32 letters.
    if (text.size() > kMaxName)
        name += '?';
    return name;
}

std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::u16string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    // Only the text side is lowered, so lower must already be lower-case ASCII; units outside
    // ASCII are compared unchanged.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (asciiLower(text[i]) != char16_t(lower[i]))
            return false;
    return true;
}

std::optional<int> hexDigit(char16_t c)
{
    if (isAsciiDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return std::nullopt;
}

} // namespace composition::html
