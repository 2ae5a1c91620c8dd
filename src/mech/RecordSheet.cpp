// The record sheet: the loadout summary's figures, the location blocks as read, the
// structure table, and the construction notes.
#include "RecordSheet.h"

#include "ItemCatalogue.h"
#include "Loadout.h"
#include "MechVariant.h"
#include "NoteKinds.h"
#include "ReportRows.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Internal structure points by tonnage, 10 to 100 tons in steps of 5 (the head has 3).
struct StructureRow {
    int16_t centreTorso;
    int16_t sideTorso;
    int16_t arm;
    int16_t leg;
};

// These bounds and the step turn a tonnage into a row of StructureTable, and the assertion below
// the table ties its length to them. Change the three and the table together.
constexpr int kStructureTableFirstTons = 10;
constexpr int kStructureTableLastTons = 100;
constexpr int kStructureTableStep = 5;
constexpr int kHeadStructure = 3;
constexpr int kHeadMaxArmor = 9;
constexpr int kRulesMinHeatSinks = 10;
constexpr int kLargestRatedEngine = 400;
constexpr int kMostWalkingMP = 100; // the run and sprint figures are given up to this

// Row i holds the tonnage 10 + 5 * i, so the rows must stay in ascending order with no gap. The
// ninth row, index 8, is for 50 tons: centre torso 16, side torsos 12, arms 8, legs 12.
constexpr StructureRow StructureTable[] = {
    {4, 3, 1, 2},     {5, 4, 2, 3},     {6, 5, 3, 4},     {8, 6, 4, 6},     {10, 7, 5, 7},
    {11, 8, 6, 8},    {12, 10, 6, 10},  {14, 11, 7, 11},  {16, 12, 8, 12},  {18, 13, 9, 13},
    {20, 14, 10, 14}, {21, 15, 10, 15}, {22, 15, 11, 15}, {23, 16, 12, 16}, {25, 17, 13, 17},
    {27, 18, 14, 18}, {29, 19, 15, 19}, {30, 20, 16, 20}, {31, 21, 17, 21},
};
// With the present bounds this asks for (100 - 10) / 5 + 1 = 19 rows. A row dropped or added by
// mistake stops the build instead of shifting every heavier tonnage or reading past the end.
static_assert(std::size(StructureTable)
              == (kStructureTableLastTons - kStructureTableFirstTons) / kStructureTableStep + 1);

// The step test matters as much as the range: 12 tons lies between the bounds, but integer
// division would quietly give it the 10-ton row.
bool tonnageInTable(int32_t tons)
{
    return tons >= kStructureTableFirstTons && tons <= kStructureTableLastTons && tons % kStructureTableStep == 0;
}

// None means that the tonnage has no row, and maxArmorOf passes that on as no maximum. For a leg
// at 65 tons the index is (65 - 10) / 5 = 11 and the answer is 15.
std::optional<int> structurePoints(int32_t tons, int location)
{
    if (!tonnageInTable(tons))
        return std::nullopt;
    // The index holds only because tonnageInTable has already refused tonnages outside the range
    // or between steps.
    const StructureRow& row = StructureTable[(tons - kStructureTableFirstTons) / kStructureTableStep];
    switch (location) {
    case HD:
        return kHeadStructure;
    case CT:
        return row.centreTorso;
    case RT:
    case LT:
        return row.sideTorso;
    case RA:
    case LA:
        return row.arm;
    // Both legs come here, and so would any index that is no location, since the argument is not
    // checked. Callers pass 0 to kLocationCount - 1.
    default:
        return row.leg;
    }
}

// The head's maximum is fixed; every other location's is twice its structure.
std::optional<int> maxArmorOf(int location, std::optional<int> structure)
{
    if (!structure)
        return std::nullopt;
    // At 50 tons the centre torso may carry 2 * 16 = 32 points. Doubling the head's structure
    // would give 6, so its 9 has to be a case of its own.
    return location == HD ? kHeadMaxArmor : 2 * *structure;
}

// The slot count a location has by the rules: the head and legs 6, the torsos and arms 12.
int rulesSlotCount(int location) { return location == HD || location == RL || location == LL ? 6 : 12; }

