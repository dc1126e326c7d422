#include "composition/html/HtmlReader.h"

#include "composition/Cp1252.h"
#include "composition/PlainText.h"
#include "composition/Unicode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace composition {

namespace {

struct NamedValue
{
    std::string_view name;
    std::uint32_t value;
};

// The character references of HTML 4 and &apos;, sorted by name.
constexpr NamedValue kEntities[] = {
    {"AElig", 0xC6}, {"Aacute", 0xC1}, {"Acirc", 0xC2}, {"Agrave", 0xC0}, {"Alpha", 0x391}, {"Aring", 0xC5},
    {"Atilde", 0xC3}, {"Auml", 0xC4}, {"Beta", 0x392}, {"Ccedil", 0xC7}, {"Chi", 0x3A7}, {"Dagger", 0x2021},
    {"Delta", 0x394}, {"ETH", 0xD0}, {"Eacute", 0xC9}, {"Ecirc", 0xCA}, {"Egrave", 0xC8}, {"Epsilon", 0x395},
    {"Eta", 0x397}, {"Euml", 0xCB}, {"Gamma", 0x393}, {"Iacute", 0xCD}, {"Icirc", 0xCE}, {"Igrave", 0xCC},
    {"Iota", 0x399}, {"Iuml", 0xCF}, {"Kappa", 0x39A}, {"Lambda", 0x39B}, {"Mu", 0x39C}, {"Ntilde", 0xD1},
    {"Nu", 0x39D}, {"OElig", 0x152}, {"Oacute", 0xD3}, {"Ocirc", 0xD4}, {"Ograve", 0xD2}, {"Omega", 0x3A9},
    {"Omicron", 0x39F}, {"Oslash", 0xD8}, {"Otilde", 0xD5}, {"Ouml", 0xD6}, {"Phi", 0x3A6}, {"Pi", 0x3A0},
    {"Prime", 0x2033}, {"Psi", 0x3A8}, {"Rho", 0x3A1}, {"Scaron", 0x160}, {"Sigma", 0x3A3}, {"THORN", 0xDE},
    {"Tau", 0x3A4}, {"Theta", 0x398}, {"Uacute", 0xDA}, {"Ucirc", 0xDB}, {"Ugrave", 0xD9}, {"Upsilon", 0x3A5},
    {"Uuml", 0xDC}, {"Xi", 0x39E}, {"Yacute", 0xDD}, {"Yuml", 0x178}, {"Zeta", 0x396}, {"aacute", 0xE1},
    {"acirc", 0xE2}, {"acute", 0xB4}, {"aelig", 0xE6}, {"agrave", 0xE0}, {"alefsym", 0x2135}, {"alpha", 0x3B1},
    {"amp", 0x26}, {"and", 0x2227}, {"ang", 0x2220}, {"apos", 0x27}, {"aring", 0xE5}, {"asymp", 0x2248},
    {"atilde", 0xE3}, {"auml", 0xE4}, {"bdquo", 0x201E}, {"beta", 0x3B2}, {"brvbar", 0xA6}, {"bull", 0x2022},
    {"cap", 0x2229}, {"ccedil", 0xE7}, {"cedil", 0xB8}, {"cent", 0xA2}, {"chi", 0x3C7}, {"circ", 0x2C6},
    {"clubs", 0x2663}, {"cong", 0x2245}, {"copy", 0xA9}, {"crarr", 0x21B5}, {"cup", 0x222A}, {"curren", 0xA4},
    {"dArr", 0x21D3}, {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0xB0}, {"delta", 0x3B4}, {"diams", 0x2666},
    {"divide", 0xF7}, {"eacute", 0xE9}, {"ecirc", 0xEA}, {"egrave", 0xE8}, {"empty", 0x2205}, {"emsp", 0x2003},
    {"ensp", 0x2002}, {"epsilon", 0x3B5}, {"equiv", 0x2261}, {"eta", 0x3B7}, {"eth", 0xF0}, {"euml", 0xEB},
    {"euro", 0x20AC}, {"exist", 0x2203}, {"fnof", 0x192}, {"forall", 0x2200}, {"frac12", 0xBD}, {"frac14", 0xBC},
    {"frac34", 0xBE}, {"frasl", 0x2044}, {"gamma", 0x3B3}, {"ge", 0x2265}, {"gt", 0x3E}, {"hArr", 0x21D4},
    {"harr", 0x2194}, {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0xED}, {"icirc", 0xEE}, {"iexcl", 0xA1},
    {"igrave", 0xEC}, {"image", 0x2111}, {"infin", 0x221E}, {"int", 0x222B}, {"iota", 0x3B9}, {"iquest", 0xBF},
    {"isin", 0x2208}, {"iuml", 0xEF}, {"kappa", 0x3BA}, {"lArr", 0x21D0}, {"lambda", 0x3BB}, {"lang", 0x2329},
    {"laquo", 0xAB}, {"larr", 0x2190}, {"lceil", 0x2308}, {"ldquo", 0x201C}, {"le", 0x2264}, {"lfloor", 0x230A},
    {"lowast", 0x2217}, {"loz", 0x25CA}, {"lrm", 0x200E}, {"lsaquo", 0x2039}, {"lsquo", 0x2018}, {"lt", 0x3C},
    {"macr", 0xAF}, {"mdash", 0x2014}, {"micro", 0xB5}, {"middot", 0xB7}, {"minus", 0x2212}, {"mu", 0x3BC},
    {"nabla", 0x2207}, {"nbsp", 0xA0}, {"ndash", 0x2013}, {"ne", 0x2260}, {"ni", 0x220B}, {"not", 0xAC},
    {"notin", 0x2209}, {"nsub", 0x2284}, {"ntilde", 0xF1}, {"nu", 0x3BD}, {"oacute", 0xF3}, {"ocirc", 0xF4},
    {"oelig", 0x153}, {"ograve", 0xF2}, {"oline", 0x203E}, {"omega", 0x3C9}, {"omicron", 0x3BF}, {"oplus", 0x2295},
    {"or", 0x2228}, {"ordf", 0xAA}, {"ordm", 0xBA}, {"oslash", 0xF8}, {"otilde", 0xF5}, {"otimes", 0x2297},
    {"ouml", 0xF6}, {"para", 0xB6}, {"part", 0x2202}, {"permil", 0x2030}, {"perp", 0x22A5}, {"phi", 0x3C6},
    {"pi", 0x3C0}, {"piv", 0x3D6}, {"plusmn", 0xB1}, {"pound", 0xA3}, {"prime", 0x2032}, {"prod", 0x220F},
    {"prop", 0x221D}, {"psi", 0x3C8}, {"quot", 0x22}, {"rArr", 0x21D2}, {"radic", 0x221A}, {"rang", 0x232A},
    {"raquo", 0xBB}, {"rarr", 0x2192}, {"rceil", 0x2309}, {"rdquo", 0x201D}, {"real", 0x211C}, {"reg", 0xAE},
    {"rfloor", 0x230B}, {"rho", 0x3C1}, {"rlm", 0x200F}, {"rsaquo", 0x203A}, {"rsquo", 0x2019}, {"sbquo", 0x201A},
    {"scaron", 0x161}, {"sdot", 0x22C5}, {"sect", 0xA7}, {"shy", 0xAD}, {"sigma", 0x3C3}, {"sigmaf", 0x3C2},
    {"sim", 0x223C}, {"spades", 0x2660}, {"sub", 0x2282}, {"sube", 0x2286}, {"sum", 0x2211}, {"sup", 0x2283},
    {"sup1", 0xB9}, {"sup2", 0xB2}, {"sup3", 0xB3}, {"supe", 0x2287}, {"szlig", 0xDF}, {"tau", 0x3C4},
    {"there4", 0x2234}, {"theta", 0x3B8}, {"thetasym", 0x3D1}, {"thinsp", 0x2009}, {"thorn", 0xFE}, {"tilde", 0x2DC},
    {"times", 0xD7}, {"trade", 0x2122}, {"uArr", 0x21D1}, {"uacute", 0xFA}, {"uarr", 0x2191}, {"ucirc", 0xFB},
    {"ugrave", 0xF9}, {"uml", 0xA8}, {"upsih", 0x3D2}, {"upsilon", 0x3C5}, {"uuml", 0xFC}, {"weierp", 0x2118},
    {"xi", 0x3BE}, {"yacute", 0xFD}, {"yen", 0xA5}, {"yuml", 0xFF}, {"zeta", 0x3B6}, {"zwj", 0x200D},
    {"zwnj", 0x200C},
};
// The colour names of SVG, which Qt knows too, as 0x00BBGGRR, sorted by name.
constexpr NamedValue kColourNames[] = {
    {"aliceblue", 0xfff8f0}, {"antiquewhite", 0xd7ebfa}, {"aqua", 0xffff00}, {"aquamarine", 0xd4ff7f},
    {"azure", 0xfffff0}, {"beige", 0xdcf5f5}, {"bisque", 0xc4e4ff}, {"black", 0x000000}, {"blanchedalmond", 0xcdebff},
    {"blue", 0xff0000}, {"blueviolet", 0xe22b8a}, {"brown", 0x2a2aa5}, {"burlywood", 0x87b8de},
    {"cadetblue", 0xa09e5f}, {"chartreuse", 0x00ff7f}, {"chocolate", 0x1e69d2}, {"coral", 0x507fff},
    {"cornflowerblue", 0xed9564}, {"cornsilk", 0xdcf8ff}, {"crimson", 0x3c14dc}, {"cyan", 0xffff00},
    {"darkblue", 0x8b0000}, {"darkcyan", 0x8b8b00}, {"darkgoldenrod", 0x0b86b8}, {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400}, {"darkgrey", 0xa9a9a9}, {"darkkhaki", 0x6bb7bd}, {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x2f6b55}, {"darkorange", 0x008cff}, {"darkorchid", 0xcc3299}, {"darkred", 0x00008b},
    {"darksalmon", 0x7a96e9}, {"darkseagreen", 0x8fbc8f}, {"darkslateblue", 0x8b3d48}, {"darkslategray", 0x4f4f2f},
    {"darkslategrey", 0x4f4f2f}, {"darkturquoise", 0xd1ce00}, {"darkviolet", 0xd30094}, {"deeppink", 0x9314ff},
    {"deepskyblue", 0xffbf00}, {"dimgray", 0x696969}, {"dimgrey", 0x696969}, {"dodgerblue", 0xff901e},
    {"firebrick", 0x2222b2}, {"floralwhite", 0xf0faff}, {"forestgreen", 0x228b22}, {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc}, {"ghostwhite", 0xfff8f8}, {"gold", 0x00d7ff}, {"goldenrod", 0x20a5da},
    {"gray", 0x808080}, {"green", 0x008000}, {"greenyellow", 0x2fffad}, {"grey", 0x808080}, {"honeydew", 0xf0fff0},
    {"hotpink", 0xb469ff}, {"indianred", 0x5c5ccd}, {"indigo", 0x82004b}, {"ivory", 0xf0ffff}, {"khaki", 0x8ce6f0},
    {"lavender", 0xfae6e6}, {"lavenderblush", 0xf5f0ff}, {"lawngreen", 0x00fc7c}, {"lemonchiffon", 0xcdfaff},
    {"lightblue", 0xe6d8ad}, {"lightcoral", 0x8080f0}, {"lightcyan", 0xffffe0}, {"lightgoldenrodyellow", 0xd2fafa},
    {"lightgray", 0xd3d3d3}, {"lightgreen", 0x90ee90}, {"lightgrey", 0xd3d3d3}, {"lightpink", 0xc1b6ff},
    {"lightsalmon", 0x7aa0ff}, {"lightseagreen", 0xaab220}, {"lightskyblue", 0xface87}, {"lightslategray", 0x998877},
    {"lightslategrey", 0x998877}, {"lightsteelblue", 0xdec4b0}, {"lightyellow", 0xe0ffff}, {"lime", 0x00ff00},
    {"limegreen", 0x32cd32}, {"linen", 0xe6f0fa}, {"magenta", 0xff00ff}, {"maroon", 0x000080},
    {"mediumaquamarine", 0xaacd66}, {"mediumblue", 0xcd0000}, {"mediumorchid", 0xd355ba}, {"mediumpurple", 0xdb7093},
    {"mediumseagreen", 0x71b33c}, {"mediumslateblue", 0xee687b}, {"mediumspringgreen", 0x9afa00},
    {"mediumturquoise", 0xccd148}, {"mediumvioletred", 0x8515c7}, {"midnightblue", 0x701919}, {"mintcream", 0xfafff5},
    {"mistyrose", 0xe1e4ff}, {"moccasin", 0xb5e4ff}, {"navajowhite", 0xaddeff}, {"navy", 0x800000},
    {"oldlace", 0xe6f5fd}, {"olive", 0x008080}, {"olivedrab", 0x238e6b}, {"orange", 0x00a5ff},
    {"orangered", 0x0045ff}, {"orchid", 0xd670da}, {"palegoldenrod", 0xaae8ee}, {"palegreen", 0x98fb98},
    {"paleturquoise", 0xeeeeaf}, {"palevioletred", 0x9370db}, {"papayawhip", 0xd5efff}, {"peachpuff", 0xb9daff},
    {"peru", 0x3f85cd}, {"pink", 0xcbc0ff}, {"plum", 0xdda0dd}, {"powderblue", 0xe6e0b0}, {"purple", 0x800080},
    {"red", 0x0000ff}, {"rosybrown", 0x8f8fbc}, {"royalblue", 0xe16941}, {"saddlebrown", 0x13458b},
    {"salmon", 0x7280fa}, {"sandybrown", 0x60a4f4}, {"seagreen", 0x578b2e}, {"seashell", 0xeef5ff},
    {"sienna", 0x2d52a0}, {"silver", 0xc0c0c0}, {"skyblue", 0xebce87}, {"slateblue", 0xcd5a6a},
    {"slategray", 0x908070}, {"slategrey", 0x908070}, {"snow", 0xfafaff}, {"springgreen", 0x7fff00},
    {"steelblue", 0xb48246}, {"tan", 0x8cb4d2}, {"teal", 0x808000}, {"thistle", 0xd8bfd8}, {"tomato", 0x4763ff},
    {"transparent", 0x000000}, {"turquoise", 0xd0e040}, {"violet", 0xee82ee}, {"wheat", 0xb3def5},
    {"white", 0xffffff}, {"whitesmoke", 0xf5f5f5}, {"yellow", 0x00ffff}, {"yellowgreen", 0x32cd9a},
};

std::optional<std::uint32_t> lookUp(std::span<const NamedValue> table, std::string_view name)
{
    const auto it = std::lower_bound(table.begin(), table.end(), name,
                                     [](const NamedValue &entry, std::string_view n) { return entry.name < n; });
    if (it == table.end() || it->name != name)
        return std::nullopt;
    return it->value;
}

// HTML's white space; a no-break space is text.
constexpr bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
constexpr bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
constexpr bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// A name as the tables hold it: ASCII in lower case. Names are short; a longer one or one outside ASCII is none of
// theirs, and stays none of theirs however it is cut.
constexpr std::size_t kMaxName = 32;
std::string asciiName(std::u16string_view text, bool lowerCase = true)
{
    std::string name;
    for (const char16_t c : text.substr(0, kMaxName))
        name += c < 0x80 ? char(lowerCase ? asciiLower(c) : c) : '?';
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
    for (std::size_t i = 0; i < text.size(); ++i)
        if (asciiLower(text[i]) != char16_t(lower[i]))
            return false;
    return true;
}

// What the reader knows of an element, by its name.
enum ElementFlag : std::uint16_t
{
    // takes no content: what follows is its sibling
    kVoid = 1 << 0,
    // starts and ends a line
    kBlock = 1 << 1,
    // its start tag ends an open paragraph
    kClosesParagraph = 1 << 2,
    // its content is no markup, up to its own end tag, and never shows
    kRawText = 1 << 3,
    // a table or a part of one, which rows belong to
    kTableSection = 1 << 4,
    // a table cell or caption, laid out as a line of its own
    kCell = 1 << 5,
    kBold = 1 << 6,
    kItalic = 1 << 7,
    kUnderline = 1 << 8,
    kStrike = 1 << 9,
    // keeps white space
    kPre = 1 << 10,
    // shows nothing of its content
    kHidden = 1 << 11,
};

struct Element
{
    std::string_view name;
    std::uint16_t flags;
};

// Sorted by name.
constexpr Element kElements[] = {
    {"address", kBlock | kClosesParagraph | kItalic},
    {"area", kVoid},
    {"article", kBlock | kClosesParagraph},
    {"aside", kBlock | kClosesParagraph},
    {"b", kBold},
    {"base", kVoid},
    {"basefont", kVoid},
    {"blockquote", kBlock | kClosesParagraph},
    {"body", kBlock},
    {"br", kVoid},
    {"caption", kBlock | kCell},
    {"center", kBlock | kClosesParagraph},
    {"cite", kItalic},
    {"col", kVoid},
    {"dd", kBlock},
    {"del", kStrike},
    {"details", kBlock | kClosesParagraph},
    {"dfn", kItalic},
    {"dialog", kBlock | kClosesParagraph},
    {"dir", kBlock | kClosesParagraph},
    {"div", kBlock | kClosesParagraph},
    {"dl", kBlock | kClosesParagraph},
    {"dt", kBlock},
    {"em", kItalic},
    {"embed", kVoid},
    {"fieldset", kBlock | kClosesParagraph},
    {"figcaption", kBlock | kClosesParagraph},
    {"figure", kBlock | kClosesParagraph},
    {"footer", kBlock | kClosesParagraph},
    {"form", kBlock | kClosesParagraph},
    {"frame", kVoid},
    {"h1", kBlock | kClosesParagraph | kBold},
    {"h2", kBlock | kClosesParagraph | kBold},
    {"h3", kBlock | kClosesParagraph | kBold},
    {"h4", kBlock | kClosesParagraph | kBold},
    {"h5", kBlock | kClosesParagraph | kBold},
    {"h6", kBlock | kClosesParagraph | kBold},
    {"head", kHidden},
    {"header", kBlock | kClosesParagraph},
    {"hr", kVoid | kBlock | kClosesParagraph},
    {"html", kBlock},
    {"i", kItalic},
    {"iframe", kRawText},
    {"img", kVoid},
    {"input", kVoid},
    {"ins", kUnderline},
    {"isindex", kVoid},
    {"keygen", kVoid},
    {"legend", kBlock},
    {"li", kBlock},
    {"link", kVoid},
    {"listing", kPre},
    {"main", kBlock | kClosesParagraph},
    {"menu", kBlock | kClosesParagraph},
    {"meta", kVoid},
    {"nav", kBlock | kClosesParagraph},
    {"noembed", kRawText},
    {"noframes", kRawText},
    {"ol", kBlock | kClosesParagraph},
    {"p", kBlock | kClosesParagraph},
    {"param", kVoid},
    {"pre", kBlock | kClosesParagraph | kPre},
    {"s", kStrike},
    {"script", kRawText},
    {"section", kBlock | kClosesParagraph},
    {"source", kVoid},
    {"strike", kStrike},
    {"strong", kBold},
    {"style", kRawText},
    {"summary", kBlock | kClosesParagraph},
    {"table", kBlock | kClosesParagraph | kTableSection},
    {"tbody", kBlock | kTableSection},
    {"td", kBlock | kCell},
    {"tfoot", kBlock | kTableSection},
    {"th", kBlock | kCell | kBold},
    {"thead", kBlock | kTableSection},
    {"title", kRawText},
    {"tr", kBlock},
    {"track", kVoid},
    {"u", kUnderline},
    {"ul", kBlock | kClosesParagraph},
    {"var", kItalic},
    {"wbr", kVoid},
    {"xmp", kRawText | kPre},
};

std::uint16_t elementFlags(std::string_view name)
{
    const auto it = std::lower_bound(std::begin(kElements), std::end(kElements), name,
                                     [](const Element &e, std::string_view n) { return e.name < n; });
    return it != std::end(kElements) && it->name == name ? it->flags : 0;
}

enum class WhiteSpace : std::uint8_t
{
    Normal,
    Pre,
    PreWrap,
    PreLine,
    NoWrap
};

// What an element gives the characters in it.
struct Style
{
    TColor colour = clWindowText;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool displayNone = false; // for the whole subtree, whatever it says
    bool invisible = false;   // visibility:hidden, which a child may undo
    WhiteSpace whiteSpace = WhiteSpace::Normal;

