#include "composition/rtf/RtfReader.h"

#include "composition/Cp1252.h"
#include "composition/PlainText.h"
#include "composition/Unicode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace composition {

namespace {

enum class Destination : std::uint8_t
{
    Text,
    ColorTable,
    Skip
};

enum class Word : std::uint8_t
{
    SkipDestination,
    ColorTable,
    Red,
    Green,
    Blue,
    Color,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Plain,
    ParagraphEnd,
    Line,
    Tab,
    Symbol,
    UnicodeChar,
    UnicodeSkip,
    Ansi,
    AnsiCodePage,
    OtherCharset,
};

struct WordEntry
{
    std::string_view name;
    Word word;
    unsigned char symbol = 0;
};

// Only the words that change what the preview shows. Everything else, paragraph and table layout, fonts and sizes
// included, is read and dropped. Destinations listed as skipped hold no visible text of the document: tables,
// metadata, pictures, headers, footnotes, field instructions, list numbering that a writer repeats as plain text.
constexpr auto kWords = std::to_array<WordEntry>({
    {"aftncn", Word::SkipDestination},
    {"aftnsep", Word::SkipDestination},
    {"aftnsepc", Word::SkipDestination},
    {"annotation", Word::SkipDestination},
    {"ansi", Word::Ansi},
    {"ansicpg", Word::AnsiCodePage},
    {"atnauthor", Word::SkipDestination},
    {"atndate", Word::SkipDestination},
    {"atnid", Word::SkipDestination},
    {"atnparent", Word::SkipDestination},
    {"atnref", Word::SkipDestination},
    {"atntime", Word::SkipDestination},
    {"atrfend", Word::SkipDestination},
    {"atrfstart", Word::SkipDestination},
    {"author", Word::SkipDestination},
    {"b", Word::Bold},
    {"background", Word::SkipDestination},
    {"bkmkend", Word::SkipDestination},
    {"bkmkstart", Word::SkipDestination},
    {"blue", Word::Blue},
    {"bullet", Word::Symbol, 0x95},
    {"buptim", Word::SkipDestination},
    {"category", Word::SkipDestination},
    {"cell", Word::ParagraphEnd},
    {"cf", Word::Color},
    {"colorschememapping", Word::SkipDestination},
    {"colortbl", Word::ColorTable},
    {"comment", Word::SkipDestination},
    {"company", Word::SkipDestination},
    {"creatim", Word::SkipDestination},
    {"datafield", Word::SkipDestination},
    {"datastore", Word::SkipDestination},
    {"defchp", Word::SkipDestination},
    {"defpap", Word::SkipDestination},
    {"do", Word::SkipDestination},
    {"doccomm", Word::SkipDestination},
    {"docvar", Word::SkipDestination},
    {"emdash", Word::Symbol, 0x97},
    {"emspace", Word::Symbol, ' '},
    {"endash", Word::Symbol, 0x96},
    {"enspace", Word::Symbol, ' '},
    {"fchars", Word::SkipDestination},
    {"fldinst", Word::SkipDestination},
    {"fonttbl", Word::SkipDestination},
    {"footer", Word::SkipDestination},
    {"footerf", Word::SkipDestination},
    {"footerl", Word::SkipDestination},
    {"footerr", Word::SkipDestination},
    {"footnote", Word::SkipDestination},
    {"ftncn", Word::SkipDestination},
    {"ftnsep", Word::SkipDestination},
    {"ftnsepc", Word::SkipDestination},
    {"generator", Word::SkipDestination},
    {"green", Word::Green},
    {"header", Word::SkipDestination},
    {"headerf", Word::SkipDestination},
    {"headerl", Word::SkipDestination},
    {"headerr", Word::SkipDestination},
    {"hlinkbase", Word::SkipDestination},
    {"i", Word::Italic},
    {"info", Word::SkipDestination},
    {"keywords", Word::SkipDestination},
    {"latentstyles", Word::SkipDestination},
    {"lchars", Word::SkipDestination},
    {"ldblquote", Word::Symbol, 0x93},
    {"line", Word::Line},
    {"listoverridetable", Word::SkipDestination},
    {"listtable", Word::SkipDestination},
    {"listtext", Word::SkipDestination},
    {"lquote", Word::Symbol, 0x91},
    {"mac", Word::OtherCharset},
    {"manager", Word::SkipDestination},
    {"mmathPr", Word::SkipDestination},
    {"nestcell", Word::ParagraphEnd},
    {"nesttableprops", Word::SkipDestination},
    {"nonesttables", Word::SkipDestination},
    {"nonshppict", Word::SkipDestination},
    {"object", Word::SkipDestination},
    {"operator", Word::SkipDestination},
    {"page", Word::ParagraphEnd},
    {"par", Word::ParagraphEnd},
    {"pc", Word::OtherCharset},
    {"pca", Word::OtherCharset},
    {"pgdsctbl", Word::SkipDestination},
    {"pict", Word::SkipDestination},
    {"plain", Word::Plain},
    {"pn", Word::SkipDestination},
    {"pntext", Word::SkipDestination},
    {"printim", Word::SkipDestination},
    {"private", Word::SkipDestination},
    {"qmspace", Word::Symbol, ' '},
    {"rdblquote", Word::Symbol, 0x94},
    {"red", Word::Red},
    {"revtbl", Word::SkipDestination},
    {"revtim", Word::SkipDestination},
    {"rquote", Word::Symbol, 0x92},
    {"rsidtbl", Word::SkipDestination},
    {"sect", Word::ParagraphEnd},
    {"shp", Word::SkipDestination},
    {"shppict", Word::SkipDestination},
    {"strike", Word::Strike},
    {"striked", Word::Strike},
    {"stylesheet", Word::SkipDestination},
    {"subject", Word::SkipDestination},
    {"tab", Word::Tab},
    {"tc", Word::SkipDestination},
    {"tcn", Word::SkipDestination},
    {"template", Word::SkipDestination},
    {"themedata", Word::SkipDestination},
    {"title", Word::SkipDestination},
    {"txe", Word::SkipDestination},
    {"u", Word::UnicodeChar},
    {"uc", Word::UnicodeSkip},
    {"ud", Word::SkipDestination},
    {"ul", Word::Underline},
    {"uld", Word::Underline},
    {"uldash", Word::Underline},
    {"uldashd", Word::Underline},
    {"uldashdd", Word::Underline},
    {"uldb", Word::Underline},
    {"ulhair", Word::Underline},
    {"ulhwave", Word::Underline},
    {"ulldash", Word::Underline},
    {"ulnone", Word::UnderlineNone},
    {"ulth", Word::Underline},
    {"ulthd", Word::Underline},
    {"ulthdash", Word::Underline},
    {"ulthdashd", Word::Underline},
    {"ulthdashdd", Word::Underline},
    {"ulthldash", Word::Underline},
    {"ululdbwave", Word::Underline},
    {"ulw", Word::Underline},
    {"ulwave", Word::Underline},
    {"userprops", Word::SkipDestination},
    {"v", Word::Hidden},
    {"wgrffmtfilter", Word::SkipDestination},
    {"xe", Word::SkipDestination},
    {"xmlnstbl", Word::SkipDestination},
});

static_assert(std::is_sorted(kWords.begin(), kWords.end(),
                             [](const WordEntry &a, const WordEntry &b) { return a.name < b.name; }));

constexpr const WordEntry *findWord(std::string_view name)
{
    const auto *entry = std::lower_bound(kWords.begin(), kWords.end(), name,
                                         [](const WordEntry &e, std::string_view n) { return e.name < n; });
    return entry != kWords.end() && entry->name == name ? entry : nullptr;
}

static_assert(std::all_of(kWords.begin(), kWords.end(), [](const WordEntry &e) { return findWord(e.name) == &e; }));

// Deeper groups are still counted, so the braces stay balanced, but they share the state of the deepest tracked one:
// no real document nests this deep, and a hostile one must not cost memory per brace.
constexpr std::size_t kMaxTrackedDepth = 512;
// A \cf beyond the table is automatic anyway; the cap keeps a table of a million ';' from costing memory.
constexpr std::size_t kMaxColorEntries = 4096;
constexpr std::size_t kMaxWordLength = 32;
constexpr int kAutomaticColor = -1;

constexpr bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int hexValue(unsigned char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct GroupState
{
    int colorIndex = kAutomaticColor;
    std::uint8_t styles = 0;
    bool hidden = false;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
};

class Reader
{
public:
    Reader(std::string_view input, std::size_t maxChars)
        : m_in(input)
        , m_text(maxChars)
    {
        m_stack.emplace_back();
    }

    RichText read()
    {
        while (!m_done && m_pos < m_in.size()) {
            const auto c = static_cast<unsigned char>(m_in[m_pos++]);
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                control();
                break;
            case '\r':
            case '\n':
                break;
            default:
                if (!consumeFallback())
                    documentByte(c);
                break;
            }
        }
        return m_text.take();
    }

private:
    GroupState &state() { return m_stack.back(); }
    bool visible() { return state().destination == Destination::Text && !state().hidden; }

    // The fallback after \uN is skipped character by character; a brace ends it, since the fallback never spans
    // a group boundary and a broken count must not swallow the next group's formatting.
    bool consumeFallback()
    {
        if (m_fallbackLeft == 0)
            return false;
        --m_fallbackLeft;
        return true;
    }

    void openGroup()
    {
        m_fallbackLeft = 0;
        if (m_untrackedDepth > 0 || m_stack.size() > kMaxTrackedDepth) {
            if (m_untrackedDepth++ == 0)
                m_beforeUntracked = state();
            return;
        }
        const GroupState inherited = state();
        m_stack.push_back(inherited);
    }

    // Reading ends where the first top-level group closes, or at a '}' with no group open: what follows the
    // document (a clipboard's trailing NUL, junk) is not part of it.
    void closeGroup()
    {
        m_fallbackLeft = 0;
        if (m_untrackedDepth > 0) {
            if (--m_untrackedDepth == 0)
                state() = m_beforeUntracked;
            return;
        }
        if (m_stack.size() == 1) {
            m_done = true;
            return;
        }
        const Destination closed = state().destination;
        m_stack.pop_back();
        if (closed == Destination::ColorTable && state().destination != Destination::ColorTable && m_entryHasColor)
            finishColorEntry();
        if (m_stack.size() == 1)
            m_done = true;
    }

    void control()
    {
        if (m_pos >= m_in.size())
            return;
        const auto c = static_cast<unsigned char>(m_in[m_pos]);
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++m_pos;
        if (c == '\'') {
            const int byte = readHexByte();
            if (!consumeFallback() && byte >= 0)
                documentByte(static_cast<unsigned char>(byte));
            return;
        }
        if (consumeFallback())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            documentByte(c);
            break;
        case '~':
            symbol(0xA0);
            break;
        case '_':
            symbol('-');
            break;
        case '*':
            // Starred destinations are the ones a reader may skip without knowing them; none of them is text.
            state().destination = Destination::Skip;
            break;
        case '\r':
        case '\n':
            paragraphEnd();
            break;
        default:
            // \- (optional hyphen) only marks where a word may break; \| and \: belong to index entries.
            break;
        }
    }