// The location must be a valid index. The whole-mech value -1 that notes use would become a huge
// index after the cast.
std::string idOf(int location) { return std::string(kLocationIds[static_cast<std::size_t>(location)]); }

// A weapon's own code, not its ammunition's: named by the weapon test.
bool isWeaponCode(int16_t code) { return code > 0 && !ItemCode::isAmmo(code) && ItemCode::hasWeaponRow(code); }

// The low 16 bits of a list entry's code, as a slot stores a code.
int16_t slotCodeOf(const MekItemEntry& entry) { return static_cast<int16_t>(entry.code); }

// Bit i of the result stands for location i, so a code found in locations 1 and 4 gives 2 + 16 =
// 18, and 0 means that no shown slot holds it. The sheet's slots must be filled in first.
// ItemCode::Empty would match the empty slots, so a caller working from a list has to skip it.
unsigned locationsHolding(const RecordSheet& sheet, int16_t code)
{
    unsigned mask = 0;
    for (int i = 0; i < kLocationCount; ++i) {
        const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
        // Slots past shownSlots are not copied from the record, so they must not be matched.
        for (int slot = 0; slot < location.shownSlots; ++slot) {
            if (location.slots[static_cast<std::size_t>(slot)] == code)
                mask |= 1u << i;
        }
    }
    return mask;
}

// MASC and CASE as the report weighs them, then every other special component in the slots.
std::vector<SheetEquipment> specialEquipment(const LoadoutSummary& loadout, const RecordSheet& sheet)
{
    // MASC and CASE take their slots and weight from the loadout, so these lines agree with the
    // report. The other components are counted here from the slots and get no weight.
    std::vector<SheetEquipment> equipment;
    if (loadout.masc)
        equipment.push_back({MechVariant::ItemName(ItemCode::Masc, 0), loadout.mascSlots, loadout.mascWeight,
                             locationsHolding(sheet, ItemCode::Masc)});
    if (loadout.caseFitted != 0) {
        // CASE can stand in the slots under any code from FirstCase to LastCase, so the locations
        // of all of them are joined into one line. The counter is an int, wider than the codes,
        // and can step past the last one without wrapping.
        unsigned mask = 0;
        for (int code = ItemCode::FirstCase; code <= ItemCode::LastCase; ++code)
            mask |= locationsHolding(sheet, static_cast<int16_t>(code));
        equipment.push_back({MechVariant::ItemName(ItemCode::Case, 0), loadout.caseFitted, loadout.caseWeight, mask});
    }
    for (int row = kFirstSpecialComponentRow; row <= kLastSpecialComponentRow; ++row) {
        if (row == ItemCode::componentRow(ItemCode::Masc))
            continue; // the report's own line, above
        // The entry is built before its slots are counted, and dropped below if the count stays at
        // 0.
        SheetEquipment item{MechVariant::ItemName(static_cast<int16_t>(ItemCode::componentCode(row)), 0), 0, {}, 0};
        for (int i = 0; i < kLocationCount; ++i) {
            const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
            for (int slot = 0; slot < location.shownSlots; ++slot) {
                // The row is compared, not the code, so different codes of the same component add
                // to one line. Three such slots in one location count as 3 but set its bit once.
                if (ItemCode::specialComponentRow(location.slots[static_cast<std::size_t>(slot)]) == row) {
                    ++item.slots;
                    item.locationMask |= 1u << i;
                }
            }
        }
        if (item.slots > 0)
            equipment.push_back(std::move(item));
    }
    return equipment;
}

// The name and figures are the loadout's own. What is added here is where the group sits: the
// locations of all its members' codes joined, so members with different codes still give one mask.
SheetGroup sheetGroup(const LoadoutGroup& group, const RecordSheet& sheet)
{
    SheetGroup out;
    out.name = group.name;
    out.count = group.members;
    out.tons = group.weight;
    out.slots = group.slots;
    for (int i = 0; i < group.members; ++i)
        out.locationMask |= locationsHolding(sheet, group.memberCodes[i]);
    return out;
}