    bool shown() const { return !displayNone && !invisible; }
    bool collapsesSpaces() const { return whiteSpace != WhiteSpace::Pre && whiteSpace != WhiteSpace::PreWrap; }
    bool keepsLineBreaks() const { return !collapsesSpaces() || whiteSpace == WhiteSpace::PreLine; }
    TFontStyles styles() const
    {
        return TFontStyles((bold ? fsBold : 0) | (italic ? fsItalic : 0) | (underline ? fsUnderline : 0) |
                           (strike ? fsStrikeOut : 0));
    }
};

std::optional<int> colourPart(std::u16string_view text)
{
    text = trimmed(text);
    bool percent = false;
    if (!text.empty() && text.back() == u'%') {
        percent = true;
        text.remove_suffix(1);
    }
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    double value = 0;
    double scale = 0;
    for (const char16_t c : text) {
        if (c == u'.' && scale == 0) {
            scale = 1;
        } else if (isAsciiDigit(c)) {
            if (scale > 0)
                value += (scale /= 10) * (c - u'0');
            else
                value = value * 10 + (c - u'0');
        } else {
            return std::nullopt;
        }
    }
    if (percent)
        value = value * 255 / 100;
    return int(std::clamp(value, 0.0, 255.0) + 0.5);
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

// The colour forms copies carry: #rgb, #rrggbb, rgb() and rgba() with numbers or percentages, and the colour names.
std::optional<TColor> parseColour(std::u16string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == u'#') {
        text.remove_prefix(1);
        if (text.size() != 3 && text.size() != 6)
            return std::nullopt;
        std::array<int, 6> digits{};
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto d = hexDigit(text[i]);
            if (!d)
                return std::nullopt;
            digits[i] = *d;
        }
        if (text.size() == 3)
            return rgb(std::uint8_t(digits[0] * 17), std::uint8_t(digits[1] * 17), std::uint8_t(digits[2] * 17));
        return rgb(std::uint8_t(digits[0] * 16 + digits[1]), std::uint8_t(digits[2] * 16 + digits[3]),
                   std::uint8_t(digits[4] * 16 + digits[5]));
    }
    const std::size_t open = text.find(u'(');
    if (open != std::u16string_view::npos && text.back() == u')') {
        const std::string function = asciiName(trimmed(text.substr(0, open)));
        if (function != "rgb" && function != "rgba")
            return std::nullopt;
        std::u16string_view args = text.substr(open + 1, text.size() - open - 2);
        std::array<int, 3> parts{};
        for (int &part : parts) {
            const std::size_t comma = args.find(u',');
            const auto value = colourPart(args.substr(0, comma));
            if (!value)
                return std::nullopt;
            part = *value;
            args = comma == std::u16string_view::npos ? std::u16string_view() : args.substr(comma + 1);
        }
        return rgb(std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]));
    }
    if (const auto named = lookUp(kColourNames, asciiName(text)))
        return TColor(*named);
    return std::nullopt;
}

