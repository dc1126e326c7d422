#include "composition/CharacterSearch.h"

#include "composition/Cp1252.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace composition {
namespace {

using Bytes = std::vector<unsigned char>;

std::string utf8(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out += c < 0x80 ? std::string(1, char(c))
               : c < 0x800
                   ? std::string{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))}
                   : std::string{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    return out;
}

std::string shown(const Bytes &bytes)
{
    std::string out;
    for (const unsigned char byte : bytes)
        out += (out.empty() ? "" : " ") + toUtf8(byte);
    return "{" + out + "}";
}

// What the player types, and all that it finds, best first.
struct Row
{
    std::u16string_view typed;
    Bytes found;
};

void expectRows(std::initializer_list<Row> rows)
{
    for (const Row &row : rows)
        EXPECT_EQ(shown(searchCharacters(row.typed)), shown(row.found)) << "typed \"" << utf8(row.typed) << "\"";
}

// What the player types, and the character Enter would insert: the best of those found.
struct First
{
    std::u16string_view typed;
    unsigned char byte;
};

void expectFirsts(std::initializer_list<First> firsts)
{
    for (const First &f : firsts) {
        const Bytes found = searchCharacters(f.typed);
        ASSERT_FALSE(found.empty()) << utf8(f.typed);
        EXPECT_EQ(toUtf8(found.front()), toUtf8(f.byte)) << "typed \"" << utf8(f.typed) << "\": " << shown(found);
    }
}

const Bytes kGuillemets = {0xBB, 0xAB, 0x9B, 0x8B}; // » « › ‹, in palette order
const Bytes kTildes = {0xF5, 0xF1, 0xE3, 0xD5, 0xD1, 0xC3, 0x98, '~'};

// The README's rule "Search by name".
TEST(CharacterSearch, FindsWhatPlayersCallTheCharacters)
{
    expectRows({
        {u"euro", {0x80}},
        {u"EURO", {0x80}},
        {u"eurozeichen", {0x80}},
        {u"paragraf", {0xA7}},
        {u"paragraph", {0xA7}},
        {u"para", {0xA7}},
        {u"0223", {0xDF}},
        {u"223", {0xDF}},
        {u"0167", {0xA7}},
        {u"167", {0xA7}},
        {u"32", {' '}},
        {u"eszett", {0xDF}},
        {u"(eszett)", {0xDF}},
        {u"gedankenstrich", {0x96}},
        {u"geviert", {0x97}},
        {u"guillemet", kGuillemets},
        {u"guill", kGuillemets},
        {u"copyright", {0xA9}},
        {u"grad", {0xB0}},
        {u"xyzzy", {}},
        {u"herz", {}},
        {u"", {}},
        {u"   ", {}},
    });
}

TEST(CharacterSearch, FindsTheCharacterItselfFirst)
{
    expectRows({
        {u"§", {0xA7}},
        {u"€", {0x80}},
        {u"-", {'-'}},
        {u"(", {'('}},
        {u"--", {}},
        // A character the palette lacks finds nothing, not the "?" it would become in Windows-1252.
        {u"♥", {}},
        {u"?", {'?'}},
    });
    // A letter finds itself before the names it is a word of; decomposed, as pasted from some systems, too.
    EXPECT_EQ(searchCharacters(u"a").front(), 'a');
    EXPECT_EQ(searchCharacters(u"A").front(), 'A');
    EXPECT_EQ(searchCharacters(u"u\u0308").front(), 0xFC);
}

// The README's rule "Search forgives".
TEST(CharacterSearch, FoldsCaseUmlautsAndSharpS)
{
    expectRows({
        {u"größer", {'>'}},
        {u"groesser", {'>'}},
        {u"grosser", {'>'}},
        {u"GRÖSSER", {'>'}},
        {u"GRÖẞER", {'>'}},
        {u"Größer-als", {'>'}},
        {u"schrägstrich", {'/', 0xF8, 0xD8, '\\'}},
        {u"schraegstrich", {'/', 0xF8, 0xD8, '\\'}},
        {u"schragstrich", {'/', 0xF8, 0xD8, '\\'}},
        {u"scharfes ß", {0xDF}},
        {u"löschzeichen", {0x7F}},
        {u"loeschzeichen", {0x7F}},
    });
    // The name typed whole comes first, and an umlaut as spelt before the letter it folds to.
    expectFirsts({
        {u"großes a", 'A'},
        {u"grosses a", 'A'},
        {u"GROSSES A", 'A'},
        {u"kleines a", 'a'},
        {u"kleines ä", 0xE4},
        {u"kleines ae", 0xE4},
        {u"großes ä", 0xC4},
        {u"kleines ü", 0xFC},
        {u"grosses ö", 0xD6},
    });
}