// Appends to the notes of the sheet being built, which must outlive this object. The checks read
// other fields of that same sheet while the list grows, so a check must not hold a reference to an
// earlier note across a call to add.
class NoteList {
public:
    explicit NoteList(std::vector<ConstructionNote>& notes) : m_notes(notes) {}
    // A location of -1 marks a note about the whole mech or a list entry; otherwise it is the
    // index of the location at fault. The severity is copied from the table's entry, so a caller
    // cannot give one that disagrees with it.
    void add(const NoteKind& kind, int location, std::string text)
    {
        m_notes.push_back({kind.id, location, std::move(text), kind.severity});
    }

private:
    std::vector<ConstructionNote>& m_notes;
};

void noteFileShort(const MechVariant& variant, NoteList& notes)
{
    const MekHeader& header = variant.m_pRecord->header;
    // Counts outside 0..32 never pass Load; a record set by hand is judged by what it can hold.
    const auto whole =
        static_cast<long long>(mekFileSize(shownEntries(header.weaponCount), shownEntries(header.ammoCount)));
    // A file longer than its counts call for gets no note; being short is what leaves figures
    // unread.
    if (variant.m_nBytesRead < whole)
        notes.add(noteKind("file-short"), -1,
                  "The file ends after " + std::to_string(variant.m_nBytesRead) + " of its " + std::to_string(whole)
                      + " bytes, so every figure after that point reads as zero");
}

// Both notes are added together, under the same condition that makes structurePoints return none.
// The test is split in two here so that the text can say which part failed: 105 is outside the
// range, 52 is not a multiple of 5, and 103 is both.
void noteTonnage(int32_t tons, NoteList& notes)
{
    const bool outside = tons < kStructureTableFirstTons || tons > kStructureTableLastTons;
    // The remainder of a negative tonnage is negative or zero, so comparing with zero works for
    // those too.
    const bool notStep = tons % kStructureTableStep != 0;
    if (outside || notStep) {
        std::string why = outside ? "outside 10 to 100" : "";
        if (notStep)
            why += std::string(outside ? " and " : "") + "not a multiple of 5";
        notes.add(noteKind("tonnage-odd"), -1, "Tonnage " + std::to_string(tons) + " is " + why);
        notes.add(noteKind("structure-unknown"), -1,
                  "No internal structure is known for " + std::to_string(tons)
                      + " tons (the table covers 10 to 100 tons in steps of 5), so no location has a maximum armour");
    }
}

// Weights are in tenths of a ton. At 50 tons with a total of 512, freeTenths is -12; the limit
// comes back as 512 - 12 = 500, which matches 10 * 50, and the note says 1.2 tons over the 50-ton
// limit.
void noteOverTonnage(const LoadoutSummary& loadout, int32_t tons, NoteList& notes)
{
    // Exactly zero tenths free is a full mech, not an overweight one.
    if (loadout.freeTenths >= 0)
        return;
    // The report's limit is the tonnage in tenths as 32 bits hold it: past that it wraps.
    const long long limit = static_cast<long long>(loadout.totalWeight) + loadout.freeTenths;
    const std::string over = limit == 10LL * tons ? std::to_string(tons) + "-ton limit"
                                                  : "report's limit of " + tonsText(limit) + " tons (tonnage "
                                                        + std::to_string(tons) + " is more than its figures hold)";
    notes.add(noteKind("over-tonnage"), -1,
              "Total weight " + tonsText(loadout.totalWeight) + " tons is over the " + over + " by "
                  + tonsText(-static_cast<long long>(loadout.freeTenths)) + " tons");
}

// The total and each location are judged apart, so one mech can get several of these notes. A
// total of 40000 does not survive the cast to 16 bits: it comes back as -25536, and the note gives
// both figures.
void noteArmor(const RecordSheet& sheet, NoteList& notes)
{
    const int points = sheet.totalArmor;
    // The report sums armour in 16 bits: a total past that wraps, and so does its weight.
    if (points != static_cast<int16_t>(points))
        notes.add(noteKind("armor-total-wraps"), -1,
                  "Armour " + std::to_string(points)
                      + " points in all is more than the report's figure holds; it counts "
                      + std::to_string(static_cast<int16_t>(points)) + " and weighs that");
    for (int i = 0; i < kLocationCount; ++i) {
        const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
        const std::string id = idOf(i);
        // One negative side is enough, even when the other side makes the location's sum positive.
        if (location.armorFront < 0 || location.armorRear < 0) {
            notes.add(noteKind("armor-negative"), i,
                      id + " armour is negative (front " + std::to_string(location.armorFront) + ", rear "
                          + std::to_string(location.armorRear) + "); the report adds it as stored");
        }
        // overMax must imply that a maximum exists, because the text reads maxArmor without
        // testing it.
        if (location.overMax)
            notes.add(noteKind("armor-over-max"), i,
                      id + " armour " + std::to_string(location.armor()) + " is over its maximum "
                          + std::to_string(*location.maxArmor));
    }
}