// The properties the reader follows, each with the place of the declaration that set it, so that of two rules of
// the same weight the later one wins.
enum Property : std::uint8_t
{
    Colour,
    Bold,
    Italic,
    Underline,
    Strike,
    DisplayNone,
    Visibility,
    WhiteSpaceMode,
    kProperties
};

class Declarations
{
public:
    void set(Property p, std::uint32_t value, std::uint32_t order) { m_values[p] = {true, order, value}; }

    // Takes what the other sets where it came later.
    void mergeLater(const Declarations &other)
    {
        for (std::size_t p = 0; p < kProperties; ++p)
            if (other.m_values[p].set && (!m_values[p].set || other.m_values[p].order >= m_values[p].order))
                m_values[p] = other.m_values[p];
    }
    // Takes whatever the other sets: it weighs more.
    void override(const Declarations &other)
    {
        for (std::size_t p = 0; p < kProperties; ++p)
            if (other.m_values[p].set)
                m_values[p] = other.m_values[p];
    }

    void applyTo(Style &style) const
    {
        const auto value = [this](Property p) { return m_values[p].value; };
        if (m_values[Colour].set)
            style.colour = value(Colour);
        if (m_values[Bold].set)
            style.bold = value(Bold) != 0;
        if (m_values[Italic].set)
            style.italic = value(Italic) != 0;
        if (m_values[Underline].set)
            style.underline = value(Underline) != 0;
        if (m_values[Strike].set)
            style.strike = value(Strike) != 0;
        if (m_values[DisplayNone].set && value(DisplayNone) != 0)
            style.displayNone = true;
        if (m_values[Visibility].set)
            style.invisible = value(Visibility) != 0;
        if (m_values[WhiteSpaceMode].set)
            style.whiteSpace = WhiteSpace(value(WhiteSpaceMode));
    }

private:
    struct Value
    {
        bool set = false;
        std::uint32_t order = 0;
        std::uint32_t value = 0;
    };
    std::array<Value, kProperties> m_values{};
};