TEST(CharacterSearch, EachTypedWordMustFitAWordOfTheName)
{
    expectRows({
        // A word followed by a space that is a word of some name means that word, not the start of another.
        {u"kleine tilde", {0x98}},
        {u"kleine ", {0x98}},
        // The last word may still be the start of one.
        {u"tilde kleine", {0x98, 0xF5, 0xF1, 0xE3}},
        // "Tilde" is typed whole; the rest only hold the word.
        {u"tilde", {'~', 0xF5, 0xF1, 0xE3, 0xD5, 0xD1, 0xC3, 0x98}},
        {u"mit tilde", {0xF5, 0xF1, 0xE3, 0xD5, 0xD1, 0xC3}},
        {u"runde klammer", {')', '('}},
        {u"runde klammer auf", {'('}},
        {u"euro dollar", {}},
        // Words fit from their start only: "strich" is no start of "Gedankenstrich".
        {u"strich", {0xA6, '|'}},
    });
    const Bytes kleine = searchCharacters(u"kleine");
    ASSERT_GT(kleine.size(), 1u);
    EXPECT_EQ(kleine.front(), 0x98);
}

TEST(CharacterSearch, ForgivesOneTypoInAWordOfFiveLettersOrMore)
{
    expectRows({
        {u"paragarf", {0xA7}},  // swapped
        {u"pragraf", {0xA7}},   // missing
        {u"paraggraf", {0xA7}}, // extra
        {u"parakraf", {0xA7}},  // wrong
        {u"eszet", {0xDF}},
        {u"tidle", kTildes},
        {u"geviertstirch", {0x97}},
        // Four letters are too few to tell a typo from another word.
        {u"eruo", {}},
        {u"eiro", {}},
        {u"gard", {}},
        // Two typos are too many.
        {u"pagarraf", {}},
        {u"xyzzy", {}},
    });
}

// The README's rule "Best match first".
TEST(CharacterSearch, ExactWordsThenStartsThenTypos)
{
    expectRows({
        // "Punkt" is the whole word; "Drei Punkte" only starts with it.
        {u"punkt", {'.', 0x85}},
        // The start of "Hochkomma", one letter off the start of "Hochgestellte".
        {u"hochk", {0x92, '\'', 0xB9, 0xB3, 0xB2}},
        // A word a name holds is no typo of another: "Kleines ..." is one letter off, but "kleiner" is spelt right.
        {u"kleiner", {0x88, '<'}},
    });
}

TEST(CharacterSearch, EveryOtherNameFindsItsCharacterFirst)
{
    expectFirsts({{u"Paragraph", 0xA7},
                  {u"Grad", 0xB0},
                  {u"Dolch", 0x86},
                  {u"Hashtag", '#'},
                  {u"Leertaste", ' '},
                  {u"Gänsefüßchen unten", 0x84},
                  {u"Hochkomma", 0x92},
                  {u"Großes Ü", 0xDC},
                  {u"TM", 0x99}});
}

TEST(CharacterSearch, LongInputFindsNothingWithoutStalling)
{
    // A paste of any length is words like any other; none of these fits a name.
    const std::u16string pasted(100000, u'x');
    EXPECT_TRUE(searchCharacters(pasted).empty());
    std::u16string words;
    for (int i = 0; i < 10000; ++i)
        words += u"tilde ";
    EXPECT_EQ(searchCharacters(words).size(), kTildes.size());
}

TEST(RecentCharacters, KeepsTheLastEightDifferentNewestFirst)
{
    RecentCharacters recent;
    EXPECT_TRUE(recent.newestFirst().empty());
    recent.remember(0xDF);
    recent.remember(0xA7);
    EXPECT_EQ(recent.newestFirst(), (Bytes{0xA7, 0xDF}));
    recent.remember(0xDF);
    EXPECT_EQ(recent.newestFirst(), (Bytes{0xDF, 0xA7})) << "a character inserted again moves to the front";
    for (const unsigned char c : std::string_view("abcdefg"))
        recent.remember(c);
    EXPECT_EQ(recent.newestFirst(), (Bytes{'g', 'f', 'e', 'd', 'c', 'b', 'a', 0xDF})) << "the oldest, §, went";
}

} // namespace
} // namespace composition
