// The constant equipment catalogue that item codes index. Rows 0-34 of the weapon table are
// the Clan weapons; the Clan test relies on that order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct WeaponSpec {
    std::string_view shortName;
    int16_t weight; // tenths of a ton
};

struct ComponentSpec {
    std::string_view name;
};

struct EquipmentSpec {
    std::string_view name;
};

// Codes the analysis names directly.
namespace ItemCode {
inline constexpr int16_t Empty = 0;
inline constexpr int16_t Masc = 7000;
inline constexpr int16_t FirstActuator = 7300; // shoulders through feet, both sides
inline constexpr int16_t LastActuator = 7652;
inline constexpr int16_t Engine = 7850;
inline constexpr int16_t HeatSink = 8001;
inline constexpr int16_t EndoSteel = 9000;
inline constexpr int16_t FerroFibrous = 9500;
inline constexpr int16_t Case = 9550;
inline constexpr int16_t FirstCase = 9551;
inline constexpr int16_t LastCase = 9558;
} // namespace ItemCode

inline constexpr int kLastClanWeaponRow = 34;

inline constexpr std::array<WeaponSpec, 66> WeaponTable{{
    {"cLRM20", 50},   {"cLRM15", 35},  {"cLRM10", 25},  {"cLRM5", 10},    {"cSRM6", 15},
    {"cSRM4", 10},    {"cSRM2", 5},    {"cSSRM6", 30},  {"cSSRM4", 20},   {"cSSRM2", 10},
    {"cMGun", 5},     {"cGAUSS", 120}, {"cLBAC2", 50},  {"cLBAC5", 70},   {"cLBAC10", 100},
    {"cLBAC20", 120}, {"cuAC2", 50},   {"cuAC5", 70},   {"cuAC10", 100},  {"cuAC20", 120},
    {"cFLAMER", 5},   {"cerPPC", 60},  {"cerLLAS", 40}, {"cerMLAS", 10},  {"cerSLAS", 5},
    {"cLPLAS", 60},   {"cMPLAS", 20},  {"cSPLAS", 10},  {"cNARC", 20},    {"cAMS", 5},
    {"cNUKE", 200},   {"cInfSRM", 5},  {"cTorpedo", 1}, {"cInfSSRM", 10}, {"cArrowIV", 120},
    {"LRM20", 100},   {"LRM15", 70},   {"LRM10", 50},   {"LRM5", 20},     {"SRM6", 30},
    {"SRM4", 20},     {"SRM2", 10},    {"SSRM2", 15},   {"MGun", 5},      {"GAUSS", 150},
    {"AC2", 60},      {"AC5", 80},     {"AC10", 120},   {"AC20", 140},    {"uAC5", 90},
    {"LBAC10", 110},  {"FLAMER", 10},  {"erPPC", 70},   {"PPC", 70},      {"erLLAS", 50},
    {"LLAS", 50},     {"MLAS", 10},    {"SLAS", 5},     {"LPLAS", 70},    {"MPLAS", 20},
    {"SPLAS", 10},    {"NARC", 30},    {"AMS", 5},      {"InfSRM", 10},   {"InfSSRM", 15},
    {"ArrowIV", 150},
}};

inline constexpr std::array<ComponentSpec, 19> ComponentTable{{
    {"MASC"}, {"Targeting Computer"}, {"ECM"}, {"Artemis IV"}, {"Beagle Active Probe"},
    {"TAG"}, {"Shoulder"}, {"Upper Arm Actuator"}, {"Lower Arm Actuator"}, {"Hand Actuator"},
    {"Hip"}, {"Upper Leg Actuator"}, {"Lower Leg Actuator"}, {"Foot Actuator"}, {"Sensors"},
    {"Cockpit"}, {"Gyro"}, {"Engine"}, {"Life Support"},
}};
inline constexpr int kFirstSidedComponentRow = 6;  // shoulder
inline constexpr int kLastSidedComponentRow = 13;  // foot

inline constexpr std::array<EquipmentSpec, 5> EquipmentTable{{
    {"Heat Sink"}, {"Jump Jet"}, {"Endo Steel"}, {"Ferro-Fibrous"}, {"CASE"},
}};

// A weapon row's weight, 0 for a row outside the table (only a damaged file names one).
constexpr int16_t weaponWeight(int row)
{
    return row >= 0 && row < static_cast<int>(WeaponTable.size()) ? WeaponTable[row].weight : 0;
}