std::optional<bool> weightIsBold(std::string_view word)
{
    if (word == "bold" || word == "bolder")
        return true;
    if (word == "normal" || word == "lighter")
        return false;
    if (word.size() == 3 && word[1] == '0' && word[2] == '0' && word[0] >= '1' && word[0] <= '9')
        return word[0] >= '6';
    return std::nullopt;
}

// Calls take(word) for each word of a value, in lower case.
template <typename Take> void forEachWord(std::u16string_view value, Take take)
{
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && (isSpace(value[i]) || value[i] == u','))
            ++i;
        const std::size_t from = i;
        while (i < value.size() && !isSpace(value[i]) && value[i] != u',')
            ++i;
        if (i > from)
            take(asciiName(value.substr(from, i - from)));
    }
}

void parseDeclaration(std::u16string_view name, std::u16string_view value, std::uint32_t order, Declarations &out)
{
    value = trimmed(value);
    if (const std::size_t bang = value.find(u'!'); bang != std::u16string_view::npos)
        value = trimmed(value.substr(0, bang));
    const std::string property = asciiName(trimmed(name));
    if (property == "color") {
        if (const auto colour = parseColour(value))
            out.set(Colour, *colour, order);
    } else if (property == "font-weight") {
        if (const auto bold = weightIsBold(asciiName(value)))
            out.set(Bold, *bold, order);
    } else if (property == "font-style") {
        const std::string style = asciiName(value);
        if (style == "italic" || style == "oblique" || style == "normal")
            out.set(Italic, style != "normal", order);
    } else if (property == "font") {
        forEachWord(value, [&](const std::string &word) {
            if (word == "italic" || word == "oblique")
                out.set(Italic, 1, order);
            else if (const auto bold = weightIsBold(word); bold && word != "normal")
                out.set(Bold, *bold, order);
        });
    } else if (property == "text-decoration" || property == "text-decoration-line") {
        forEachWord(value, [&](const std::string &word) {
            if (word == "underline") {
                out.set(Underline, 1, order);
            } else if (word == "line-through") {
                out.set(Strike, 1, order);
            } else if (word == "none") {
                out.set(Underline, 0, order);
                out.set(Strike, 0, order);
            }
        });
    } else if (property == "display") {
        out.set(DisplayNone, asciiName(value) == "none", order);
    } else if (property == "visibility") {
        const std::string visibility = asciiName(value);
        if (visibility == "hidden" || visibility == "collapse" || visibility == "visible")
            out.set(Visibility, visibility != "visible", order);
    } else if (property == "white-space") {
        const std::string mode = asciiName(value);
        const std::pair<std::string_view, WhiteSpace> modes[] = {{"normal", WhiteSpace::Normal},
                                                                  {"pre", WhiteSpace::Pre},
                                                                  {"pre-wrap", WhiteSpace::PreWrap},
                                                                  {"pre-line", WhiteSpace::PreLine},
                                                                  {"nowrap", WhiteSpace::NoWrap}};
        for (const auto &[word, ws] : modes)
            if (mode == word)
                out.set(WhiteSpaceMode, std::uint32_t(ws), order);
    }
}

