#include "composition/CharacterNames.h"

#include "composition/Cp1252.h"

#include <array>
#include <cstdio>

namespace composition {

namespace {

struct Named
{
    unsigned char byte;
    std::string_view name;
};

// Every palette character but the plain letters and digits, whose names follow from their place in the alphabet.
// Look-alikes get names that tell them apart: the hyphen and the two dashes, the circumflex and the small one
// above a letter, the tilde and the small tilde, the acute and grave accents and the apostrophe, the cedilla and
// the comma, the middle dot and the full stop. German letters are named as a German says them ("Großes Ä", "Kleines
// ä"), the others by their letter and accent, a letter's name with a capital ("Kleines Eth"). A "-zeichen" joins
// its word as one ("Prozentzeichen", "Eurozeichen"); a hyphen only after a phrase, a conjunction or an English word
// ("Kleiner-als-Zeichen", "Und-Zeichen", "Copyright-Zeichen"). A pair's side comes last: "Guillemet links",
// "Einfaches Anführungszeichen oben rechts".
constexpr Named kNamed[] = {
    {' ', "Leerzeichen"},
    {'!', "Ausrufezeichen"},
    {'"', "Gerades Anführungszeichen"},
    {'#', "Raute"},
    {'$', "Dollarzeichen"},
    {'%', "Prozentzeichen"},
    {'&', "Und-Zeichen"},
    {'\'', "Gerader Apostroph"},
    {'(', "Runde Klammer auf"},
    {')', "Runde Klammer zu"},
    {'*', "Sternchen"},
    {'+', "Pluszeichen"},
    {',', "Komma"},
    {'-', "Bindestrich (Minus)"},
    {'.', "Punkt"},
    {'/', "Schrägstrich"},
    {':', "Doppelpunkt"},
    {';', "Semikolon"},
    {'<', "Kleiner-als-Zeichen"},
    {'=', "Gleichheitszeichen"},
    {'>', "Größer-als-Zeichen"},
    {'?', "Fragezeichen"},
    {'@', "At-Zeichen (Klammeraffe)"},
    {'[', "Eckige Klammer auf"},
    {'\\', "Umgekehrter Schrägstrich (Backslash)"},
    {']', "Eckige Klammer zu"},
    {'^', "Zirkumflex"},
    {'_', "Unterstrich"},
    {'`', "Gravis"},
    {'{', "Geschweifte Klammer auf"},
    {'|', "Senkrechter Strich"},
    {'}', "Geschweifte Klammer zu"},
    {'~', "Tilde"},
    {0x7F, "Löschzeichen (unsichtbar)"},
    {0x80, "Eurozeichen"},
    {0x82, "Einfaches Anführungszeichen unten"},
    {0x83, "Florinzeichen"},
    {0x84, "Anführungszeichen unten"},
    {0x85, "Auslassungspunkte"},
    {0x86, "Kreuz"},
    {0x87, "Doppelkreuz"},
    {0x88, "Kleiner Zirkumflex"},
    {0x89, "Promillezeichen"},
    {0x8A, "Großes S mit Hatschek"},
    {0x8B, "Einfaches Guillemet links"},
    {0x8C, "Großes OE (Ligatur)"},
    {0x91, "Einfaches Anführungszeichen oben links"},
    {0x92, "Einfaches Anführungszeichen oben rechts (Apostroph)"},
    {0x93, "Anführungszeichen oben links"},
    {0x94, "Anführungszeichen oben rechts"},
    {0x95, "Aufzählungspunkt"},
    {0x96, "Gedankenstrich"},
    {0x97, "Geviertstrich"},
    {0x98, "Kleine Tilde"},
    {0x99, "Trademark-Zeichen"},
    {0x9A, "Kleines s mit Hatschek"},
    {0x9B, "Einfaches Guillemet rechts"},
    {0x9C, "Kleines oe (Ligatur)"},
    {0x9F, "Großes Y mit Trema"},
    {0xA1, "Umgekehrtes Ausrufezeichen"},
    {0xA2, "Centzeichen"},
    {0xA3, "Pfundzeichen"},
    {0xA4, "Allgemeines Währungszeichen"},
    {0xA5, "Yenzeichen"},
    {0xA6, "Unterbrochener senkrechter Strich"},
    {0xA7, "Paragrafenzeichen"},
    {0xA8, "Trema"},
    {0xA9, "Copyright-Zeichen"},
    {0xAA, "Weibliches Ordinalzeichen"},
    {0xAB, "Guillemet links"},
    {0xAC, "Negationszeichen"},
    {0xAD, "Bedingter Trennstrich (meist unsichtbar)"},
    {0xAE, "Registered-Zeichen"},
    {0xAF, "Überstrich (Makron)"},
    {0xB0, "Gradzeichen"},
    {0xB1, "Plusminuszeichen"},
    {0xB2, "Hochgestellte Zwei"},
    {0xB3, "Hochgestellte Drei"},
    {0xB4, "Akut"},
    {0xB5, "Mikrozeichen"},
    {0xB6, "Absatzzeichen (Pilcrow)"},
    {0xB7, "Mittelpunkt"},
    {0xB8, "Cedille"},
    {0xB9, "Hochgestellte Eins"},
    {0xBA, "Männliches Ordinalzeichen"},
    {0xBB, "Guillemet rechts"},
    {0xBC, "Ein Viertel"},
    {0xBD, "Ein Halb"},
    {0xBE, "Drei Viertel"},
    {0xBF, "Umgekehrtes Fragezeichen"},
    {0xC0, "Großes A mit Gravis"},
    {0xC1, "Großes A mit Akut"},
    {0xC2, "Großes A mit Zirkumflex"},
    {0xC3, "Großes A mit Tilde"},
    {0xC4, "Großes Ä"},
    {0xC5, "Großes A mit Ring"},
    {0xC6, "Großes AE (Ligatur)"},
    {0xC7, "Großes C mit Cedille"},
    {0xC8, "Großes E mit Gravis"},
    {0xC9, "Großes E mit Akut"},
    {0xCA, "Großes E mit Zirkumflex"},
    {0xCB, "Großes E mit Trema"},
    {0xCC, "Großes I mit Gravis"},
    {0xCD, "Großes I mit Akut"},
    {0xCE, "Großes I mit Zirkumflex"},
    {0xCF, "Großes I mit Trema"},
    {0xD0, "Großes Eth"},
    {0xD1, "Großes N mit Tilde"},
    {0xD2, "Großes O mit Gravis"},
    {0xD3, "Großes O mit Akut"},
    {0xD4, "Großes O mit Zirkumflex"},
    {0xD5, "Großes O mit Tilde"},
    {0xD6, "Großes Ö"},
    {0xD7, "Malzeichen"},
    {0xD8, "Großes O mit Schrägstrich"},
    {0xD9, "Großes U mit Gravis"},
    {0xDA, "Großes U mit Akut"},
    {0xDB, "Großes U mit Zirkumflex"},
    {0xDC, "Großes Ü"},
    {0xDD, "Großes Y mit Akut"},
    {0xDE, "Großes Thorn"},
    {0xDF, "Scharfes s (Eszett)"},
    {0xE0, "Kleines a mit Gravis"},
    {0xE1, "Kleines a mit Akut"},
    {0xE2, "Kleines a mit Zirkumflex"},
    {0xE3, "Kleines a mit Tilde"},
    {0xE4, "Kleines ä"},
    {0xE5, "Kleines a mit Ring"},
    {0xE6, "Kleines ae (Ligatur)"},
    {0xE7, "Kleines c mit Cedille"},
    {0xE8, "Kleines e mit Gravis"},
    {0xE9, "Kleines e mit Akut"},
    {0xEA, "Kleines e mit Zirkumflex"},
    {0xEB, "Kleines e mit Trema"},
    {0xEC, "Kleines i mit Gravis"},
    {0xED, "Kleines i mit Akut"},
    {0xEE, "Kleines i mit Zirkumflex"},
    {0xEF, "Kleines i mit Trema"},
    {0xF0, "Kleines Eth"},
    {0xF1, "Kleines n mit Tilde"},
    {0xF2, "Kleines o mit Gravis"},
    {0xF3, "Kleines o mit Akut"},
    {0xF4, "Kleines o mit Zirkumflex"},
    {0xF5, "Kleines o mit Tilde"},
    {0xF6, "Kleines ö"},
    {0xF7, "Divisionszeichen"},
    {0xF8, "Kleines o mit Schrägstrich"},
    {0xF9, "Kleines u mit Gravis"},
    {0xFA, "Kleines u mit Akut"},
    {0xFB, "Kleines u mit Zirkumflex"},
    {0xFC, "Kleines ü"},
    {0xFD, "Kleines y mit Akut"},
    {0xFE, "Kleines Thorn"},
    {0xFF, "Kleines y mit Trema"},
};

constexpr std::string_view kDigitNames[] = {"Null", "Eins",  "Zwei",   "Drei", "Vier",
                                            "Fünf", "Sechs", "Sieben", "Acht", "Neun"};

// The names of the letters and digits, which no table needs to spell out.
struct Names
{
    std::array<std::string, 256> byByte;

