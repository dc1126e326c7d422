#include "composition/CharacterSearch.h"

#include "composition/CharacterNames.h"
#include "composition/Cp1252.h"
#include "composition/Palette.h"
#include "composition/Unicode.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

namespace composition {

namespace {

struct OtherName
{
    unsigned char byte;
    std::string_view name; // UTF-8, as the names are
};

// Names players use beside the palette's own, where those would not find the character as a whole word: the old
// spelling, the word the name only begins with, the English word, the nickname, and the currency alone where the name
// is one compound ("Eurozeichen"). "Copyright" needs no entry: "Copyright-Zeichen" holds it as a word.
constexpr OtherName kOtherNames[] = {
    {0x80, "Euro"},
    {'$', "Dollar"},
    {0xA2, "Cent"},
    {0xA3, "Pfund"},
    {0xA5, "Yen"},
    {0xA7, "Paragraph"},
    {0xB0, "Grad"},
    {0xAE, "Eingetragene Marke"},
    {0x99, "TM"},
    {'&', "Ampersand"},
    {'#', "Hashtag"},
    {'*', "Stern"},
    {'/', "Slash"},
    {'|', "Pipe"},
    {'^', "Dach"},
    {' ', "Leertaste"},
    {0x86, "Dolch"},
    {0x87, "Doppeldolch"},
    {0x85, "Drei Punkte"},
    {0x95, "Bullet"},
    {0x96, "Halbgeviertstrich"},
    {0xB2, "Quadrat"},
    {0xB3, "Kubik"},
    {0xD7, "Mal"},
    {0xF7, "Durch"},
    {0x84, "Gänsefüßchen unten"},
    {0x93, "Gänsefüßchen oben"},
    {'\'', "Hochkomma"},
    {0x92, "Hochkomma"},
};

// How well one typed word fits a character; the lower the better. A character ranks by its weakest word.
enum class Fit : unsigned char
{
    Itself,  // the character itself
    AsSpelt, // a whole word of a name as spelt, ä or ae, ß or ss, or the whole Alt code
    Folded,  // a whole word once ä is a, ö o and ü u
    Start,   // the start of a word or of the Alt code
    Typo,    // one typo off a word or its start
    None,
};

// A marker for a character Windows-1252 lacks: no name holds it, so it fits nothing.
constexpr unsigned char kNoByte = 0;

unsigned char lower(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A:
        return 0x9A; // Š
    case 0x8C:
        return 0x9C; // Œ
    case 0x9F:
        return 0xFF; // Ÿ
    default:
        return c;
    }
}

// Case gone, and the umlauts and ß written as without them: ä as ae, ß as ss.
std::string spelt(std::string_view word)
{
    std::string out;
    for (const char c : word) {
        switch (const unsigned char low = lower(static_cast<unsigned char>(c))) {
        case 0xE4:
            out += "ae";
            break;
        case 0xF6:
            out += "oe";
            break;
        case 0xFC:
            out += "ue";
            break;
        case 0xDF:
            out += "ss";
            break;
        default:
            out += char(low);
        }
    }
    return out;
}

// As spelt, and then ae, oe and ue as a, o and u.
std::string folded(std::string_view speltWord)
{
    std::string out;
    for (const char c : speltWord)
        if (c != 'e' || out.empty() || (out.back() != 'a' && out.back() != 'o' && out.back() != 'u'))
            out += c;
    return out;
}

bool isSeparator(unsigned char c) { return c == ' ' || c == '-' || c == '(' || c == ')'; }

bool isDigits(std::string_view word)
{
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Whether the typed word is at most one typo (a letter wrong, missing or extra, two neighbours swapped) off the
// word or one of its starts: the optimal string alignment distance, with the rest of the word free.
bool oneTypoOff(std::string_view typed, std::string_view word)
{
    const std::size_t n = typed.size(), m = word.size();
    if (n > m + 1)
        return false;
    // Three rows of the distance table: i - 2, i - 1 and i; words are short, so they live on the stack.
    constexpr std::size_t kMaxWord = 64;
    if (m >= kMaxWord)
        return false;
    std::array<std::array<unsigned char, kMaxWord + 1>, 3> rows{};
    for (std::size_t j = 0; j <= m; ++j)
        rows[0][j] = static_cast<unsigned char>(std::min<std::size_t>(j, 2));
    for (std::size_t i = 1; i <= n; ++i) {
        auto &row = rows[i % 3];
        const auto &up = rows[(i - 1) % 3];
        const auto &upUp = rows[(i + 1) % 3];
        row[0] = static_cast<unsigned char>(std::min<std::size_t>(i, 2));
        for (std::size_t j = 1; j <= m; ++j) {
            const bool same = typed[i - 1] == word[j - 1];
            int best = std::min({up[j] + 1, row[j - 1] + 1, up[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && typed[i - 1] == word[j - 2] && typed[i - 2] == word[j - 1])
                best = std::min(best, upUp[j - 2] + 1);
            // Anything past one typo counts as two: the table only needs to tell 0, 1 and more apart.
            row[j] = static_cast<unsigned char>(std::min(best, 2));
        }
    }
    const auto &last = rows[n % 3];
    return *std::min_element(last.begin(), last.begin() + m + 1) <= 1;
}

struct NameWord
{
    std::string spelt;
    std::string folded;
};

struct Searchable
{
    unsigned char byte;
    std::vector<NameWord> words;
    std::vector<std::string> speltNames;  // each name's words as spelt, one space apart
    std::vector<std::string> foldedNames; // and folded
    std::array<std::string, 3> codes;     // the Alt code with its leading zeros, "0065", "065", "65"
};

// A name's UTF-8 as Windows-1252 bytes; the names hold no character the code page lacks.
std::string cp1252(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += char(fromUnicode(cp));
        i += length;
    }
    return out;
}

void addName(Searchable &entry, std::string_view utf8Name)
{
    const std::string name = cp1252(utf8Name);
    std::string speltWhole, foldedWhole;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !isSeparator(static_cast<unsigned char>(name[i])))
            continue;
        if (i > start) {
            NameWord word;
            word.spelt = spelt(std::string_view(name).substr(start, i - start));
            word.folded = folded(word.spelt);
            speltWhole += (speltWhole.empty() ? "" : " ") + word.spelt;
            foldedWhole += (foldedWhole.empty() ? "" : " ") + word.folded;
            entry.words.push_back(std::move(word));
        }
        start = i + 1;
    }
    entry.speltNames.push_back(std::move(speltWhole));
    entry.foldedNames.push_back(std::move(foldedWhole));
}

struct Index
{
    std::vector<Searchable> chars;       // in palette order
    std::vector<std::string> vocabulary; // every folded word of every name, sorted