// A declaration block: "name: value; ...". Each declaration gets the next place in order.
void parseDeclarations(std::u16string_view text, std::uint32_t &order, Declarations &out)
{
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(u';'), text.size());
        const std::u16string_view declaration = text.substr(0, end);
        if (const std::size_t colon = declaration.find(u':'); colon != std::u16string_view::npos)
            parseDeclaration(declaration.substr(0, colon), declaration.substr(colon + 1), order++, out);
        text = end < text.size() ? text.substr(end + 1) : std::u16string_view();
    }
}

// The rules of <style> elements whose selector is a single simple one: *, element, .class, element.class or #id.
// Anything else (descendants, children, pseudo-classes, attributes) is no rule here. Rules are kept by selector,
// merged, so that each element looks up a bounded number of them however many the sheet holds.
class StyleSheet
{
public:
    void parse(std::u16string_view text, std::uint32_t &order)
    {
        std::size_t i = 0;
        const std::size_t n = text.size();
        while (i < n) {
            const char16_t c = text[i];
            if (isSpace(c)) {
                ++i;
            } else if (text.substr(i, 2) == u"/*") {
                const std::size_t end = text.find(u"*/", i + 2);
                i = end == std::u16string_view::npos ? n : end + 2;
            } else if (text.substr(i, 4) == u"<!--") {
                i += 4;
            } else if (text.substr(i, 3) == u"-->") {
                i += 3;
            } else if (c == u'@') {
                i = skipAtRule(text, i);
            } else {
                const std::size_t open = text.find(u'{', i);
                if (open == std::u16string_view::npos)
                    return;
                const std::size_t close = std::min(text.find(u'}', open), n);
                Declarations declarations;
                parseDeclarations(text.substr(open + 1, close - open - 1), order, declarations);
                addRule(text.substr(i, open - i), declarations);
                i = close + 1;
            }
        }
    }

    bool empty() const { return m_rules.empty(); }

    // The declarations for an element, each selector weighing as CSS weighs it.
    Declarations match(std::string_view element, std::u16string_view classes, std::u16string_view id) const
    {
        Declarations result;
        if (m_kinds.universal)
            result.override(find(u"*"));
        std::u16string key(element.begin(), element.end());
        if (m_kinds.element)
            result.override(find(key));
        // Only the kinds of selector the sheet has are looked up: a page of class rules over thousands of elements
        // costs one lookup an element and class, not three.
        if (!classes.empty() && (m_kinds.byClass || m_kinds.elementAndClass)) {
            Declarations byClass;
            Declarations byElementAndClass;
            forEachClass(classes, [&](std::u16string_view name) {
                std::u16string classKey = u".";
                classKey += name;
                if (m_kinds.byClass)
                    byClass.mergeLater(find(classKey));
                if (m_kinds.elementAndClass)
                    byElementAndClass.mergeLater(find(key + classKey));
            });
            result.override(byClass);
            result.override(byElementAndClass);
        }
        if (!id.empty() && m_kinds.id) {
            std::u16string idKey = u"#";
            idKey += id;
            result.override(find(idKey));
        }
        return result;
    }

private:
    static std::size_t skipAtRule(std::u16string_view text, std::size_t i)
    {
        // Up to its ';', or past its block and every block nested in it.
        int depth = 0;
        for (; i < text.size(); ++i) {
            if (text[i] == u';' && depth == 0)
                return i + 1;
            if (text[i] == u'{')
                ++depth;
            if (text[i] == u'}' && --depth <= 0)
                return i + 1;
        }
        return i;
    }

    template <typename Take> static void forEachClass(std::u16string_view classes, Take take)
    {
        // A bounded number of classes each: an element with thousands would otherwise look up thousands of rules.
        constexpr int kMaxClasses = 16;
        int count = 0;
        std::size_t i = 0;
        while (i < classes.size() && count < kMaxClasses) {
            while (i < classes.size() && isSpace(classes[i]))
                ++i;
            const std::size_t from = i;
            while (i < classes.size() && !isSpace(classes[i]))
                ++i;
            if (i > from) {
                take(classes.substr(from, std::min<std::size_t>(i - from, kMaxName)));
                ++count;
            }
        }
    }

    static bool isNameChar(char16_t c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-' || c == u'_'; }

    // "*", "p", ".western", "p.western" or "#id" as its key, or nothing.
    static std::optional<std::u16string> simpleSelector(std::u16string_view selector)
    {
        selector = trimmed(selector);
        if (selector.empty() || selector.size() > 2 * kMaxName)
            return std::nullopt;
        if (selector == u"*")
            return std::u16string(selector);
        std::size_t i = 0;
        std::u16string key;
        while (i < selector.size() && isNameChar(selector[i]))
            key += asciiLower(selector[i++]);
        if (i < selector.size() && (selector[i] == u'.' || (selector[i] == u'#' && key.empty()))) {
            key += selector[i++];
            const std::size_t from = i;
            while (i < selector.size() && isNameChar(selector[i]))
                key += selector[i++];
            if (i == from)
                return std::nullopt;
        }
        if (i != selector.size() || key.empty())
            return std::nullopt;
        return key;
    }

    void addRule(std::u16string_view selectors, const Declarations &declarations)
    {
        while (!selectors.empty()) {
            const std::size_t comma = std::min(selectors.find(u','), selectors.size());
            if (const auto key = simpleSelector(selectors.substr(0, comma))) {
                m_rules[*key].mergeLater(declarations);
                noteKind(*key);
            }
            selectors = comma < selectors.size() ? selectors.substr(comma + 1) : std::u16string_view();
        }
    }

    void noteKind(std::u16string_view key)
    {
        if (key == u"*")
            m_kinds.universal = true;
        else if (key.front() == u'#')
            m_kinds.id = true;
        else if (key.front() == u'.')
            m_kinds.byClass = true;
        else if (key.find(u'.') != std::u16string_view::npos)
            m_kinds.elementAndClass = true;
        else
            m_kinds.element = true;
    }

    const Declarations &find(const std::u16string &key) const
    {
        static const Declarations none;
        const auto it = m_rules.find(key);
        return it == m_rules.end() ? none : it->second;
    }

    std::unordered_map<std::u16string, Declarations> m_rules;
    struct
    {
        bool universal = false;
        bool element = false;
        bool byClass = false;
        bool elementAndClass = false;
        bool id = false;
    } m_kinds;
};

struct Attributes
{
    std::u16string_view style;
    std::u16string_view classes;
    std::u16string_view id;
    std::u16string_view colour;
    bool hasColour = false;
    bool selfClosed = false;
};

// One open element.
struct Open
{
    std::string name;
    Style style;
    std::uint16_t flags;
    // Where in the stack the innermost open block, row and table (or table section) are, counting from 1; 0 for none.
    std::uint32_t innermostBlock = 0;
    std::uint32_t row = 0;
    std::uint32_t table = 0;
};

class Reader
{
public:
    Reader(std::u16string_view html, std::size_t maxChars)
        : m_in(html.substr(0, std::min(html.size(), kMaxHtmlUnits)))
        , m_cutAtEnd(html.size() > kMaxHtmlUnits)
        , m_maxChars(maxChars)
        , m_text(maxChars)
    {
    }

