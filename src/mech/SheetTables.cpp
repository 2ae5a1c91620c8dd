// The record sheet's tables as text, from the sheet's own figures.
#include "SheetTables.h"

#include "SheetFigures.h"
#include "Tons.h"

#include <algorithm>

namespace {

// Blanks at either end, as a name is padded in its field.
std::string trimmed(std::string_view text)
{
    // The range covers tab, line feed, vertical tab, form feed and carriage return. Plain
    // comparisons give the same answer whether char is signed or not, so a byte above 0x7F in a
    // name is never taken for a blank.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    // Text of blanks alone is already empty after the first loop, and the result is an empty
    // string.
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string figureOrDash(const std::optional<int>& value) { return value ? std::to_string(*value) : "-"; }

// The cells must stay in the order of the columns that weaponsTable declares, as nothing but
// position ties them together.
void addGroupRows(SheetTable& table, const std::vector<SheetGroup>& groups)
{
    for (const SheetGroup& group : groups)
        table.rows.push_back({group.name, std::to_string(group.count), tonsText(group.tons),
                              std::to_string(group.slots), locationsText(group.locationMask)});
}

} // namespace

// The dash belongs to the tail only when a name stands before it: without one, TIMBER WOLF at 75
// tons gives "TIMBER WOLF, 75 tons", and with no chassis either, just "75 tons". Both names are
// trimmed before they are tested, so one made of blanks counts as missing.
VariantTitle variantTitle(const RecordSheet& sheet)
{
    VariantTitle title;
    title.name = trimmed(sheet.variantName);
    const std::string chassis = trimmed(sheet.chassisName);
    std::string tail = std::to_string(sheet.tonnage) + " tons";
    if (!chassis.empty())
        tail = chassis + ", " + tail;
    // U+2014 EM DASH is 0x97 in the code page of the file's names.
    title.tail = title.name.empty() ? tail : " \x97 " + tail;
    return title;
}

// Walking the bits upwards gives file order: mask 40 has bits 3 and 5 set and becomes "LT LA".
// Bits beyond the last location are ignored.
std::string locationsText(unsigned mask)
{
    std::string out;
    for (int i = 0; i < kLocationCount; ++i) {
        if (mask & (1u << i)) {
            if (!out.empty())
                out += ' ';
            out += kLocationIds[static_cast<std::size_t>(i)];
        }
    }
    return out.empty() ? "-" : out;
}

SheetTable weaponsTable(const RecordSheet& sheet)
{
    SheetTable table{
        "Weapons and ammunition",
        {{"Item"}, {"Count", CellAlign::Right}, {"Tons", CellAlign::Right}, {"Slots", CellAlign::Right}, {"Where"}},
        {},
        "No weapons or ammunition"};
    table.rows.reserve(sheet.weapons.size() + sheet.ammo.size());
    // Weapons go in before ammunition, and the table is left without rows, so that emptyText
    // applies, only when both lists are empty.
    addGroupRows(table, sheet.weapons);
    addGroupRows(table, sheet.ammo);
    return table;
}

SheetTable armourTable(const RecordSheet& sheet)
{
    SheetTable table{"Armour",
                     {{"Location"},
                      {"Front", CellAlign::Right},
                      {"Rear", CellAlign::Right},
                      {"Max", CellAlign::Right},
                      {"Structure", CellAlign::Right}},
                     {},
                     {}};
    // A row is added for each location whatever it holds, which is why this table needs no
    // emptyText.
    for (int i = 0; i < kLocationCount; ++i) {
        const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
        table.rows.push_back({std::string(kLocationNames[static_cast<std::size_t>(i)]),
                              std::to_string(location.armorFront), std::to_string(location.armorRear),
                              figureOrDash(location.maxArmor), figureOrDash(location.structure)});
    }
    return table;
}

SheetTable slotsTable(const RecordSheet& sheet)
{
    SheetTable table{"Critical slots", {{"Slot", CellAlign::Right}}, {}, {}};
    int rows = 0;
    for (int i = 0; i < kLocationCount; ++i) {
        table.columns.push_back({kLocationIds[static_cast<std::size_t>(i)]});
        // The longest location sets the number of rows. With 12 shown slots in one and 6 in
        // another, the shorter one has blank cells in rows 7 to 12.
        rows = std::max(rows, sheet.locations[static_cast<std::size_t>(i)].shownSlots);
    }
    for (int slot = 0; slot < rows; ++slot) {
        // Slots are numbered from 1 for the reader, while the runs count from 0.
        std::vector<std::string> row{std::to_string(slot + 1)};
        for (const SheetLocation& location : sheet.locations) {
            std::string cell;
            // The name is repeated in each slot of its run: first 3 and length 2 fill the rows
            // numbered 4 and 5. The runs must have been filled by fillLocationFigures, or the
            // cells stay blank.
            for (const SlotRun& run : location.runs) {
                if (slot >= run.first && slot < run.first + run.length)
                    cell = run.name;
            }
            row.push_back(std::move(cell));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

SheetTable factsTable(const RecordSheet& sheet)
{
    SheetTable table{"Movement, heat and weight", {{"Section"}, {"Figure"}, {"Value", CellAlign::Right}}, {}, {}};
    for (const SheetFactSection& section : sheetFacts(sheet)) {
        // Reset for each section, so that its title stands on its first row and the rows after it
        // have an empty first cell.
        bool first = true;
        for (const SheetFact& fact : section.facts) {
            table.rows.push_back({first ? section.title : std::string(), fact.label, fact.value});
            first = false;
        }
    }
    return table;
}
