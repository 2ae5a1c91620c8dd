// The three-letter file-name codes of the game's chassis. A row's index is its position;
// any other code falls to kUnknownChassis.
#pragma once

#include <array>
#include <string_view>

struct ChassisRow {
    std::string_view code;
    std::string_view displayName;
};

inline constexpr int kUnknownChassis = 65;
inline constexpr std::string_view kUnknownChassisName = "(UNKNOWN CHASSIS)";

// Alphabetical by code except that "csr" stands before "crb"; the indices must not change.
inline constexpr std::array<ChassisRow, 65> ChassisTable{{
    {"ani", "ANNIHILATOR"},
    {"aro", "Aerospace Fighter (unknown chassis)"},
    {"asa", "ASSASSIN"},
    {"atl", "ATLAS"},
    {"awe", "AWESOME"},
    {"bhk", "BATTLE HAWK"},
    {"bmb", "BOMBARDIER"},
    {"cat", "CATAPULT"},
    {"cau", "CAULDRON BORN"},
    {"cen", "CENTURION"},
    {"cic", "CICADA"},
    {"cmd", "COMMANDO"},
    {"cnt", "CLINT"},
    {"csr", "Corsair Aerotech (CENTURION)"},
    {"crb", "CRAB"},
    {"cyc", "CYCLOPS"},
    {"dra", "DRAGON"},
    {"drp", "Clan Dropship (KODIAK)"},
    {"drw", "DIRE WOLF"},
    {"exe", "EXECUTIONER"},
    {"fla", "FLASHMAN"},
    {"frm", "FIREMOTH"},
    {"grg", "GARGOYLE"},
    {"grm", "GRIM REAPER"},
    {"grz", "GRIZZLY"},
    {"hat", "HATAMOTO-CHI"},
    {"hch", "HUNCHBACK"},
    {"hil", "HIGHLANDER"},
    {"hlb", "HELLBRINGER"},
    {"hor", "HORNET"},
    {"jag", "JAGERMECH"},
    {"jav", "JAVELIN"},
    {"jen", "IS JENNER"},
    {"jnr", "JENNER IIC"},
    {"kdk", "KODIAK"},
    {"ktf", "KITFOX"},
    {"lbk", "LINEBACKER"},
    {"mau", "MAULER"},
    {"mdg", "MADDOG"},
    {"mon", "MONGOOSE"},
    {"nga", "NAGA"},
    {"nva", "NOVA"},
    {"ori", "ORION"},
    {"pnt", "PANTHER"},
    {"ptm", "PHANTOM"},
    {"qud", "QUICKDRAW"},
    {"rak", "RAKSHASA"},
    {"rav", "RAVEN"},
    {"sal", "SALAMANDER"},
    {"sen", "SENTINEL"},
    {"smn", "SUMMONER"},
    {"stk", "Tomcat (STALKER)"},
    {"stl", "STALKER"},
    {"stm", "STORMCROW"},
    {"tbl", "Thunderbolt (BOMBARDIER)"},
    {"tbr", "TIMBER WOLF"},
    {"thg", "THUG"},
    {"tre", "TREBUCHET"},
    {"urb", "URBAN MECH"},
    {"vic", "VICTOR"},
    {"vin", "VINDICATOR"},
    {"whk", "WARHAWK"},
    {"whw", "WHITWORTH"},
    {"wlf", "WOLF TRAP"},
    {"zeu", "ZEUS"},
}};

// The display name of a chassis index, kUnknownChassisName for 65 or anything out of range.
constexpr std::string_view chassisDisplayName(int index)
{
    return index >= 0 && index < static_cast<int>(ChassisTable.size()) ? ChassisTable[index].displayName
                                                                       : kUnknownChassisName;
}