    HtmlText run()
    {
        std::size_t i = 0;
        while (i < m_in.size() && !m_stopped)
            i = m_in[i] == u'<' ? markup(i) : text(i);
        if (!m_stopped && m_cutAtEnd)
            m_cut = true;
        endBlock();
        // A paste of nothing but spaces and line breaks is what it holds, as a copy of just those is.
        if (!m_seenText)
            for (const FormattedChar &c : m_blankOnly)
                if (!m_text.append(c))
                    break;
        return {m_text.take(), m_cut};
    }

private:
    enum class Space : std::uint8_t
    {
        AtLineStart, // white space here shows nothing
        AfterText,   // white space here becomes one space
        Pending      // one space waits for what follows
    };

    const Style &style() const { return m_open.empty() ? m_rootStyle : m_open.back().style; }

    void cut()
    {
        m_cut = true;
        m_stopped = true;
    }

    // --- markup ---

    std::size_t markup(std::size_t i)
    {
        const std::size_t n = m_in.size();
        const char16_t next = i + 1 < n ? m_in[i + 1] : 0;
        if (next == u'!' || next == u'?') {
            m_eatSpace = false;
            if (m_in.substr(i, 4) == u"<!--") {
                const std::size_t close = m_in.find(u"-->", i + 4);
                const std::size_t end = close == std::u16string_view::npos ? n : close + 3;
                const std::u16string_view body = m_in.substr(i + 4, (close == std::u16string_view::npos ? n : close) - i - 4);
                // Windows' "HTML Format" marks what was copied with these, and programs (Wine among them) pad the
                // fragment with line breaks of their own, which are no part of the copy.
                if (body == u"StartFragment" || body == u"EndFragment") {
                    if (m_space == Space::Pending)
                        m_space = Space::AfterText;
                    m_eatSpace = true;
                }
                return end;
            }
            const std::size_t close = m_in.find(u'>', i);
            return close == std::u16string_view::npos ? n : close + 1;
        }
        if (next == u'/' && i + 2 < n && isAsciiLetter(m_in[i + 2]))
            return endTag(i);
        if (isAsciiLetter(next))
            return startTag(i);
        return text(i, true);
    }

    std::size_t nameEnd(std::size_t j) const
    {
        while (j < m_in.size() && !isSpace(m_in[j]) && m_in[j] != u'/' && m_in[j] != u'>')
            ++j;
        return j;
    }

    // Past the attributes and the '>' of a tag whose name ends at j; the attributes the reader follows go to attrs.
    std::size_t attributes(std::size_t j, Attributes &attrs) const
    {
        const std::size_t n = m_in.size();
        while (j < n) {
            while (j < n && isSpace(m_in[j]))
                ++j;
            if (j >= n)
                break;
            if (m_in[j] == u'>')
                return j + 1;
            if (m_in[j] == u'/') {
                attrs.selfClosed = j + 1 < n && m_in[j + 1] == u'>';
                ++j;
                continue;
            }
            const std::size_t from = j;
            while (j < n && !isSpace(m_in[j]) && m_in[j] != u'=' && m_in[j] != u'>' && !(m_in[j] == u'/' && j > from))
                ++j;
            if (j == from)
                ++j; // a lone '=' or the like
            const std::u16string_view name = m_in.substr(from, j - from);
            while (j < n && isSpace(m_in[j]))
                ++j;
            std::u16string_view value;
            if (j < n && m_in[j] == u'=') {
                ++j;
                while (j < n && isSpace(m_in[j]))
                    ++j;
                if (j < n && (m_in[j] == u'"' || m_in[j] == u'\'')) {
                    const char16_t quote = m_in[j];
                    const std::size_t close = m_in.find(quote, j + 1);
                    const std::size_t end = close == std::u16string_view::npos ? n : close;
                    value = m_in.substr(j + 1, end - j - 1);
                    j = std::min(end + 1, n);
                } else {
                    const std::size_t start = j;
                    while (j < n && !isSpace(m_in[j]) && m_in[j] != u'>')
                        ++j;
                    value = m_in.substr(start, j - start);
                }
            }
            attrs.selfClosed = false;
            if (equalsIgnoringCase(name, "style"))
                attrs.style = value;
            else if (equalsIgnoringCase(name, "class"))
                attrs.classes = value;
            else if (equalsIgnoringCase(name, "id"))
                attrs.id = value;
            else if (equalsIgnoringCase(name, "color")) {
                attrs.colour = value;
                attrs.hasColour = true;
            }
        }
        return n;
    }

    bool countTag()
    {
        m_eatSpace = false;
        if (++m_tags > kMaxHtmlTags) {
            cut();
            return false;
        }
        return true;
    }

    std::size_t endTag(std::size_t i)
    {
        const std::size_t nameTo = nameEnd(i + 2);
        const std::string name = asciiName(m_in.substr(i + 2, nameTo - i - 2));
        const std::size_t close = m_in.find(u'>', nameTo);
        const std::size_t end = close == std::u16string_view::npos ? m_in.size() : close + 1;
        if (!countTag())
            return i;
        if (name == "br") {
            lineBreak();
            return end;
        }
        const auto open = m_openCount.find(name);
        if (open == m_openCount.end() || open->second == 0)
            return end;
        while (!m_open.empty()) {
            const bool last = m_open.back().name == name;
            pop();
            if (last)
                break;
        }
        return end;
    }

    // A table cell that holds nothing but white space up to its end: where what is left out of it ends, or 0.
    std::size_t emptyCellEnd(std::size_t j) const
    {
        const std::size_t n = m_in.size();
        while (j < n && isSpace(m_in[j]))
            ++j;
        if (j + 1 >= n || m_in[j] != u'<')
            return 0;
        const bool closing = m_in[j + 1] == u'/';
        const std::size_t from = j + (closing ? 2 : 1);
        const std::string name = asciiName(m_in.substr(from, nameEnd(from) - from));
        if (closing && (name == "td" || name == "th")) {
            const std::size_t close = m_in.find(u'>', from);
            return close == std::u16string_view::npos ? n : close + 1;
        }
        if (closing)
            return name == "tr" || (elementFlags(name) & kTableSection) ? j : 0;
        return name == "td" || name == "th" || name == "tr" ? j : 0;
    }

