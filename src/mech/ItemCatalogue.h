// The constant equipment catalogue that item codes index. Rows 0-34 of the weapon table are
// the Clan weapons; the Clan test relies on that order.
#pragma once

#include "MekFormat.h"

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

inline constexpr int kLastClanWeaponRow = 34;

inline constexpr std::array<WeaponSpec, 66> WeaponTable{{
    {"cLRM20", 50},  {"cLRM15", 35},  {"cLRM10", 25},   {"cLRM5", 10},    {"cSRM6", 15},     {"cSRM4", 10},
    {"cSRM2", 5},    {"cSSRM6", 30},  {"cSSRM4", 20},   {"cSSRM2", 10},   {"cMGun", 5},      {"cGAUSS", 120},
    {"cLBAC2", 50},  {"cLBAC5", 70},  {"cLBAC10", 100}, {"cLBAC20", 120}, {"cuAC2", 50},     {"cuAC5", 70},
    {"cuAC10", 100}, {"cuAC20", 120}, {"cFLAMER", 5},   {"cerPPC", 60},   {"cerLLAS", 40},   {"cerMLAS", 10},
    {"cerSLAS", 5},  {"cLPLAS", 60},  {"cMPLAS", 20},   {"cSPLAS", 10},   {"cNARC", 20},     {"cAMS", 5},
    {"cNUKE", 200},  {"cInfSRM", 5},  {"cTorpedo", 1},  {"cInfSSRM", 10}, {"cArrowIV", 120}, {"LRM20", 100},
    {"LRM15", 70},   {"LRM10", 50},   {"LRM5", 20},     {"SRM6", 30},     {"SRM4", 20},      {"SRM2", 10},
    {"SSRM2", 15},   {"MGun", 5},     {"GAUSS", 150},   {"AC2", 60},      {"AC5", 80},       {"AC10", 120},
    {"AC20", 140},   {"uAC5", 90},    {"LBAC10", 110},  {"FLAMER", 10},   {"erPPC", 70},     {"PPC", 70},
    {"erLLAS", 50},  {"LLAS", 50},    {"MLAS", 10},     {"SLAS", 5},      {"LPLAS", 70},     {"MPLAS", 20},
    {"SPLAS", 10},   {"NARC", 30},    {"AMS", 5},       {"InfSRM", 10},   {"InfSSRM", 15},   {"ArrowIV", 150},
}};

inline constexpr std::array<ComponentSpec, 19> ComponentTable{{
    {"MASC"},
    {"Targeting Computer"},
    {"ECM"},
    {"Artemis IV"},
    {"Beagle Active Probe"},
    {"TAG"},
    {"Shoulder"},
    {"Upper Arm Actuator"},
    {"Lower Arm Actuator"},
    {"Hand Actuator"},
    {"Hip"},
    {"Upper Leg Actuator"},
    {"Lower Leg Actuator"},
    {"Foot Actuator"},
    {"Sensors"},
    {"Cockpit"},
    {"Gyro"},
    {"Engine"},
    {"Life Support"},
}};
inline constexpr int kFirstSidedComponentRow = 6; // shoulder
inline constexpr int kLastSidedComponentRow = 13; // foot
// MASC through TAG: the special equipment a mech may carry in its slots, besides CASE.
inline constexpr int kFirstSpecialComponentRow = 0;
inline constexpr int kLastSpecialComponentRow = 5;

inline constexpr std::array<EquipmentSpec, 5> EquipmentTable{{
    {"Heat Sink"},
    {"Jump Jet"},
    {"Endo Steel"},
    {"Ferro-Fibrous"},
    {"CASE"},
}};

// The item-code scheme. A code packs a catalogue row with an instance number, an ammunition
// mark or a side; a name is found by three ordered tests: weapon, component, equipment.
// Quotients truncate and remainders take the dividend's sign, as in every code computation.
namespace ItemCode {

// The row of a catalogue table that has the name; a name the table lacks does not compile.
template <typename Table>
consteval int rowNamed(const Table& table, std::string_view name)
{
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].name == name)
            return static_cast<int>(row);
    }
    throw "no row of that name"; // reached only while compiling, as an error
}

// Weapons: stride x row + instance number (0 means none). Ammunition: the mark plus the
// weapon's code; its low digits are not shown.
inline constexpr int kWeaponStride = 100;
inline constexpr int kAmmoMark = 10000;
// Components: base + stride x row + side (0 none, 1 right, 2 left).
inline constexpr int kComponentBase = 7000;
inline constexpr int kComponentStride = 50;
// Equipment: base + stride x row, any rest not shown. CASE lies inside the ferro-fibrous
// band; its codes are moved onto its own row, the last.
inline constexpr int kEquipmentBase = 8000;
inline constexpr int kEquipmentStride = 500;
inline constexpr int kCaseBase = 9550;
inline constexpr int kCaseCodes = 50; // 9550-9599

