/*
 * Turns pasted HTML bytes into UTF-16 text, choosing the encoding in the order a browser does.
 * htmlEncoding tries a byte order mark first, then the declared label through encodingForLabel,
 * then a check of every byte as UTF-8 (decodeUtf8 with no output), then Prescan's search of the
 * first 1024 bytes for a meta, and falls back to Windows-1252. decodeHtmlBytes calls it, drops the
 * mark and hands the rest to the UTF-8, UTF-16 or single-byte decoder, each stopping near
 * maxUnits. Prescan holds only a view of the bytes and a position in it, and its attribute()
 * reader serves both skipping ordinary tags and reading a meta.
 */
#include "composition/html/HtmlBytes.h"

#include "composition/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace composition {

namespace {

// Written once for each ill-formed UTF-8 part and once for a trailing odd byte of UTF-16.
constexpr char16_t kReplacementCharacter = 0xFFFD;

bool isHtmlSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// ASCII only: bytes at or above 0x80 pass unchanged, so lowering never alters a non-ASCII byte of
// a label or attribute.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether text at `at` begins with the lower-case word, in any case.
bool startsWithWord(std::string_view text, std::size_t at, std::string_view word)
{
    // The min keeps an at past the end from wrapping the unsigned subtraction; such an at simply
    // matches nothing. Only the text side is lowered, so the word must already be lower case;
    // "<!--" and "</" have no letters and match as they are.
    if (text.size() - std::min(at, text.size()) < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lowered(text[at + i]) != word[i])
            return false;
    return true;
}

// U+1F600 becomes a pair: 0x1F600 - 0x10000 = 0xF600, whose top ten bits 0x3D give 0xD83D and
// whose low ten bits 0x200 give 0xDE00; code points below 0x10000 go in as one unit.
void appendCodePoint(std::u16string &out, char32_t cp)
{
    if (cp >= 0x10000) {
        out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
        out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        out += char16_t(cp);
    }
}

// UTF-8 as browsers decode it: each maximal ill-formed part becomes one U+FFFD. Whether the bytes were well formed;
// out may be null to check only.
bool decodeUtf8(std::string_view bytes, std::u16string *out, std::size_t maxUnits = SIZE_MAX)
{
    bool valid = true;
    char32_t cp = 0;
    int needed = 0;
    // Bounds for the next continuation byte; they narrow only for the first continuation after E0,
    // ED, F0 or F4, and are reset after every byte taken or refused.
    unsigned lower = 0x80, upper = 0xBF;
    const auto fail = [&] {
        valid = false;
        if (out)
            *out += kReplacementCharacter;
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (needed == 0) {
            // The limit is checked only between characters, so a surrogate pair or a U+FFFD that
            // ends a sequence can leave the output one unit past maxUnits. With out null the check
            // never applies, so validity covers every byte.
            if (out && out->size() >= maxUnits)
                return valid;
            ++i;
            if (b < 0x80) {
                if (out)
                    *out += char16_t(b);
            } else if (b >= 0xC2 && b <= 0xDF) {
                needed = 1;
                cp = b & 0x1F;
            } else if (b >= 0xE0 && b <= 0xEF) {
                lower = b == 0xE0 ? 0xA0 : 0x80; // no overlong forms
                upper = b == 0xED ? 0x9F : 0xBF; // no surrogates
                needed = 2;
                cp = b & 0x0F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                lower = b == 0xF0 ? 0x90 : 0x80;
                upper = b == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
                needed = 3;
                cp = b & 0x07;
            } else {
                // C0, C1 and F5 to FF start no sequence, and a lone continuation byte lands here
                // too; each gives one U+FFFD.
                fail();
            }
            continue;
        }
        // Example E0 80: after E0 the lower bound is A0, so 80 fails here with one U+FFFD and,
        // since i is not advanced, is read again as a lead byte and fails once more, for two
        // replacements in all.
        if (b < lower || b > upper) {
            // The byte that broke the sequence starts afresh.
            needed = 0;
            lower = 0x80;
            upper = 0xBF;
            fail();
            continue;
        }
        ++i;
        lower = 0x80;
        upper = 0xBF;
        // Each continuation adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
        if (--needed == 0 && out)
            appendCodePoint(*out, cp);
    }
    // A sequence cut off by the end of the bytes adds one more U+FFFD.
    if (needed > 0)
        fail();
    return valid;
}

void decodeUtf16(std::string_view bytes, bool bigEndian, std::u16string &out, std::size_t maxUnits)
{
    // Keeps at most maxUnits byte pairs. An odd byte left over only when nothing was cut becomes
    // U+FFFD, so 5 bytes give two units and a replacement.
    bytes = bytes.substr(0, maxUnits <= bytes.size() / 2 ? maxUnits * 2 : bytes.size());
    out.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
        out += bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    if (bytes.size() % 2 != 0)
        out += kReplacementCharacter;
}

char16_t fromIso8859_15(unsigned char byte)
{
    // The eight places where it differs from Latin-1; the C1 controls stay, as in Latin-1.
    static constexpr std::pair<unsigned char, char16_t> kDiffering[] = {
        {0xA4, u'€'}, {0xA6, u'Š'}, {0xA8, u'š'}, {0xB4, u'Ž'}, {0xB8, u'ž'}, {0xBC, u'Œ'}, {0xBD, u'œ'}, {0xBE, u'Ÿ'},
    };
    for (const auto &[from, to] : kDiffering)
        if (byte == from)
            return to;
    // Every byte outside the table maps to the code point of the same value.
    return char16_t(byte);
}

// A byte order mark and the encoding it stands for.
std::optional<std::pair<HtmlEncoding, std::size_t>> byteOrderMark(std::string_view bytes)
{
    // A mark counts only at the very start; the length returned is what decodeHtmlBytes strips.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return std::pair{HtmlEncoding::Utf8, std::size_t(3)};
    if (bytes.starts_with("\xFE\xFF"))
        return std::pair{HtmlEncoding::Utf16BE, std::size_t(2)};
    if (bytes.starts_with("\xFF\xFE"))
        return std::pair{HtmlEncoding::Utf16LE, std::size_t(2)};
    return std::nullopt;
}

// The charset that a meta's content attribute names ("text/html; charset=latin1"), as browsers extract it.
std::string_view charsetInContent(std::string_view content)
{
    // Finds "charset" in any case, skips white space and needs an '='. Without one it searches
    // again past that word, so "charsetx; charset=utf-8" yields utf-8.
    std::size_t at = 0;
    while (true) {
        std::size_t found = std::string_view::npos;
        for (std::size_t i = at; i < content.size() && found == std::string_view::npos; ++i)
            if (startsWithWord(content, i, "charset"))
                found = i;
        if (found == std::string_view::npos)
            return {};
        at = found + 7;
        while (at < content.size() && isHtmlSpace(content[at]))
            ++at;
        if (at >= content.size() || content[at] != '=')
            continue;
        ++at;
        while (at < content.size() && isHtmlSpace(content[at]))
            ++at;
        if (at >= content.size())
            return {};
        // A quoted value runs to the matching quote, and an unclosed one names nothing. An
        // unquoted value stops at white space or ';', so "charset=latin1; x" gives latin1.
        if (content[at] == '"' || content[at] == '\'') {
            const std::size_t close = content.find(content[at], at + 1);
            if (close == std::string_view::npos)
                return {};
            return content.substr(at + 1, close - at - 1);
        }
        std::size_t end = at;
        while (end < content.size() && !isHtmlSpace(content[end]) && content[end] != ';')
            ++end;
        return content.substr(at, end - at);
    }
}

// A browser's prescan of the start of a page for the encoding it declares: it walks tags and comments without
// building anything, and reads the attributes of each tag the way the page's parser will.
class Prescan
{
public:
    // Only the first 1024 bytes are scanned; a meta that starts after them is never seen.
    explicit Prescan(std::string_view bytes)
        : m_bytes(bytes.substr(0, 1024))
    {
    }