    std::size_t startTag(std::size_t i)
    {
        const std::size_t nameTo = nameEnd(i + 1);
        const std::string name = asciiName(m_in.substr(i + 1, nameTo - i - 1));
        Attributes attrs;
        const std::size_t end = attributes(nameTo, attrs);
        if ((name == "td" || name == "th") && !attrs.selfClosed) {
            // Spreadsheets copy rows of empty cells by the thousand; they show nothing and count for nothing.
            if (const std::size_t cellEnd = emptyCellEnd(end))
                return cellEnd;
        }
        if (!countTag())
            return i;
        const std::uint16_t flags = elementFlags(name);
        if (flags & kRawText) {
            const std::size_t close = rawTextEnd(end, name);
            if (name == "style")
                readStyleSheet(m_in.substr(end, close - end));
            if (close < m_in.size() && !countTag())
                return i;
            const std::size_t gt = m_in.find(u'>', close);
            return gt == std::u16string_view::npos ? m_in.size() : gt + 1;
        }
        closeImplied(name, flags);
        if (name == "br") {
            lineBreak();
            return end;
        }
        if (name == "img") {
            image();
            return end;
        }
        const bool block = (flags & kBlock) != 0;
        if (block)
            endBlock();
        if ((flags & kVoid) || attrs.selfClosed) {
            // An <hr> is a line of its own.
            if (name == "hr" && style().shown())
                m_blockHasContent = true;
            if (block)
                endBlock();
            return end;
        }
        if (m_open.size() >= kMaxHtmlDepth) {
            cut();
            return i;
        }
        push(name, flags, attrs);
        return end;
    }

    std::size_t rawTextEnd(std::size_t from, std::string_view name) const
    {
        for (std::size_t j = m_in.find(u"</", from); j != std::u16string_view::npos; j = m_in.find(u"</", j + 2)) {
            const std::u16string_view candidate = m_in.substr(j + 2, name.size());
            if (equalsIgnoringCase(candidate, name))
                return j;
        }
        return m_in.size();
    }

    void readStyleSheet(std::u16string_view sheet)
    {
        // Past its limit, style sheet text is left out: cheap to skip, and no copy carries that much.
        const std::size_t room = kMaxStyleSheetUnits - std::min(m_styleUnits, kMaxStyleSheetUnits);
        sheet = sheet.substr(0, std::min(sheet.size(), room));
        m_styleUnits += sheet.size();
        m_sheet.parse(sheet, m_order);
    }

    // Pops the open elements above the one at position k (counted from 1), and it too.
    void popTo(std::uint32_t k)
    {
        while (m_open.size() >= k && k > 0)
            pop();
    }

    bool innermostBlockIs(std::string_view name) const
    {
        if (m_open.empty())
            return false;
        const std::uint32_t b = m_open.back().innermostBlock;
        return b > 0 && m_open[b - 1].name == name;
    }

    void popAbove(std::uint32_t k)
    {
        while (m_open.size() > k)
            pop();
    }

    // The elements a start tag closes without saying so. Each step finds what it closes in the stack in one look, so
    // that no tag costs more than the elements it closes.
    void closeImplied(const std::string &name, std::uint16_t flags)
    {
        if (m_open.empty())
            return;
        if (name == "td" || name == "th") {
            if (const std::uint32_t row = m_open.back().row)
                popAbove(row);
        } else if (name == "tr") {
            if (const std::uint32_t table = m_open.back().table)
                popAbove(table);
        } else if (name == "thead" || name == "tbody" || name == "tfoot" || name == "caption") {
            if (const std::uint32_t table = m_open.back().table)
                popAbove(m_open[table - 1].name == "table" ? table : table - 1);
        } else if (name == "li" || name == "dt" || name == "dd") {
            while (innermostBlockIs("p"))
                popTo(m_open.back().innermostBlock);
            if (innermostBlockIs(name) || (name != "li" && (innermostBlockIs("dt") || innermostBlockIs("dd"))))
                popTo(m_open.back().innermostBlock);
        } else if (name == "body") {
            if (m_head > 0)
                popTo(m_head);
        }
        if ((flags & kClosesParagraph) && innermostBlockIs("p"))
            popTo(m_open.back().innermostBlock);
    }

    void push(const std::string &name, std::uint16_t flags, const Attributes &attrs)
    {
        Style s = style();
        s.bold = s.bold || (flags & kBold);
        s.italic = s.italic || (flags & kItalic);
        s.underline = s.underline || (flags & kUnderline);
        s.strike = s.strike || (flags & kStrike);
        if (flags & kPre)
            s.whiteSpace = WhiteSpace::Pre;
        s.displayNone = s.displayNone || (flags & kHidden);
        if (attrs.hasColour && name == "font")
            if (const auto colour = parseColour(attrs.colour))
                s.colour = *colour;
        Declarations declarations;
        if (!m_sheet.empty())
            declarations = m_sheet.match(name, attrs.classes, attrs.id);
        if (!attrs.style.empty()) {
            Declarations inline_;
            parseDeclarations(attrs.style, m_order, inline_);
            declarations.override(inline_);
        }
        declarations.applyTo(s);

        Open open{name, s, flags};
        const bool block = (flags & kBlock) != 0;
        const std::uint32_t self = std::uint32_t(m_open.size() + 1);
        if (!m_open.empty()) {
            open.innermostBlock = m_open.back().innermostBlock;
            open.row = m_open.back().row;
            open.table = m_open.back().table;
        }
        if (block)
            open.innermostBlock = self;
        if (name == "tr")
            open.row = self;
        if (flags & kTableSection) {
            open.table = self;
            open.row = 0;
        }
        if (flags & kCell)
            ++m_cells;
        if (name == "head" && m_head == 0)
            m_head = self;
        ++m_openCount[name];
        m_open.push_back(std::move(open));
    }

    void pop()
    {
        Open &top = m_open.back();
        if (top.flags & kBlock)
            endBlock();
        if (top.flags & kCell)
            --m_cells;
        if (m_head == m_open.size())
            m_head = 0;
        --m_openCount[top.name];
        m_open.pop_back();
    }

    // --- text ---

    std::size_t entity(std::size_t i, char32_t &codePoint) const
    {
        // "&name;", "&#123;" or "&#x7b;"; anything else is the '&' itself.
        codePoint = u'&';
        const std::size_t n = m_in.size();
        std::size_t j = i + 1;
        constexpr std::size_t kMaxEntity = 12;
        if (j < n && m_in[j] == u'#') {
            ++j;
            const bool hex = j < n && (m_in[j] == u'x' || m_in[j] == u'X');
            if (hex)
                ++j;
            std::uint32_t value = 0;
            const std::size_t from = j;
            while (j < n && j - from < kMaxEntity) {
                const auto digit = hex ? hexDigit(m_in[j]) : (isAsciiDigit(m_in[j]) ? std::optional<int>(m_in[j] - u'0') : std::nullopt);
                if (!digit)
                    break;
                value = value * (hex ? 16 : 10) + std::uint32_t(*digit);
                if (value > 0x10FFFF)
                    value = 0x110000;
                ++j;
            }
            if (j == from || j >= n || m_in[j] != u';')
                return i + 1;
            // HTML reads 128 to 159 as Windows-1252, as browsers do.
            if (value >= 0x80 && value <= 0x9F)
                value = toUnicode(static_cast<unsigned char>(value));
            codePoint = value == 0 || value > 0x10FFFF ? 0xFFFD : char32_t(value);
            return j + 1;
        }
        const std::size_t from = j;
        while (j < n && j - from <= kMaxEntity && (isAsciiLetter(m_in[j]) || isAsciiDigit(m_in[j])))
            ++j;
        if (j == from || j >= n || m_in[j] != u';')
            return i + 1;
        const auto value = lookUp(kEntities, asciiName(m_in.substr(from, j - from), false));
        if (!value)
            return i + 1;
        codePoint = char32_t(*value);
        return j + 1;
    }

