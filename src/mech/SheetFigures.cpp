// The record sheet's figures as a surface draws them: a location's armour against its
// maximum, its slots as runs, its box in the diagram, and the movement, heat and weight
// beside it. Worked out here once, so that every surface shows the same.
#include "SheetFigures.h"

#include "AsciiCase.h"
#include "ItemCatalogue.h"
#include "MechVariant.h"
#include "Tons.h"

#include <algorithm>

namespace {

std::string figureOrDash(const std::optional<int>& value) { return value ? std::to_string(*value) : "-"; }

// The empty code is settled before the catalogue is asked, so an empty slot cannot come out as
// Unknown.
SlotRunKind runKindOf(int16_t code)
{
    if (code == ItemCode::Empty)
        return SlotRunKind::Empty;
    return ItemCode::isNamed(code) ? SlotRunKind::Named : SlotRunKind::Unknown;
}

// An item over several slots fills them one after another; equipment and ammunition, a slot
// an item, never continue one.
bool continuesRun(const SheetLocation& location, int slot)
{
    const int16_t code = location.slots[static_cast<std::size_t>(slot)];
    // The test for slot > 0 comes before the slot above is read, which would otherwise be index
    // -1. It also means the first slot always opens a run, and fillLocationFigures relies on that.
    return slot > 0 && code != ItemCode::Empty && ItemCode::spansSlots(code)
           && code == location.slots[static_cast<std::size_t>(slot - 1)];
}

std::string withUnit(std::string value, const char* unit)
{
    value.append(unit);
    return value;
}

} // namespace

std::string slotText(int16_t code) { return code == ItemCode::Empty ? "-" : MechVariant::ItemName(code, 0); }

void fillLocationFigures(SheetLocation& location)
{
    // With no maximum, or one of 0, the division is skipped and both fields stay as they were:
    // false and 0 in a fresh SheetLocation.
    if (location.maxArmor && *location.maxArmor > 0) {
        location.overMax = location.armor() > *location.maxArmor;
        // 24 points of 32 fill 0.75. 36 of 32 would be 1.125 and is cut to 1, so only overMax
        // tells that the location is over. A negative stored sum is drawn as 0.
        location.fill = std::clamp(double(location.armor()) / double(*location.maxArmor), 0.0, 1.0);
    }
    // Cleared first, so that a second call rebuilds the runs instead of adding to them.
    location.runs.clear();
    for (int slot = 0; slot < location.shownSlots; ++slot) {
        if (continuesRun(location, slot)) {
            // back() exists here because slot 0 never continues a run. A spanning item in slots 0
            // to 2 with two empty slots after it gives the runs (0, length 3), (3, length 1) and
            // (4, length 1).
            ++location.runs.back().length;
            continue;
        }
        const int16_t code = location.slots[static_cast<std::size_t>(slot)];
        location.runs.push_back({slot, 1, slotText(code), runKindOf(code)});
    }
}

// The index is not checked: it must lie in 0 to kLocationCount - 1, as it picks both the location
// and its id.
LocationBox locationBox(const RecordSheet& sheet, int index)
{
    const SheetLocation& location = sheet.locations[static_cast<std::size_t>(index)];
    LocationBox box;
    box.lines[0] = std::string(kLocationIds[static_cast<std::size_t>(index)]);
    box.lines[1] = std::to_string(location.armorFront);
    box.lines[1].append(" | ").append(std::to_string(location.armorRear));
    box.lines[2] = "IS ";
    box.lines[2].append(figureOrDash(location.structure));
    box.lines[3] = "max ";
    box.lines[3].append(figureOrDash(location.maxArmor));
    return box;
}

std::string locationSummary(const RecordSheet& sheet, int index)
{
    const SheetLocation& location = sheet.locations[static_cast<std::size_t>(index)];
    // The name as a sentence begins: "Left torso", "Centre torso".
    std::string summary(kLocationNames[static_cast<std::size_t>(index)]);
    lowerAsciiInPlace(summary, 1);
    const auto figure = [](const std::optional<int>& value) { return value ? std::to_string(*value) : "unknown"; };
    summary.append(": armour ").append(std::to_string(location.armorFront)).append(" front, ");
    summary.append(std::to_string(location.armorRear)).append(" rear, structure ").append(figure(location.structure));
    summary.append(", most ").append(figure(location.maxArmor));
    // overMax is set only where there is a maximum, so maxArmor can be dereferenced without
    // another test. The flag comes from fillLocationFigures, which must have run before, or this
    // clause is left out. Armour 36 against 32 reads "over it by 4".
    if (location.overMax)
        summary.append(", over it by ").append(std::to_string(location.armor() - *location.maxArmor));
    return summary;
}

std::vector<SheetFactSection> sheetFacts(const RecordSheet& sheet)
{
    SheetFactSection movement{"Movement points", {{"Walking", std::to_string(sheet.walk)}}};
    // Running keeps its row with "-" when there is no figure, while the sprinting row is left out
    // altogether.
    movement.facts.push_back({"Running", figureOrDash(sheet.run)});
    if (sheet.sprint)
        movement.facts.push_back({"Sprinting (MASC)", std::to_string(*sheet.sprint)});
    movement.facts.push_back({"Jumping", std::to_string(sheet.jump)});

    const std::string sinks = std::to_string(sheet.heatSinkCount) + (sheet.doubleHeatSinks ? " double" : "");
    SheetFactSection heat{"Heat", {{"Heat sinks", sinks}, {"Dissipation", std::to_string(sheet.heatDissipation)}}};

    const bool over = sheet.freeTons < 0;
    // Widened before the sign is turned below, since negating the lowest int would overflow. A
    // freeTons of -10 is shown as "Over by" one ton, with the warning set on both that row and the
    // total; the free slots keep their minus sign instead.
    const long long free = sheet.freeTons;
    SheetFactSection weight{"Weight",
                            {
                                {"Tonnage", withUnit(std::to_string(sheet.tonnage), " t")},
                                {"Engine rating", std::to_string(sheet.engineRating) + (sheet.engineXl ? " XL" : "")},
                                {"Total", withUnit(tonsText(sheet.totalTons), " t"), over},
                                {over ? "Over by" : "Free", withUnit(tonsText(over ? -free : free), " t"), over},
                                {"Slots used", std::to_string(sheet.totalSlots)},
                                {"Slots free", std::to_string(sheet.freeSlots), sheet.freeSlots < 0},
                            }};
    return {std::move(movement), std::move(heat), std::move(weight)};
}