// Two separate checks share the loop: the stored slot count of each location against the rules,
// and the filled slots of the whole mech, which are summed here and judged after the loop.
void noteSlotCounts(const RecordSheet& sheet, NoteList& notes)
{
    int occupied = 0;
    for (int i = 0; i < kLocationCount; ++i) {
        const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
        const std::string id = idOf(i);
        const int rules = rulesSlotCount(i);
        if (location.slotCount != rules) {
            std::string text = id + " has " + std::to_string(location.slotCount) + " slots where the rules give "
                               + std::to_string(rules);
            // A wrong count from 1 to 12 gets no addition, since all its slots are read: a head
            // with 12 is just reported against the rules' 6.
            if (location.slotCount > kSlotsPerLocation)
                text += "; only the 12 a location can hold are read";
            else if (location.slotCount <= 0)
                text += "; none of its slots are read";
            notes.add(noteKind("slot-count-odd"), i, std::move(text));
        }
        // Any code but Empty counts as filled, one that names no item included.
        for (int slot = 0; slot < location.shownSlots; ++slot)
            occupied += location.slots[static_cast<std::size_t>(slot)] != ItemCode::Empty ? 1 : 0;
    }
    if (occupied > kCompleteMechSlots)
        notes.add(noteKind("slots-over"), -1,
                  std::to_string(occupied) + " slots are filled, more than the " + std::to_string(kCompleteMechSlots)
                      + " a mech has");
}

void noteUnknownItems(const RecordSheet& sheet, const MechRecord& record, NoteList& notes)
{
    for (int i = 0; i < kLocationCount; ++i) {
        const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
        // One note per unknown code in the location, at its first slot.
        const auto begin = location.slots.begin();
        for (int slot = 0; slot < location.shownSlots; ++slot) {
            const int16_t code = location.slots[static_cast<std::size_t>(slot)];
            // The search covers the slots before this one and returns its own end when the code is
            // new, so a repeat is passed over.
            if (code == ItemCode::Empty || ItemCode::isNamed(code)
                || std::find(begin, begin + slot, code) != begin + slot)
                continue;
            // This is the code's first slot, so the rest of the count lies further on. A code at
            // indexes 2, 5 and 6 gives "slot 3 (and 2 more)", numbered from 1 for the reader.
            const auto count = std::count(begin, begin + location.shownSlots, code);
            std::string where = idOf(i) + " slot " + std::to_string(slot + 1);
            if (count > 1)
                where += " (and " + std::to_string(count - 1) + " more)";
            notes.add(noteKind("unknown-item"), i,
                      where + " holds code " + std::to_string(code) + ", which names no item");
        }
    }
    // Unlike slots, list entries are noted one by one, repeats included, since the entry number is
    // what tells them apart.
    const auto listNotes = [&](const MekItemEntry* list, int32_t count, const char* what) {
        for (int i = 0; i < shownEntries(count); ++i) {
            // Just the low 16 bits are judged, so an entry holding 65541 is taken as code 5, the
            // same value a slot would be compared with.
            const int16_t code = slotCodeOf(list[i]);
            if (code != ItemCode::Empty && !ItemCode::isNamed(code))
                notes.add(noteKind("unknown-item"), -1,
                          std::string(what) + " list entry " + std::to_string(i + 1) + " has code "
                              + std::to_string(code) + ", which names no item");
        }
    };
    listNotes(record.weapons, record.header.weaponCount, "Weapon");
    listNotes(record.ammo, record.header.ammoCount, "Ammunition");
}