    std::optional<HtmlEncoding> run()
    {
        while (m_at < m_bytes.size()) {
            if (startsWithWord(m_bytes, m_at, "<!--")) {
                // The closing dashes may be the opening ones: "<!-->" is a whole comment.
                const std::size_t close = m_bytes.find("-->", m_at + 2);
                // An unclosed comment ends the scan with no encoding.
                if (close == std::string_view::npos)
                    return std::nullopt;
                m_at = close + 3;
                continue;
            }
            // "<meta" must be followed by white space or '/', so "<metadata" is read as an
            // ordinary tag.
            if (startsWithWord(m_bytes, m_at, "<meta") && m_at + 5 < m_bytes.size() &&
                (isHtmlSpace(m_bytes[m_at + 5]) || m_bytes[m_at + 5] == '/')) {
                m_at += 5;
                if (const std::optional<HtmlEncoding> found = meta())
                    return found;
                // When the meta names nothing usable, the scan steps past where its attributes
                // stopped and goes on.
                ++m_at;
                continue;
            }
            const bool closing = startsWithWord(m_bytes, m_at, "</");
            const std::size_t letter = m_at + (closing ? 2 : 1);
            // Any other start or end tag has its name skipped and its attributes read and dropped,
            // so a '>' or "<meta" inside a quoted value neither ends nor starts a tag.
            if (m_bytes[m_at] == '<' && letter < m_bytes.size() && isAsciiLetter(m_bytes[letter])) {
                m_at = letter;
                while (m_at < m_bytes.size() && !isHtmlSpace(m_bytes[m_at]) && m_bytes[m_at] != '>')
                    ++m_at;
                while (attribute()) {
                }
                ++m_at;
                continue;
            }
            // Declarations, processing instructions and an end tag without a letter after "</" are
            // skipped to the next '>'.
            if (startsWithWord(m_bytes, m_at, "<!") || closing || startsWithWord(m_bytes, m_at, "<?")) {
                const std::size_t close = m_bytes.find('>', m_at + 2);
                if (close == std::string_view::npos)
                    return std::nullopt;
                m_at = close + 1;
                continue;
            }
            ++m_at;
        }
        return std::nullopt;
    }

private:
    struct Attribute
    {
        std::string name;
        std::string value;
    };