    Names()
    {
        for (const Named &named : kNamed)
            byByte[named.byte] = named.name;
        for (char c = 'A'; c <= 'Z'; ++c) {
            byByte[static_cast<unsigned char>(c)] = std::string("Großes ") + c;
            byByte[static_cast<unsigned char>(c - 'A' + 'a')] = std::string("Kleines ") + char(c - 'A' + 'a');
        }
        for (int digit = 0; digit < 10; ++digit)
            byByte['0' + digit] = "Ziffer " + std::string(kDigitNames[digit]);
    }
};

const Names &names()
{
    static const Names instance;
    return instance;
}

} // namespace

std::string_view characterName(unsigned char byte) { return names().byByte[byte]; }

std::string keystrokeText(unsigned char byte)
{
    if (byte == ' ')
        return "Leertaste";
    char text[16];
    std::snprintf(text, sizeof text, "Alt+0%03u", unsigned(byte));
    return text;
}

std::string characterDescription(unsigned char byte)
{
    const std::string_view name = characterName(byte);
    if (name.empty())
        return {};
    constexpr std::string_view kGap = "   ";
    std::string line;
    // These draw as nothing, so the line starts with the name that says what they are.
    if (byte != ' ' && !isInkless(byte)) {
        line += toUtf8(byte);
        line += kGap;
    }
    line += name;
    line += kGap;
    line += keystrokeText(byte);
    return line;
}

} // namespace composition
