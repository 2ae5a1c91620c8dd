// The record sheet of one variant: armour and structure by location, what every critical
// slot carries, movement and heat, the report's groups with where they sit, and the
// construction notes. Computed once from a loaded variant; the viewer, the terminal, the
// printed page and the web page only lay it out.
#pragma once

#include "MekFormat.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MechVariant;

// Location ids in file order (MekLocationIndex).
inline constexpr std::array<std::string_view, kLocationCount> kLocationIds{"HD", "RT", "CT", "LT",
                                                                           "RA", "LA", "RL", "LL"};

struct SheetLocation {
    int16_t armorFront = 0;                         // armorA, as stored
    int16_t armorRear = 0;                          // armorB, as stored
    std::optional<int> structure;                   // internal structure points; none for a tonnage not in the table
    std::optional<int> maxArmor;                    // front and rear together; none with structure
    int16_t slotCount = 0;                          // as stored
    int shownSlots = 0;                             // min(slotCount, 12); 0 when slotCount <= 0
    std::array<int16_t, kSlotsPerLocation> slots{}; // the codes of the shown slots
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
    std::string_view id; // stable: "over-tonnage", "armor-over-max", ...
    int location = -1;   // MekLocationIndex, or -1 when the note has none
    std::string text;    // one plain sentence with the figures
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

// The sheet of a loaded variant (one whose Load succeeded); an empty sheet when nothing is
// loaded.
RecordSheet buildRecordSheet(const MechVariant& variant);

// A weight in tenths of a ton as the sheet shows it: "4.0", "-1.5".
std::string tonsText(long long tenths);

// What a slot holds, as the sheet shows it: MechVariant::ItemName(code, 0), "-" when empty.
std::string slotText(int16_t code);

// The sheet as aligned text, at most 100 columns: what `tallyscope-report --sheet` prints.
void writeSheetText(const RecordSheet& sheet, std::ostream& out);