    // The attributes of a meta; the encoding they declare, if they declare one.
    std::optional<HtmlEncoding> meta()
    {
        std::array<bool, 3> seen{}; // http-equiv, content, charset: only an attribute's first occurrence counts
        bool gotPragma = false;
        std::optional<bool> needPragma;
        bool charsetNamed = false;
        std::optional<HtmlEncoding> charset;
        while (const std::optional<Attribute> a = attribute()) {
            // attribute() lowers values, so "Content-Type" matches too.
            if (a->name == "http-equiv" && !std::exchange(seen[0], true)) {
                gotPragma = a->value == "content-type";
            } else if (a->name == "content" && !std::exchange(seen[1], true)) {
                const std::string_view label = charsetInContent(a->value);
                if (!charsetNamed && !label.empty()) {
                    charsetNamed = true;
                    charset = labelled(label);
                    needPragma = true;
                }
            } else if (a->name == "charset" && !std::exchange(seen[2], true)) {
                charsetNamed = true;
                charset = labelled(a->value);
                needPragma = false;
            }
        }
        // Example: <meta content="text/html; charset=latin1"> without http-equiv gives none, while
        // <meta charset=latin1> gives Windows-1252. A label outside the list leaves charset empty
        // and also gives none.
        if (!needPragma || (*needPragma && !gotPragma))
            return std::nullopt;
        return charset;
    }

