/*
 * Looks up the names HTML gives to characters, colours and elements. Each lookup is a binary
 * search over a constant table sorted by name. The tables are ordered by plain byte comparison,
 * the same order std::string_view's operator< uses, so upper case sorts before lower case: "AElig"
 * comes before "Aacute" because 'E' is below 'a'. An entry put out of that order goes unnoticed at
 * compile time, and it makes lookups of it and of its neighbours miss silently. The character and
 * colour lookups share one search, and the element lookup has its own.
 */
#include "composition/html/Names.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace composition::html {

namespace {

// One row of the character or colour table. The value is a code point in the first and a colour
// packed as the table's comment says in the second.
struct NamedValue
{
    // Compared exactly and by case, so "Auml" and "auml" are two rows, and "gray" and "grey" each
    // need their own row.
    std::string_view name;
    // Wide enough for any code point up to 0x10FFFF and for a 24-bit colour.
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

// Binary search over a table that must be sorted by name. It returns the value of the row whose
// name equals the one asked for, or nothing when there is no such row.
std::optional<std::uint32_t> lookUp(std::span<const NamedValue> table, std::string_view name)
{
    // The comparator takes a row on the left and the sought name on the right, which lets
    // lower_bound search rows by a bare string_view. The result is the first row whose name is not
    // less than the one sought.
    const auto it = std::lower_bound(table.begin(), table.end(), name,
                                     [](const NamedValue &entry, std::string_view n) { return entry.name < n; });
    // lower_bound finds only where the name would go, so a miss lands on the next name up, or on
    // the end. The equality test turns both cases into nullopt. For example, "ampx" lands on "and"
    // and is rejected here.
    if (it == table.end() || it->name != name)
        return std::nullopt;
    // If the table held the same name twice, the first of them would be returned, because
    // lower_bound stops at the first row not less than the name.
    return it->value;
}

// One row of the element table. Its flags are the ElementFlag bits ORed together, so "h1" is a
// block that closes a paragraph and also sets bold.
struct Element
{
    // Must be lower case to be found, because the search compares exactly. Callers lower the name
    // before asking.
    std::string_view name;
    // Sixteen bits hold every ElementFlag, the highest of which is kHidden at 1 << 11.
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
    {"noscript", kHidden},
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
    {"template", kHidden},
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

} // namespace

// Maps a reference name without its '&' and ';' to its code point. For example, "amp" gives 0x26
// and "apos" gives 0x27. Case counts, so "Auml" and "auml" give different letters, and "AMP" gives
// nothing.
std::optional<char32_t> characterReference(std::string_view name)
{
    // The raw 32-bit value, or nothing when the name is not in the table.
    const auto value = lookUp(kEntities, name);
    // Only a name found in the table becomes a character. The table's values are all code points,
    // so the narrowing cast loses nothing.
    return value ? std::optional<char32_t>(char32_t(*value)) : std::nullopt;
}

// Maps a lower-case colour name to its packed value. For example, "red", given as 0x0000ff, has
// its red in the lowest byte, and "blue", 0xff0000, has its blue in the highest. Names that are
// spelt two ways, such as "darkgray" and "darkgrey", each have a row of their own.
std::optional<TColor> colourName(std::string_view name)
{
    // The same search the character references use, run over the colour table.
    const auto value = lookUp(kColourNames, name);
    // A name that is not in the table yields nullopt rather than any default colour, so the caller
    // can tell "no such name" from black.
    return value ? std::optional<TColor>(TColor(*value)) : std::nullopt;
}

// Returns the ORed flags of a known element. An unknown name, or one that is not in lower case,
// gives 0, which the reader treats as an element with no effect of its own.
std::uint16_t elementFlags(std::string_view name)
{
    // A search of the same kind as lookUp, written out here because the rows are Element rather
    // than NamedValue.
    const auto it = std::lower_bound(std::begin(kElements), std::end(kElements), name,
                                     [](const Element &e, std::string_view n) { return e.name < n; });
    // Both conditions are needed: the position may be the end, or it may hold the next name up.
    return it != std::end(kElements) && it->name == name ? it->flags : 0;
}

} // namespace composition::html
