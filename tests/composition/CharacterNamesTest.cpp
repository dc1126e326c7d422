#include "composition/CharacterNames.h"

#include "composition/Palette.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace composition {
namespace {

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
    ASSERT_EQ(palette.size(), 216u);
    std::map<std::string, int> seen;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string name(characterName(static_cast<unsigned char>(byte)));
        if (!palette.contains(static_cast<unsigned char>(byte))) {
            EXPECT_EQ(name, "") << "byte " << byte << " is not in the palette";
            continue;
        }
        EXPECT_FALSE(name.empty()) << "byte " << byte;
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
        {0x80, "Euro-Zeichen"},
        {0xA9, "Copyright-Zeichen"},
        {0x96, "Gedankenstrich"},
        {0x97, "Geviertstrich"},
        {'-', "Bindestrich (Minus)"},
        {'^', "Zirkumflex"},
        {0xB4, "Akut"},
        {0xAD, "Weiches Trennzeichen (meist unsichtbar)"},
        {0x7F, "Löschzeichen (unsichtbar)"},
        {0xC4, "Großes A mit Trema"},
        {0xE4, "Kleines ä"},
        {0xAB, "Linkes Guillemet"},
        {' ', "Leerzeichen"},
        {'A', "Großes A"},
        {'z', "Kleines z"},
        {'7', "Ziffer Sieben"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(characterName(c.byte), c.name) << "byte " << int(c.byte);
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
    for (const unsigned char byte : paletteBytes()) {
        if (byte == ' ')
            continue;
        const std::string keys = keystrokeText(byte);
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
        {0xAB, "«   Linkes Guillemet   Alt+0171"},
        {0x96, "–   Gedankenstrich   Alt+0150"},
        {0x80, "€   Euro-Zeichen   Alt+0128"},
        {'~', "~   Tilde   Alt+0126"},
        {0xFF, "ÿ   Kleines y mit Trema   Alt+0255"},
        // What draws as nothing is named first.
        {' ', "Leerzeichen   Leertaste"},
        {0xAD, "Weiches Trennzeichen (meist unsichtbar)   Alt+0173"},
        {0x7F, "Löschzeichen (unsichtbar)   Alt+0127"},
        // Not in the palette.
        {0xA0, ""},
        {'\n', ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(characterDescription(c.byte), c.line) << "byte " << int(c.byte);
}

} // namespace
} // namespace composition