    // Text up to the next markup; literalLt: the '<' at i starts none.
    std::size_t text(std::size_t i, bool literalLt = false)
    {
        const std::size_t n = m_in.size();
        while (i < n && !m_stopped) {
            const char16_t c = m_in[i];
            if (c == u'<' && !literalLt)
                return i;
            literalLt = false;
            if (!style().shown()) {
                ++i;
                continue;
            }
            if (isSpace(c)) {
                whiteSpace(c);
                ++i;
                continue;
            }
            m_eatSpace = false;
            char32_t codePoint = c;
            std::size_t next = i + 1;
            if (c == u'&') {
                next = entity(i, codePoint);
            } else if (c >= 0xD800 && c <= 0xDBFF && next < n && m_in[next] >= 0xDC00 && m_in[next] <= 0xDFFF) {
                codePoint = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (m_in[next] - 0xDC00);
                ++next;
            }
            character(codePoint);
            i = next;
        }
        return i;
    }

    void whiteSpace(char16_t c)
    {
        m_composer.reset();
        const Style &s = style();
        if (s.keepsLineBreaks() && c == u'\n') {
            lineBreak();
            return;
        }
        if (!s.collapsesSpaces()) {
            // A CR of a CR LF, or on its own, is no character of the text.
            if (c != u'\r')
                push({c == u'\t' ? static_cast<unsigned char>('\t') : static_cast<unsigned char>(' '), s.colour, s.styles()});
            return;
        }
        if (m_eatSpace)
            return;
        if (m_space == Space::AfterText) {
            m_space = Space::Pending;
            m_pendingSpace = {static_cast<unsigned char>(' '), s.colour, s.styles()};
        }
    }

    void flushSpace()
    {
        if (m_space == Space::Pending) {
            m_space = Space::AfterText;
            push(m_pendingSpace);
        }
    }

    void character(char32_t codePoint)
    {
        flushSpace();
        m_space = Space::AfterText;
        const NfcComposer::Step step = m_composer.next(codePoint);
        const auto byte = bannerByte(step.codePoint);
        if (step.replacesLast && !m_line.empty()) {
            // The composer only joins a character to the one pushed last.
            m_line.back().ch = byte.value_or(kReplacement);
            return;
        }
        if (!byte) {
            m_composer.reset();
            return;
        }
        const Style &s = style();
        push({*byte, s.colour, s.styles()});
    }

    void lineBreak()
    {
        if (!style().shown())
            return;
        flushSpace();
        m_composer.reset();
        const Style &s = style();
        push({kLineBreak, s.colour, s.styles()});
        m_space = Space::AtLineStart;
    }

    void image()
    {
        // An image shows no character, but it stands between the spaces around it.
        if (!style().shown())
            return;
        flushSpace();
        m_composer.reset();
        m_blockHasContent = true;
        m_space = Space::AfterText;
    }

    void push(const FormattedChar &c)
    {
        m_blockHasContent = true;
        if (m_line.empty()) {
            m_lineInCell = m_cells > 0;
            // Cells are laid out without the spaces around their text; the ones before it never count.
            if (m_lineInCell && c.ch == ' ')
                return;
        }
        if (c.ch != ' ' && c.ch != kLineBreak)
            m_lineShows = true;
        if (m_line.size() <= m_maxChars) {
            m_line.push_back(c);
        } else if (m_lineShows && c.ch != ' ') {
            // A line longer than all the room there is: what fits of it is taken, which truncates the text, and
            // nothing after it can be. It goes as it stands, even in a cell: more follows its spaces at the end.
            // A space here proves nothing yet, since a cell's spaces at its end go, so the line waits for more.
            m_lineInCell = false;
            endBlock();
            m_stopped = true;
        }
    }

    // Ends the block being read: its line goes to the text by the rules of a paragraph.
    void endBlock()
    {
        if (!m_blockHasContent) {
            m_space = Space::AtLineStart;
            return;
        }
        // White space at a block's end stays, as it does in the toolkit's own import.
        flushSpace();
        const bool blank = !m_lineShows;
        if (blank && !m_seenText && !m_lineInCell && m_blankOnly.size() <= m_maxChars) {
            if (!m_blankOnly.empty())
                m_blankOnly.push_back({kLineBreak, kBlack, {}});
            m_blankOnly.insert(m_blankOnly.end(), m_line.begin(), m_line.end());
        }
        // An empty cell is no line, and nor are blank lines before the first text; blank lines at the end are
        // none either, since they only wait for text that never comes.
        if (!(blank && (m_lineInCell || !m_seenText))) {
            if (m_seenText)
                m_text.breakParagraph();
            m_seenText = m_seenText || !blank;
            if (m_lineInCell) {
                // Cells are laid out on their own, without the spaces around their text (push() left out the ones
                // before it).
                while (!m_line.empty() && m_line.back().ch == ' ')
                    m_line.pop_back();
            }
            for (const FormattedChar &c : m_line) {
                if (blank)
                    m_text.appendWaiting(c);
                else if (!m_text.append(c))
                    break;
            }
            if (m_text.truncated())
                m_stopped = true;
        }
        m_line.clear();
        m_lineShows = false;
        m_lineInCell = false;
        m_blockHasContent = false;
        m_space = Space::AtLineStart;
        m_composer.reset();
    }

    std::u16string_view m_in;
    bool m_cutAtEnd;
    std::size_t m_maxChars;
    RichTextBuilder m_text;

    Style m_rootStyle;
    std::vector<Open> m_open;
    std::unordered_map<std::string, std::uint32_t> m_openCount;
    std::uint32_t m_cells = 0;
    std::uint32_t m_head = 0;
    StyleSheet m_sheet;
    std::uint32_t m_order = 0;
    std::size_t m_styleUnits = 0;
    std::size_t m_tags = 0;

    std::vector<FormattedChar> m_line;
    bool m_lineShows = false;
    bool m_lineInCell = false;
    bool m_blockHasContent = false;
    bool m_seenText = false;
    // The blank lines before any text, for a paste that has nothing else.
    std::vector<FormattedChar> m_blankOnly;
    Space m_space = Space::AtLineStart;
    FormattedChar m_pendingSpace;
    bool m_eatSpace = false;
    NfcComposer m_composer;

    bool m_cut = false;
    bool m_stopped = false;
};

} // namespace

HtmlText readHtml(std::u16string_view html, std::size_t maxChars) { return Reader(html, maxChars).run(); }

} // namespace composition