    Index()
    {
        for (const std::string &line : paletteLines()) {
            for (const char c : line) {
                Searchable entry;
                entry.byte = static_cast<unsigned char>(c);
                addName(entry, characterName(entry.byte));
                for (const OtherName &other : kOtherNames)
                    if (other.byte == entry.byte)
                        addName(entry, other.name);
                const std::string code = std::to_string(unsigned(entry.byte));
                const std::string padded = std::string(4 - code.size(), '0') + code;
                entry.codes = {padded, padded.substr(1), code};
                for (const NameWord &word : entry.words)
                    vocabulary.push_back(word.folded);
                chars.push_back(std::move(entry));
            }
        }
        std::sort(vocabulary.begin(), vocabulary.end());
        vocabulary.erase(std::unique(vocabulary.begin(), vocabulary.end()), vocabulary.end());
    }

    bool isWord(const std::string &foldedWord) const
    {
        return std::binary_search(vocabulary.begin(), vocabulary.end(), foldedWord);
    }
};

const Index &index()
{
    static const Index instance;
    return instance;
}

// One word as typed, ready to be compared.
struct TypedWord
{
    unsigned char itself = kNoByte; // the character, when the word was one character on its own
    std::string spelt;
    std::string folded;
    bool digits = false;
    bool known = false;     // a word of some name, so no typo
    bool wholeOnly = false; // finished and known: it means that word
};

// What was typed as Windows-1252 bytes, composed first, with kNoByte for a character the code page lacks.
std::string typedBytes(std::u16string_view typed)
{
    std::string out;
    NfcComposer composer;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        char32_t cp = typed[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < typed.size() && typed[i + 1] >= 0xDC00 && typed[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (typed[++i] - 0xDC00);
        // The capital sharp s, which Windows-1252 lacks, is the small one for a search that ignores case.
        const NfcComposer::Step step = composer.next(cp == U'\u1E9E' ? U'\u00DF' : cp);
        const unsigned char byte = fromUnicode(step.codePoint);
        const unsigned char mapped = byte == kReplacement && step.codePoint != U'?' ? kNoByte : byte;
        if (step.replacesLast && !out.empty())
            out.back() = char(mapped);
        else
            out += char(mapped);
    }
    return out;
}

std::vector<TypedWord> typedWords(std::u16string_view typed, const Index &names)
{
    const std::string bytes = typedBytes(typed);
    std::vector<TypedWord> words;
    auto add = [&](std::string_view word, bool finished) {
        TypedWord w;
        w.spelt = spelt(word);
        w.folded = folded(w.spelt);
        w.digits = isDigits(word);
        w.known = !w.digits && names.isWord(w.folded);
        w.wholeOnly = finished && w.known;
        words.push_back(std::move(w));
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] == ' ' || bytes[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < bytes.size() && bytes[end] != ' ' && bytes[end] != '\t')
            ++end;
        const std::string_view token = std::string_view(bytes).substr(i, end - i);
        const bool tokenFinished = end < bytes.size();
        if (token.size() == 1) {
            // One character on its own is looked for as itself, and as a word where it is a letter or a digit.
            add(token, tokenFinished);
            words.back().itself = static_cast<unsigned char>(token[0]);
        } else {
            std::size_t start = 0;
            for (std::size_t k = 0; k <= token.size(); ++k) {
                if (k < token.size() && !isSeparator(static_cast<unsigned char>(token[k])))
                    continue;
                if (k > start)
                    add(token.substr(start, k - start), k < token.size() || tokenFinished);
                start = k + 1;
            }
            // Only separators, as "--": no word of any name, so it fits nothing.
            if (std::all_of(token.begin(), token.end(), [](char c) { return isSeparator(c); }))
                add(token, tokenFinished);
        }
        i = end;
    }
    return words;
}

Fit fitOf(const TypedWord &typed, const Searchable &entry)
{
    if (typed.itself != kNoByte && typed.itself == entry.byte)
        return Fit::Itself;
    if (typed.digits) {
        Fit best = Fit::None;
        for (const std::string &code : entry.codes) {
            if (code == typed.spelt)
                return Fit::AsSpelt;
            if (startsWith(code, typed.spelt))
                best = Fit::Start;
        }
        return best;
    }
    Fit best = Fit::None;
    for (const NameWord &word : entry.words) {
        if (word.spelt == typed.spelt)
            return Fit::AsSpelt;
        if (word.folded == typed.folded)
            best = Fit::Folded;
        else if (!typed.wholeOnly && best > Fit::Start && startsWith(word.folded, typed.folded))
            best = Fit::Start;
    }
    // A word that some name holds is spelt right, whatever else it is one letter off.
    if (best != Fit::None || typed.known || typed.folded.size() < 5)
        return best;
    for (const NameWord &word : entry.words)
        if (oneTypoOff(typed.folded, word.folded))
            return Fit::Typo;
    return Fit::None;
}

} // namespace