    int readHexByte()
    {
        int value = 0;
        for (int digits = 0; digits < 2; ++digits) {
            const int v = m_pos < m_in.size() ? hexValue(static_cast<unsigned char>(m_in[m_pos])) : -1;
            if (v < 0)
                return -1;
            value = value * 16 + v;
            ++m_pos;
        }
        return value;
    }

    void controlWord()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_in.size() && isLetter(static_cast<unsigned char>(m_in[m_pos])))
            ++m_pos;
        const std::string_view name = m_in.substr(start, m_pos - start);

        bool hasParam = false;
        std::int32_t param = 0;
        const bool negative =
            m_pos + 1 < m_in.size() && m_in[m_pos] == '-' && isDigit(static_cast<unsigned char>(m_in[m_pos + 1]));
        if (negative)
            ++m_pos;
        if (m_pos < m_in.size() && isDigit(static_cast<unsigned char>(m_in[m_pos]))) {
            // Saturate instead of overflowing; all digits are still consumed so none of them turns into text.
            constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
            std::int64_t value = 0;
            while (m_pos < m_in.size() && isDigit(static_cast<unsigned char>(m_in[m_pos]))) {
                value = std::min(kLimit, value * 10 + (m_in[m_pos] - '0'));
                ++m_pos;
            }
            value = negative ? -value : value;
            param = std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max()));
            hasParam = true;
        }
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;

        if (name == "bin") {
            // Raw binary data may hold any byte, braces and backslashes included.
            const std::size_t count = hasParam && param > 0 ? std::size_t(param) : 0;
            m_pos += std::min(count, m_in.size() - m_pos);
            consumeFallback();
            return;
        }
        if (consumeFallback() || name.size() > kMaxWordLength)
            return;
        if (const WordEntry *entry = findWord(name))
            apply(*entry, hasParam, param);
    }

    void apply(const WordEntry &entry, bool hasParam, std::int32_t param)
    {
        GroupState &s = state();
        if (s.destination == Destination::Skip)
            return;
        const bool on = !hasParam || param != 0;
        if (s.destination == Destination::ColorTable) {
            const int component = std::clamp<std::int32_t>(param, 0, 255);
            if (entry.word == Word::Red)
                m_red = component;
            else if (entry.word == Word::Green)
                m_green = component;
            else if (entry.word == Word::Blue)
                m_blue = component;
            else
                return;
            m_entryHasColor = true;
            return;
        }
        switch (entry.word) {
        case Word::SkipDestination:
            s.destination = Destination::Skip;
            break;
        case Word::ColorTable:
            s.destination = Destination::ColorTable;
            m_colors.clear();
            m_red = m_green = m_blue = 0;
            m_entryHasColor = false;
            break;
        case Word::Red:
        case Word::Green:
        case Word::Blue:
            break;
        case Word::Color:
            s.colorIndex = param;
            break;
        case Word::Bold:
            setStyle(s, fsBold, on);
            break;
        case Word::Italic:
            setStyle(s, fsItalic, on);
            break;
        case Word::Underline:
            setStyle(s, fsUnderline, on);
            break;
        case Word::UnderlineNone:
            setStyle(s, fsUnderline, false);
            break;
        case Word::Strike:
            setStyle(s, fsStrikeOut, on);
            break;
        case Word::Hidden:
            s.hidden = on;
            break;
        case Word::Plain:
            s.colorIndex = kAutomaticColor;
            s.styles = 0;
            s.hidden = false;
            break;
        case Word::ParagraphEnd:
            paragraphEnd();
            break;
        case Word::Line:
            symbol(kLineBreak);
            break;
        case Word::Tab:
            symbol('\t');
            break;
        case Word::Symbol:
            symbol(entry.symbol);
            break;
        case Word::UnicodeChar:
            unicodeChar(param);
            break;
        case Word::UnicodeSkip:
            s.unicodeSkip = std::max<std::int32_t>(param, 0);
            break;
        case Word::Ansi:
            m_ansiCharset = true;
            break;
        case Word::AnsiCodePage:
            m_codePage = param;
            m_codePageDeclared = true;
            break;
        case Word::OtherCharset:
            m_ansiCharset = false;
            break;
        }
    }

    static void setStyle(GroupState &s, TFontStyle style, bool on)
    {
        s.styles = on ? std::uint8_t(s.styles | style) : std::uint8_t(s.styles & ~unsigned(style));
    }

    void finishColorEntry()
    {
        if (m_colors.size() < kMaxColorEntries)
            m_colors.push_back(m_entryHasColor ? rgb(std::uint8_t(m_red), std::uint8_t(m_green), std::uint8_t(m_blue))
                                               : clWindowText);
        m_red = m_green = m_blue = 0;
        m_entryHasColor = false;
    }

    TColor colorOf(int index) const
    {
        if (index < 0 || std::size_t(index) >= m_colors.size())
            return clWindowText;
        return m_colors[std::size_t(index)];
    }

    bool isCp1252() const { return m_codePageDeclared ? m_codePage == 1252 : m_ansiCharset; }

    // A byte of the document's code page, written raw or as \'hh.
    void documentByte(unsigned char byte)
    {
        if (state().destination == Destination::ColorTable) {
            if (byte == ';')
                finishColorEntry();
            return;
        }
        if (!visible() || !bannerByte(toUnicode(byte)))
            return;
        // Without a table for a foreign code page its upper half cannot be mapped; '?' is what a converter gives.
        // The code page has no combining marks, so the byte never composes with the one before it, but a mark
        // after it may.
        emit(*m_composer.next(byte >= 0x80 && !isCp1252() ? kReplacement : toUnicode(byte)).byte);
    }

    void unicodeChar(std::int32_t value)
    {
        m_fallbackLeft = state().unicodeSkip;
        if (!visible())
            return;
        // RTF writes UTF-16 units as signed 16-bit numbers.
        const std::int64_t unit = value < 0 ? std::int64_t(value) + 65536 : value;
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            surrogate(char16_t(unit));
            return;
        }
        // Decomposed text (NFD) composes with the character before it, as far as Windows-1252 has the letter.
        const BannerComposer::Step step = m_composer.next(char32_t(unit));
        if (step.formatLeftOut)
            m_text.noteFormatLeftOut();
        if ((step.replacesLast && m_text.replaceLast(*step.byte)) || !step.byte) {
            m_highSurrogate = 0;
            return;
        }
        emit(*step.byte);
    }

    // RTF writes a character outside the Basic Multilingual Plane as two \u, each with a fallback of its own.
    void surrogate(char16_t unit)
    {
        const char16_t units[] = {m_highSurrogate, unit};
        if (m_highSurrogate != 0 && codePointAt(std::u16string_view(units, 2), 0).length == 2) {
            // Its '?' came with the high half.
            m_highSurrogate = 0;
            return;
        }
        // A pair's character lies outside Windows-1252 as a lone half does, so the high half gives its '?' (a lone
        // half reads as U+FFFD) before its other half comes.
        emit(*m_composer.next(codePointAt(std::u16string_view(units + 1, 1), 0).value).byte);
        if (unit <= 0xDBFF)
            m_highSurrogate = unit;
    }

    void paragraphEnd()
    {
        m_composer.reset();
        if (visible())
            m_text.breakParagraph();
    }

    // A character that composes with nothing around it.
    void symbol(unsigned char ch)
    {
        if (!visible())
            return;
        m_composer.reset();
        emit(ch);
    }

    void emit(unsigned char ch)
    {
        m_highSurrogate = 0;
        if (!m_text.append({ch, colorOf(state().colorIndex), TFontStyles(state().styles)}))
            m_done = true;
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
    bool m_done = false;
    BannerComposer m_composer;

    std::vector<GroupState> m_stack;
    std::size_t m_untrackedDepth = 0;
    GroupState m_beforeUntracked;

    std::vector<TColor> m_colors; // clWindowText marks an automatic entry
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_entryHasColor = false;

    bool m_ansiCharset = true;
    bool m_codePageDeclared = false;
    std::int32_t m_codePage = 1252;

    std::int32_t m_fallbackLeft = 0;
    char16_t m_highSurrogate = 0; // the high half of a pair, when the last character taken was one
    RichTextBuilder m_text;
};

} // namespace

RichText readRtf(std::string_view rtf, std::size_t maxChars) { return Reader(rtf, maxChars).read(); }

bool looksLikeRtf(std::string_view data)
{
    const std::size_t start = data.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && data.substr(start).starts_with("{\\rtf");
}

} // namespace composition