    // What a meta's label names: bytes that a meta could be read in are no UTF-16, and a browser reads them as
    // UTF-8 then; its x-user-defined is Windows-1252 in a meta.
    static std::optional<HtmlEncoding> labelled(std::string_view label)
    {
        // The lowered copy serves only the x-user-defined test; encodingForLabel trims and lowers
        // on its own.
        std::string lower;
        for (const char c : label)
            lower += lowered(c);
        if (lower == "x-user-defined")
            return HtmlEncoding::Windows1252;
        const std::optional<HtmlEncoding> named = encodingForLabel(label);
        if (named == HtmlEncoding::Utf16LE || named == HtmlEncoding::Utf16BE)
            return HtmlEncoding::Utf8;
        return named;
    }

    bool atEnd() const { return m_at >= m_bytes.size(); }
    char here() const { return m_bytes[m_at]; }

    // The next attribute of a tag, names and values in lower case; none at the tag's end.
    std::optional<Attribute> attribute()
    {
        // White space and '/' before a name are skipped; '>' or the end of the bytes means there
        // are no more attributes.
        while (!atEnd() && (isHtmlSpace(here()) || here() == '/'))
            ++m_at;
        if (atEnd() || here() == '>')
            return std::nullopt;
        Attribute a;
        while (true) {
            if (atEnd())
                return std::nullopt;
            // An '=' joins the name when it comes first, so "=x=y" is a name "=x" with value "y".
            if (here() == '=' && !a.name.empty()) {
                ++m_at;
                break;
            }
            // White space may stand before the '=', as in "charset = utf-8"; anything else there
            // ends an attribute with no value.
            if (isHtmlSpace(here())) {
                while (!atEnd() && isHtmlSpace(here()))
                    ++m_at;
                if (atEnd() || here() != '=')
                    return a;
                ++m_at;
                break;
            }
            if (here() == '/' || here() == '>')
                return a;
            a.name += lowered(here());
            ++m_at;
        }
        while (!atEnd() && isHtmlSpace(here()))
            ++m_at;
        if (atEnd())
            return std::nullopt;
        // A quoted value keeps '>' and spaces up to the same quote. An unclosed quote, or any
        // value cut off by the end of the bytes, gives none, which ends the caller's loop.
        if (here() == '"' || here() == '\'') {
            const char quote = here();
            for (++m_at; !atEnd(); ++m_at) {
                if (here() == quote) {
                    ++m_at;
                    return a;
                }
                a.value += lowered(here());
            }
            return std::nullopt;
        }
        // A '>' right after '=' gives an empty value and leaves the '>' for the caller to step
        // past.
        if (here() == '>')
            return a;
        for (; !atEnd(); ++m_at) {
            if (isHtmlSpace(here()) || here() == '>')
                return a;
            a.value += lowered(here());
        }
        return std::nullopt;
    }

    std::string_view m_bytes;
    std::size_t m_at = 0;
};

} // namespace

