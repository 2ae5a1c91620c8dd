// The record sheet's data: what a sheet holds of each location, group and note, and the
// facts beside its diagram. Plain data; RecordSheet.h builds it, SheetFigures.h works out the
// figures a surface draws from it.
#pragma once

#include "MekFormat.h"
#include "NoteKinds.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Location ids and names in file order (MekLocationIndex).
inline constexpr std::array<std::string_view, kLocationCount> kLocationIds{"HD", "RT", "CT", "LT",
                                                                           "RA", "LA", "RL", "LL"};
inline constexpr std::array<std::string_view, kLocationCount> kLocationNames{
    "Head", "Right Torso", "Centre Torso", "Left Torso", "Right Arm", "Left Arm", "Right Leg", "Left Leg"};

// What a run of slots holds: a named item, a code the catalogue cannot name, or nothing.
enum class SlotRunKind { Named, Unknown, Empty };

// Shown slots that hold one thing: one item over several slots (a weapon, the engine, the
// gyro), or a single slot. Equipment and ammunition take a slot an item, so a row of them is
// several runs, as is a row of empty slots.
struct SlotRun {
    int first = 0; // the first slot, from 0
    int length = 1;
    std::string name; // what the sheet shows: MechVariant::ItemName, "-" when empty
    SlotRunKind kind = SlotRunKind::Named;
};

struct SheetLocation {
    int16_t armorFront = 0;                         // armorA, as stored
    int16_t armorRear = 0;                          // armorB, as stored
    std::optional<int> structure;                   // internal structure points; none for a tonnage not in the table
    std::optional<int> maxArmor;                    // front and rear together; none with structure
    int16_t slotCount = 0;                          // as stored
    int shownSlots = 0;                             // min(slotCount, 12); 0 when slotCount <= 0
    std::array<int16_t, kSlotsPerLocation> slots{}; // the codes of the shown slots
    bool overMax = false;                           // front and rear together above the maximum
    double fill = 0;                                // front and rear against the maximum, 0 to 1; 0 without a maximum
    std::vector<SlotRun> runs;                      // the shown slots, first to last

    int armor() const { return armorFront + armorRear; }
};

// A location's box in the armour diagram, line by line: "CT", "32 | 10", "IS 21", "max 42"
// ("-" for a figure the tonnage gives none of). Every surface shows these very lines.
struct LocationBox {
    std::array<std::string, 4> lines;
};

// One weapon or ammunition line of the report.
struct SheetGroup {
    std::string name; // the report's name text without the count suffix
    int count = 0;
    int tons = 0; // tenths of a ton
    int slots = 0;
    unsigned locationMask = 0; // bit i: location i holds a member of the group
};

// A piece of special equipment: MASC or CASE as the report's lines give them, or another
// special component (Targeting Computer, ECM, Artemis IV, Beagle Active Probe, TAG) found in
// the slots.
struct SheetEquipment {
    std::string name;
    int slots = 0;             // MASC, the others: the slots holding it; CASE: the locations protected
    std::optional<int> tons;   // tenths of a ton; none for what the report does not weigh
    unsigned locationMask = 0; // bit i: location i holds it
};

struct ConstructionNote {
    std::string_view id; // stable: "over-tonnage", "armor-over-max", ... (NoteKinds.h)
    int location = -1;   // MekLocationIndex, or -1 when the note has none
    std::string text;    // one plain sentence with the figures
    NoteSeverity severity = NoteSeverity::Caution;
};

// One line of the sheet's figures beside the diagram: "Walking" "4", "Total" "101.0 t".
struct SheetFact {
    std::string label;
    std::string value;
    bool warning = false; // drawn as a warning: over the tonnage, slots overfilled
};

struct SheetFactSection {
    std::string title;
    std::vector<SheetFact> facts;
};

struct RecordSheet {
    std::string chassisName; // as the record holds them: single-byte text (Windows1252.h)
    std::string variantName;
    int32_t tonnage = 0; // the file's 32-bit values as stored
    int32_t walk = 0;
    int32_t jump = 0;
    std::optional<int> run;    // walk x 1.5 rounded up, for walk 0..100
    std::optional<int> sprint; // walk x 2, with MASC only (and walk 0..100)
    int engineRating = 0;      // as the report shows it
    bool engineXl = false;
    int heatSinkCount = 0; // as the report counts them
    bool doubleHeatSinks = false;
    int heatDissipation = 0;   // the file's figure: a double sink counts 2
    int endoSteelSlots = 0;    // 0: standard internal structure
    int ferroFibrousSlots = 0; // 0: standard armour
    std::array<SheetLocation, kLocationCount> locations{};
    int totalArmor = 0;                    // front and rear over every location, as stored (never cut to 16 bits)
    std::optional<int> maxTotalArmor;      // the locations' maximums together; none with structure
    std::vector<SheetEquipment> equipment; // MASC, CASE, then the other special components by catalogue row
    std::vector<SheetGroup> weapons;       // report order
    std::vector<SheetGroup> ammo;          // report order
    int totalTons = 0;                     // tenths of a ton
    int totalSlots = 0;
    int freeTons = 0; // tenths; negative when over
    int freeSlots = 0;
    std::vector<ConstructionNote> notes;
};