// Compares the lists with the slots in both directions. List entries of weapons and ammunition are
// looked for in the slots, while from the slots only weapons are looked for in the list.
void noteMounting(const RecordSheet& sheet, const MechRecord& record, NoteList& notes)
{
    const auto unmounted = [&](const MekItemEntry* list, int32_t count, const char* what) {
        for (int i = 0; i < shownEntries(count); ++i) {
            const int16_t code = slotCodeOf(list[i]);
            // One slot anywhere answers for every entry with the same code, as presence is tested
            // and not number. Empty entries are skipped, or they would be looked up as if they
            // were items.
            if (code != ItemCode::Empty && locationsHolding(sheet, code) == 0)
                notes.add(noteKind("weapon-not-mounted"), -1,
                          std::string(what) + " list entry " + std::to_string(i + 1) + ", "
                              + MechVariant::ItemName(code, 0) + ", is in no slot");
        }
    };
    unmounted(record.weapons, record.header.weaponCount, "Weapon");
    unmounted(record.ammo, record.header.ammoCount, "Ammunition");

    const int listed = shownEntries(record.header.weaponCount);
    const auto isListed = [&](int16_t code) {
        return std::any_of(record.weapons, record.weapons + listed,
                           [&](const MekItemEntry& entry) { return slotCodeOf(entry) == code; });
    };
    for (int i = 0; i < kLocationCount; ++i) {
        const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
        const auto shownEnd = location.slots.begin() + location.shownSlots;
        for (auto slot = location.slots.begin(); slot != shownEnd; ++slot) {
            // The last test keeps the first slot of a code in this location, so a weapon filling
            // several slots gives one note here, and another for each further location that holds
            // it.
            if (!isWeaponCode(*slot) || isListed(*slot) || std::find(location.slots.begin(), slot, *slot) != slot)
                continue;
            notes.add(noteKind("weapon-not-listed"), i,
                      idOf(i) + " holds " + MechVariant::ItemName(*slot, 0) + ", which no weapon list entry has");
        }
    }
}

void noteEngine(const MechRecord& record, NoteList& notes)
{
    // Widened before multiplying, so a damaged header's large figures give their true product in
    // the note. 100 tons at walking 4 is 400 and passes; at walking 5 it is 500 and is noted.
    const long long rating = static_cast<long long>(record.header.tonnage) * record.header.walkMP;
    if (rating < 0 || rating > kLargestRatedEngine)
        notes.add(noteKind("engine-odd"), -1,
                  "Engine rating " + std::to_string(record.header.tonnage) + " x "
                      + std::to_string(record.header.walkMP) + " = " + std::to_string(rating)
                      + " is outside the engine table's 0 to " + std::to_string(kLargestRatedEngine)
                      + "; the report weighs it as the nearest end");
}

void noteHeatAndMovement(const RecordSheet& sheet, NoteList& notes)
{
    if (sheet.walk < 0 || sheet.walk > kMostWalkingMP || sheet.jump < 0)
        notes.add(noteKind("movement-odd"), -1,
                  "Walking MP " + std::to_string(sheet.walk) + " and jump jets " + std::to_string(sheet.jump)
                      + " are out of range (walking 0 to 100, jump jets 0 or more)");
    if (sheet.heatSinkCount < kRulesMinHeatSinks)
        notes.add(
            noteKind("too-few-heat-sinks"), -1,
            std::to_string(sheet.heatSinkCount) + (sheet.doubleHeatSinks ? " double" : "")
                + " heat sinks, fewer than the 10 an engine has; the report takes a ton off for each missing one");
    // A negative walking MP is out of range already; any jump figure is "more" than it.
    if (sheet.jump > sheet.walk && sheet.walk >= 0)
        notes.add(noteKind("jump-over-walk"), -1,
                  std::to_string(sheet.jump) + " jump jets, more than the walking MP " + std::to_string(sheet.walk));
}

} // namespace

