/*
 * Checks the German names, Alt-code keystrokes and one-line descriptions that CharacterNames gives
 * for each palette byte. The palette is taken as the set of bytes in paletteLines, and each test
 * runs the lookups over that set or over fixed byte-to-text cases. Bytes outside the palette must
 * get an empty name and an empty description.
 */
#include "composition/CharacterNames.h"

#include "composition/Palette.h"

#include <gtest/gtest.h>
#include <cctype>
#include <map>
#include <set>
#include <string>

namespace composition {
namespace {

// Repeated characters across palette lines count once, because the bytes are collected in a set.
std::set<unsigned char> paletteBytes()
{
    std::set<unsigned char> bytes;
    for (const std::string &line : paletteLines())
        for (const char c : line)
            bytes.insert(static_cast<unsigned char>(c));
    return bytes;
}

TEST(CharacterNames, OneNameForEachPaletteCharacterNoneEmptyNoneTwice)
{
    const std::set<unsigned char> palette = paletteBytes();
    // The fixed count makes a change in palette size fail here, so the name table has to be
    // updated with it.
    ASSERT_EQ(palette.size(), 216u);
    std::map<std::string, int> seen;
    // All 256 byte values are walked, so bytes outside the palette are also checked to have no
    // name.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string name(characterName(static_cast<unsigned char>(byte)));
        if (!palette.contains(static_cast<unsigned char>(byte))) {
            EXPECT_EQ(name, "") << "byte " << byte << " is not in the palette";
            continue;
        }
        EXPECT_FALSE(name.empty()) << "byte " << byte;
        // seen keeps the first byte for each name, so a duplicate name reports both bytes that
        // share it.
        const auto [where, inserted] = seen.emplace(name, byte);
        EXPECT_TRUE(inserted) << "\"" << name << "\" names both " << where->second << " and " << byte;
    }
    EXPECT_EQ(seen.size(), 216u);
}

TEST(CharacterNames, NamesThePlayersWords)
{
    const struct
    {
        unsigned char byte;
        const char *name;
    } cases[] = {
        {0x80, "Eurozeichen"},
        {0xA9, "Copyright-Zeichen"},
        {0x96, "Gedankenstrich"},
        {0x97, "Geviertstrich"},
        {'-', "Bindestrich (Minus)"},
        {'^', "Zirkumflex"},
        {0xB4, "Akut"},
        {0xAD, "Bedingter Trennstrich (meist unsichtbar)"},
        {0x7F, "Löschzeichen (unsichtbar)"},
        {0xC4, "Großes Ä"},
        {0xE4, "Kleines ä"},
        {0xAB, "Guillemet links"},
        {' ', "Leerzeichen"},
        {'A', "Großes A"},
        {'z', "Kleines z"},
        {'7', "Ziffer Sieben"},
        {0xD6, "Großes Ö"},
        {0xDC, "Großes Ü"},
        {0xF6, "Kleines ö"},
        {0xFC, "Kleines ü"},
        {0xF0, "Kleines Eth"},
        {0xFE, "Kleines Thorn"},
        {0xD0, "Großes Eth"},
        {0xBB, "Guillemet rechts"},
        {0x8B, "Einfaches Guillemet links"},
        {0x9B, "Einfaches Guillemet rechts"},
        {0xA3, "Pfundzeichen"},
        {0xA5, "Yenzeichen"},
        {'%', "Prozentzeichen"},
        {0xAC, "Negationszeichen"},
        {0xF7, "Divisionszeichen"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(characterName(c.byte), c.name) << "byte " << int(c.byte);
}

// One pattern across the whole table, so that no name reads as if from another list: a capital at the start, the
// German umlauts by their own letter, a letter's name with a capital, "-zeichen" joined to its word, and the side of
// a pair last.
TEST(CharacterNames, EveryNameFollowsThePatternsOfTheTable)
{
    // Where a hyphen stays before "Zeichen": a phrase, a conjunction, an English word.
    const std::set<std::string> hyphenated{"Und-Zeichen",       "Kleiner-als-Zeichen", "Größer-als-Zeichen",
                                           "At-Zeichen",        "Copyright-Zeichen",   "Trademark-Zeichen",
                                           "Registered-Zeichen"};
    for (const unsigned char byte : paletteBytes()) {
        const std::string name(characterName(byte));
        // A trailing note such as " (unsichtbar)" is cut off; without " (" the find gives npos and
        // substr keeps the whole name.
        const std::string bare = name.substr(0, name.find(" ("));
        SCOPED_TRACE(name);
        // The umlaut capitals are checked by prefix, since isupper looks at the first byte alone.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name.front())) || name.starts_with("Ü") ||
                    name.starts_with("Ä") || name.starts_with("Ö"));
        for (const char *umlaut :
             {"A mit Trema", "O mit Trema", "U mit Trema", "a mit Trema", "o mit Trema", "u mit Trema"})
            EXPECT_EQ(name.find(umlaut), std::string::npos);
        for (const char *lowerLetterName : {" eth", " thorn"})
            EXPECT_EQ(name.find(lowerLetterName), std::string::npos);
        // Every other name ending in "Zeichen" must join it to its word, as in "Eurozeichen".
        if (bare.ends_with("-Zeichen")) {
            EXPECT_TRUE(hyphenated.contains(bare));
        }
        for (const std::string side : {"Linke", "Rechte"}) {
            EXPECT_FALSE(name.starts_with(side));
            EXPECT_EQ(name.find(" " + side), std::string::npos);
        }
        for (const std::string side : {" links", " rechts"}) {
            // For "Guillemet links", " links" ends at the end of bare; a side found in the middle
            // fails.
            const std::size_t at = bare.find(side);
            if (at != std::string::npos) {
                EXPECT_EQ(at + side.size(), bare.size()) << "the side comes last";
            }
        }
    }
}

TEST(CharacterNames, KeystrokeIsAltZeroAndTheThreeDigitCodeOrTheSpaceBar)
{
    const struct
    {
        unsigned char byte;
        const char *keys;
    } cases[] = {{0xAB, "Alt+0171"}, {'!', "Alt+0033"}, {0x80, "Alt+0128"}, {0xFF, "Alt+0255"}, {' ', "Leertaste"}};
    for (const auto &c : cases)
        EXPECT_EQ(keystrokeText(c.byte), c.keys) << "byte " << int(c.byte);
    // Every palette byte but the space must give eight characters, "Alt+0" and then three digits
    // worth the byte: 0x21 gives "Alt+0033".
    for (const unsigned char byte : paletteBytes()) {
        if (byte == ' ')
            continue;
        const std::string keys = keystrokeText(byte);
        // ASSERT ends the test on a short string, so substr(5) never runs past its end.
        ASSERT_EQ(keys.size(), 8u) << keys;
        EXPECT_EQ(keys.substr(0, 5), "Alt+0");
        EXPECT_EQ(std::stoi(keys.substr(5)), byte) << keys;
    }
}

TEST(CharacterNames, DescriptionIsCharacterNameAndKeystroke)
{
    const struct
    {
        unsigned char byte;
        const char *line;
    } cases[] = {
        {0xAB, "«   Guillemet links   Alt+0171"},
        {0x96, "–   Gedankenstrich   Alt+0150"},
        {0x80, "€   Eurozeichen   Alt+0128"},
        {'~', "~   Tilde   Alt+0126"},
        {0xFF, "ÿ   Kleines y mit Trema   Alt+0255"},
        // What draws as nothing is named first.
        {' ', "Leerzeichen   Leertaste"},
        {0xAD, "Bedingter Trennstrich (meist unsichtbar)   Alt+0173"},
        {0x7F, "Löschzeichen (unsichtbar)   Alt+0127"},
        // Not in the palette.
        {0xA0, ""},
        {'\n', ""},
    };
    // The expected lines read glyph, three spaces, name, three spaces, keystroke. Characters that
    // draw as nothing leave out the glyph, and bytes outside the palette give an empty line.
    for (const auto &c : cases)
        EXPECT_EQ(characterDescription(c.byte), c.line) << "byte " << int(c.byte);
}

} // namespace
} // namespace composition