constexpr int weaponCode(int row, int instance = 0) { return kWeaponStride * row + instance; }
constexpr int ammoCode(int row) { return kAmmoMark + weaponCode(row); }
// The weapon row of a weapon or an ammunition code: code / 100 below the mark.
constexpr int weaponRow(int code) { return (code / kWeaponStride) % (kAmmoMark / kWeaponStride); }
constexpr int weaponInstance(int code) { return code % kWeaponStride; }
constexpr bool isAmmo(int code) { return code / kAmmoMark != 0; }

inline constexpr int kRightSide = 1;
inline constexpr int kLeftSide = 2; // any side but right is shown as left
constexpr bool isSidedComponentRow(int row) { return row >= kFirstSidedComponentRow && row <= kLastSidedComponentRow; }

constexpr int componentCode(int row, int side = 0) { return kComponentBase + kComponentStride * row + side; }
constexpr int componentRow(int code) { return (code - kComponentBase) / kComponentStride; }
constexpr int componentSide(int code) { return (code - kComponentBase) % kComponentStride; }

constexpr int equipmentCode(int row) { return kEquipmentBase + kEquipmentStride * row; }
constexpr bool isCase(int code) { return code - code % kCaseCodes == kCaseBase; }
constexpr int equipmentRow(int code)
{
    if (isCase(code))
        code += equipmentCode(rowNamed(EquipmentTable, "CASE")) - kCaseBase;
    return (code - kEquipmentBase) / kEquipmentStride;
}

// The rounding of a name without instance: to the component stride, which drops a
// component's side and a weapon's instance number below 50.
constexpr int withoutInstance(int code) { return code - code % kComponentStride; }

// Codes the analysis names directly.
inline constexpr int16_t Empty = 0;
inline constexpr int16_t Masc = componentCode(rowNamed(ComponentTable, "MASC"));
inline constexpr int16_t FirstActuator = componentCode(kFirstSidedComponentRow); // shoulders through feet, both sides
inline constexpr int16_t LastActuator = componentCode(kLastSidedComponentRow, kLeftSide);
inline constexpr int16_t Engine = componentCode(rowNamed(ComponentTable, "Engine"));
inline constexpr int16_t HeatSink = equipmentCode(rowNamed(EquipmentTable, "Heat Sink")) + 1;
inline constexpr int16_t JumpJet = equipmentCode(rowNamed(EquipmentTable, "Jump Jet"));
inline constexpr int16_t EndoSteel = equipmentCode(rowNamed(EquipmentTable, "Endo Steel"));
inline constexpr int16_t FerroFibrous = equipmentCode(rowNamed(EquipmentTable, "Ferro-Fibrous"));
inline constexpr int16_t Case = kCaseBase;          // the code the report names CASE by
inline constexpr int16_t FirstCase = kCaseBase + 1; // one per location protected, head to left leg
inline constexpr int16_t LastCase = kCaseBase + kLocationCount;

// The special component row of a slot's code (MASC through TAG, whatever follows the row), or
// -1 for any other code.
constexpr int specialComponentRow(int code)
{
    if (code < kComponentBase || code >= kEquipmentBase)
        return -1;
    const int row = componentRow(code);
    return row >= kFirstSpecialComponentRow && row <= kLastSpecialComponentRow ? row : -1;
}
static_assert(ComponentTable[kFirstSpecialComponentRow].name == "MASC");
static_assert(ComponentTable[kLastSpecialComponentRow].name == "TAG");

// Whether slots in a row holding the same code are one item over several slots (a weapon, the
// engine, the gyro) rather than items of one slot each: the equipment rows (heat sinks, jump
// jets, structure and armour slots, CASE) and ammunition, a ton a slot, lie from the
// equipment base up.
constexpr bool spansSlots(int code) { return code > Empty && code < kEquipmentBase; }

// The three ordered tests of a name: whether the code's row lies in the weapon, component or
// equipment table.
template <typename Table>
constexpr bool rowIn(int row, const Table& table)
{
    return row >= 0 && row < static_cast<int>(table.size());
}
constexpr bool hasWeaponRow(int code) { return rowIn(weaponRow(code), WeaponTable); }
constexpr bool hasComponentRow(int code) { return rowIn(componentRow(code), ComponentTable); }
constexpr bool hasEquipmentRow(int code) { return rowIn(equipmentRow(code), EquipmentTable); }
// True when the catalogue names the (non-empty) code; ItemName shows any other as its number.
constexpr bool isNamed(int code)
{
    return code > 0 && (hasWeaponRow(code) || hasComponentRow(code) || hasEquipmentRow(code));
}

} // namespace ItemCode

// A weapon row's weight, 0 for a row outside the table (only a damaged file names one).
constexpr int16_t weaponWeight(int row)
{
    return row >= 0 && row < static_cast<int>(WeaponTable.size()) ? WeaponTable[row].weight : 0;
}