// The order matters: the locations are filled first, because the equipment, the groups and the
// notes all search their slots, and the notes come last because they judge the finished figures. A
// variant without a record gives a default sheet with no notes.
RecordSheet buildRecordSheet(const MechVariant& variant)
{
    RecordSheet sheet;
    if (!variant.m_pRecord)
        return sheet;
    const MechRecord& record = *variant.m_pRecord;
    // The summary the report was made from, so that the sheet and the report share figures.
    const LoadoutSummary& loadout = variant.report().loadout;

    sheet.chassisName = record.chassisName;
    sheet.variantName = record.variantName();
    sheet.tonnage = record.header.tonnage;
    sheet.walk = record.header.walkMP;
    sheet.jump = record.header.jumpJets;
    // Outside this range run and sprint keep their defaults, which also keeps the products below
    // small.
    if (sheet.walk >= 0 && sheet.walk <= kMostWalkingMP) {
        // One and a half times walking, rounded up: walking 5 gives 16 / 2 = 8, and walking 4
        // gives 13 / 2 = 6.
        sheet.run = (3 * sheet.walk + 1) / 2;
        if (loadout.masc)
            sheet.sprint = 2 * sheet.walk;
    }
    sheet.engineRating = loadout.rating;
    sheet.engineXl = loadout.engineXl;
    sheet.heatSinkCount = loadout.heatSinks;
    sheet.doubleHeatSinks = loadout.doubleHeatSinks;
    // The file's figure counts in single-sink units: a double sink dissipates 2.
    sheet.heatDissipation = loadout.heatSinkFigure;

    for (int i = 0; i < kLocationCount; ++i) {
        const MekLocation& from = record.locations[i];
        SheetLocation& to = sheet.locations[static_cast<std::size_t>(i)];
        to.armorFront = from.armorA;
        to.armorRear = from.armorB;
        to.structure = structurePoints(record.header.tonnage, i);
        // Needs the structure set on the line before; with none, the location has no maximum
        // either.
        to.maxArmor = maxArmorOf(i, to.structure);
        to.slotCount = from.slotCount;
        to.shownSlots = shownSlots(from);
        for (int slot = 0; slot < to.shownSlots; ++slot)
            to.slots[static_cast<std::size_t>(slot)] = from.slots[slot];
        // Called once the armour, the maximum and the slots are all in place. The overMax flag
        // that noteArmor reads is not set by the lines above.
        fillLocationFigures(to);
    }

    sheet.endoSteelSlots = loadout.endoSteelSlots;
    sheet.ferroFibrousSlots = loadout.ferroFibrousSlots;
    int maxTotal = 0;
    for (const SheetLocation& location : sheet.locations) {
        // Added as stored, so a negative side lowers the total, and summed before any narrowing so
        // that noteArmor can see when it passes 16 bits.
        sheet.totalArmor += location.armorFront + location.armorRear;
        maxTotal += location.maxArmor.value_or(0);
    }
    // The head can speak for all locations because maxima depend on the tonnage alone. Without
    // this test an unknown tonnage would show a maximum of 0 instead of none.
    if (sheet.locations[HD].maxArmor)
        sheet.maxTotalArmor = maxTotal; // every location has a maximum, or none has
    sheet.equipment = specialEquipment(loadout, sheet);

    for (int i = 0; i < loadout.weaponGroups; ++i)
        sheet.weapons.push_back(sheetGroup(loadout.weapons[i], sheet));
    for (int i = 0; i < loadout.ammoGroups; ++i)
        sheet.ammo.push_back(sheetGroup(loadout.ammo[i], sheet));
    // The weights stay in tenths of a ton, and freeTons is negative when the mech is overweight.
    sheet.totalTons = loadout.totalWeight;
    sheet.totalSlots = loadout.totalSlots;
    sheet.freeTons = loadout.freeTenths;
    sheet.freeSlots = loadout.emptySlots;

    // Notes appear in the order of these calls, and not by severity.
    NoteList notes(sheet.notes);
    noteFileShort(variant, notes);
    noteTonnage(sheet.tonnage, notes);
    noteOverTonnage(loadout, sheet.tonnage, notes);
    noteArmor(sheet, notes);
    noteSlotCounts(sheet, notes);
    noteUnknownItems(sheet, record, notes);
    noteMounting(sheet, record, notes);
    noteEngine(record, notes);
    noteHeatAndMovement(sheet, notes);
    return sheet;
}