// Trims HTML white space, lowers ASCII and compares with each listed label in turn. Only labels of
// the five encodings are listed, so any other label gives none.
std::optional<HtmlEncoding> encodingForLabel(std::string_view label)
{
    while (!label.empty() && isHtmlSpace(label.front()))
        label.remove_prefix(1);
    while (!label.empty() && isHtmlSpace(label.back()))
        label.remove_suffix(1);
    std::string lower;
    for (const char c : label)
        lower += lowered(c);
    static constexpr std::pair<std::string_view, HtmlEncoding> kLabels[] = {
        {"unicode-1-1-utf-8", HtmlEncoding::Utf8},
        {"unicode11utf8", HtmlEncoding::Utf8},
        {"unicode20utf8", HtmlEncoding::Utf8},
        {"utf-8", HtmlEncoding::Utf8},
        {"utf8", HtmlEncoding::Utf8},
        {"x-unicode20utf8", HtmlEncoding::Utf8},
        {"unicodefffe", HtmlEncoding::Utf16BE},
        {"utf-16be", HtmlEncoding::Utf16BE},
        {"csunicode", HtmlEncoding::Utf16LE},
        {"iso-10646-ucs-2", HtmlEncoding::Utf16LE},
        {"ucs-2", HtmlEncoding::Utf16LE},
        {"unicode", HtmlEncoding::Utf16LE},
        {"unicodefeff", HtmlEncoding::Utf16LE},
        {"utf-16", HtmlEncoding::Utf16LE},
        {"utf-16le", HtmlEncoding::Utf16LE},
        {"ansi_x3.4-1968", HtmlEncoding::Windows1252},
        {"ascii", HtmlEncoding::Windows1252},
        {"cp1252", HtmlEncoding::Windows1252},
        {"cp819", HtmlEncoding::Windows1252},
        {"csisolatin1", HtmlEncoding::Windows1252},
        {"ibm819", HtmlEncoding::Windows1252},
        {"iso-8859-1", HtmlEncoding::Windows1252},
        {"iso-ir-100", HtmlEncoding::Windows1252},
        {"iso8859-1", HtmlEncoding::Windows1252},
        {"iso88591", HtmlEncoding::Windows1252},
        {"iso_8859-1", HtmlEncoding::Windows1252},
        {"iso_8859-1:1987", HtmlEncoding::Windows1252},
        {"l1", HtmlEncoding::Windows1252},
        {"latin1", HtmlEncoding::Windows1252},
        {"us-ascii", HtmlEncoding::Windows1252},
        {"windows-1252", HtmlEncoding::Windows1252},
        {"x-cp1252", HtmlEncoding::Windows1252},
        {"csisolatin9", HtmlEncoding::Iso8859_15},
        {"iso-8859-15", HtmlEncoding::Iso8859_15},
        {"iso8859-15", HtmlEncoding::Iso8859_15},
        {"iso885915", HtmlEncoding::Iso8859_15},
        {"iso_8859-15", HtmlEncoding::Iso8859_15},
        {"l9", HtmlEncoding::Iso8859_15},
    };
    for (const auto &[name, encoding] : kLabels)
        if (name == lower)
            return encoding;
    return std::nullopt;
}

std::optional<HtmlEncoding> metaEncoding(std::string_view bytes) { return Prescan(bytes).run(); }

// The order decides. ASCII bytes with one lone E9 byte and no mark or label are not valid UTF-8,
// so a meta decides, and with none they are read as Windows-1252. Valid UTF-8 is taken as UTF-8
// even when its meta names latin1.
HtmlEncoding htmlEncoding(std::string_view bytes, std::string_view declared)
{
    if (const auto bom = byteOrderMark(bytes))
        return bom->first;
    if (const std::optional<HtmlEncoding> named = encodingForLabel(declared))
        return *named;
    if (decodeUtf8(bytes, nullptr))
        return HtmlEncoding::Utf8;
    return metaEncoding(bytes).value_or(HtmlEncoding::Windows1252);
}

std::u16string decodeHtmlBytes(std::string_view bytes, std::string_view declared, std::size_t maxUnits)
{
    const HtmlEncoding encoding = htmlEncoding(bytes, declared);
    // htmlEncoding returns a mark's encoding before anything else, so whenever a mark is present
    // its encoding is the one chosen, and the mark is removed here.
    if (const auto bom = byteOrderMark(bytes); bom && bom->first == encoding)
        bytes.remove_prefix(bom->second);
    std::u16string text;
    switch (encoding) {
    case HtmlEncoding::Utf8:
        // UTF-8 never yields more units than it consumes bytes, so this reservation covers the
        // output.
        text.reserve(std::min(bytes.size(), maxUnits));
        decodeUtf8(bytes, &text, maxUnits);
        break;
    case HtmlEncoding::Utf16LE:
    case HtmlEncoding::Utf16BE:
        decodeUtf16(bytes, encoding == HtmlEncoding::Utf16BE, text, maxUnits);
        break;
    case HtmlEncoding::Windows1252:
    case HtmlEncoding::Iso8859_15:
        // Each byte is one unit in both 8-bit encodings, so cutting the bytes at maxUnits yields
        // exactly maxUnits units at most.
        bytes = bytes.substr(0, maxUnits);
        text.reserve(bytes.size());
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            text += encoding == HtmlEncoding::Windows1252 ? toUnicode(byte) : fromIso8859_15(byte);
        }
        break;
    }
    return text;
}

} // namespace composition