std::vector<unsigned char> searchCharacters(std::u16string_view typed)
{
    const Index &names = index();
    const std::vector<TypedWord> words = typedWords(typed, names);
    if (words.empty())
        return {};
    std::string speltWhole, foldedWhole;
    for (const TypedWord &word : words) {
        speltWhole += (speltWhole.empty() ? "" : " ") + word.spelt;
        foldedWhole += (foldedWhole.empty() ? "" : " ") + word.folded;
    }
    // Within one fit, a name typed whole comes first, as spelt before folded: "grosses a" is A ("Großes A") before
    // Ä ("Großes Ä") and Å ("Großes A mit Ring").
    auto holds = [](const std::vector<std::string> &names, const std::string &name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::vector<std::tuple<Fit, int, std::size_t, unsigned char>> found;
    for (std::size_t at = 0; at < names.chars.size(); ++at) {
        const Searchable &entry = names.chars[at];
        Fit weakest = Fit::Itself;
        for (const TypedWord &word : words) {
            weakest = std::max(weakest, fitOf(word, entry));
            if (weakest == Fit::None)
                break;
        }
        if (weakest == Fit::None)
            continue;
        const int whole = holds(entry.speltNames, speltWhole) ? 0 : holds(entry.foldedNames, foldedWhole) ? 1 : 2;
        found.emplace_back(weakest, whole, at, entry.byte);
    }
    std::sort(found.begin(), found.end());
    std::vector<unsigned char> bytes;
    bytes.reserve(found.size());
    for (const auto &[fit, whole, at, byte] : found)
        bytes.push_back(byte);
    return bytes;
}

void RecentCharacters::remember(unsigned char byte)
{
    std::erase(m_bytes, byte);
    m_bytes.insert(m_bytes.begin(), byte);
    if (m_bytes.size() > kKept)
        m_bytes.resize(kKept);
}

} // namespace composition
