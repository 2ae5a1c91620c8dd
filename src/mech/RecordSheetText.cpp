// The record sheet as aligned text for a terminal, at most 100 columns: movement and heat,
// a table of the locations' armour and structure, the slots in four columns of location
// blocks, the weapon and ammunition lines with where they sit, the totals and the notes.
#include "RecordSheet.h"
#include "SheetTables.h"
#include "Windows1252.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

// Four blocks of 25 fill the 100 columns of kWidth exactly, so a change to the block width or to
// the number of blocks in a band has to keep that product.
constexpr std::size_t kBlockWidth = 25; // one location block of the slot table, gap included
constexpr int kBlocksPerBand = 4;
constexpr std::size_t kGroupNameWidth = 32;
constexpr std::size_t kWidth = 100;

// Text already as wide as the column comes back whole, not cut, so the widths chosen by the
// callers have to leave room for the longest text.
std::string padRight(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string padLeft(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Padding fills the last cell of a row too; taking it off here keeps blanks from the ends of the
// printed lines. A line of blanks alone becomes empty.
std::string trimmed(std::string line)
{
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// A dash marks a figure the sheet doesn't have; a figure that is present and zero still prints as
// 0.
std::string numberOrDash(const std::optional<int>& value) { return value ? std::to_string(*value) : "-"; }

void writeMovementAndHeat(const RecordSheet& sheet, std::ostream& out)
{
    std::string movement = "Movement: walk " + std::to_string(sheet.walk) + ", run " + numberOrDash(sheet.run)
                           + ", jump " + std::to_string(sheet.jump);
    if (sheet.sprint)
        movement += ", sprint " + std::to_string(*sheet.sprint) + " with MASC";
    out << movement << '\n';
    out << "Engine: " << sheet.engineRating << (sheet.engineXl ? " XL" : "") << '\n';
    out << "Heat sinks: " << sheet.heatSinkCount << (sheet.doubleHeatSinks ? " double" : " single") << ", dissipating "
        << sheet.heatDissipation << '\n';
}

void writeArmorTable(const RecordSheet& sheet, std::ostream& out)
{
    // The widths below follow this heading: 8 for the location, four columns of 7, 11 for the
    // structure and 7 for the slots. Each number ends under the last letter of its title, so the
    // heading and the padding must change together.
    out << "LOCATION  FRONT   REAR  TOTAL    MAX  STRUCTURE  SLOTS\n";
    // Summed while the rows are printed, for the closing "all" line, which stops after the total
    // column.
    int front = 0, rear = 0;
    for (int i = 0; i < kLocationCount; ++i) {
        const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
        front += location.armorFront;
        rear += location.armorRear;
        out << trimmed(padRight(std::string(kLocationIds[static_cast<std::size_t>(i)]), 8)
                       + padLeft(std::to_string(location.armorFront), 7)
                       + padLeft(std::to_string(location.armorRear), 7)
                       + padLeft(std::to_string(location.armorFront + location.armorRear), 7)
                       + padLeft(numberOrDash(location.maxArmor), 7) + padLeft(numberOrDash(location.structure), 11)
                       + padLeft(std::to_string(location.slotCount), 7))
            << '\n';
    }
    out << padRight("all", 8) << padLeft(std::to_string(front), 7) << padLeft(std::to_string(rear), 7)
        << padLeft(std::to_string(front + rear), 7) << '\n';
}

// "1 slot", "2 slots".
std::string slotsText(int count) { return std::to_string(count) + (count == 1 ? " slot" : " slots"); }

std::string blockHeading(int index, const SheetLocation& location)
{
    char heading[48];
    const std::string_view id = kLocationIds[static_cast<std::size_t>(index)];
    // The case of no shown slots comes first, or 12 slots with none shown would read "0 of 12
    // slots". With 6 of 12 shown the second case gives "(6 of 12 slots)"; when all are shown the
    // plain count is enough. The precision in "%.2s" ends the read after two characters, as a
    // string_view doesn't promise a terminating zero.
    if (location.shownSlots == 0)
        std::snprintf(heading, sizeof heading, "%.2s (no slots)", id.data());
    else if (location.slotCount > location.shownSlots)
        std::snprintf(heading, sizeof heading, "%.2s (%d of %d slots)", id.data(), location.shownSlots,
                      location.slotCount);
    else
        return std::string(id) + " (" + slotsText(location.slotCount) + ")";
    return heading;
}

// The run that holds slot `slot`; null past the shown slots.
const SlotRun* runAt(const SheetLocation& location, int slot)
{
    for (const SlotRun& run : location.runs) {
        // The end is exclusive: a run with first 3 and length 2 holds slots 3 and 4, which print
        // as 4 and 5.
        if (slot >= run.first && slot < run.first + run.length)
            return &run;
    }
    return nullptr;
}

// Four location blocks side by side, one row per slot: a run over several slots is named in
// each of them, as a table of text has no cell across rows.
void writeSlotBand(const RecordSheet& sheet, int first, std::ostream& out)
{
    int rows = 0;
    std::string heading;
    // Reads four locations from `first`, so `first` + 3 must still be a valid location index; the
    // caller passes 0 and 4.
    for (int i = first; i < first + kBlocksPerBand; ++i) {
        const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
        // The band is as tall as its longest block. In the shorter ones runAt finds nothing for
        // the lower rows.
        rows = std::max(rows, location.shownSlots);
        heading += padRight(blockHeading(i, location), kBlockWidth);
    }
    out << trimmed(heading) << '\n';
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int i = first; i < first + kBlocksPerBand; ++i) {
            const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
            std::string cell;
            if (const SlotRun* run = runAt(location, row))
                cell = padLeft(std::to_string(row + 1), 2) + ' ' + run->name;
            // An empty cell is padded as well, which keeps the blocks to its right in their
            // columns.
            line += padRight(cell, kBlockWidth);
        }
        out << trimmed(line) << '\n';
    }
}

void writeGroups(const char* title, const std::vector<SheetGroup>& groups, std::ostream& out)
{
    // The title takes the same 32 columns as the names below it, and "  TONS" and "  SLOTS" are 6
    // and 7 wide like the figures under them. The locations come last and unpadded, so their
    // length moves nothing.
    out << padRight(title, kGroupNameWidth) << "  TONS  SLOTS  LOCATIONS\n";
    if (groups.empty())
        out << "  none\n";
    for (const SheetGroup& group : groups) {
        std::string name = "  ";
        name += group.name;
        if (group.count > 1)
            name += " x" + std::to_string(group.count);
        out << padRight(name, kGroupNameWidth) << padLeft(tonsText(group.tons), 6)
            << padLeft(std::to_string(group.slots), 7) << "  " << locationsText(group.locationMask) << '\n';
    }
}

void writeTotals(const RecordSheet& sheet, std::ostream& out)
{
    out << "Total: " << tonsText(sheet.totalTons) << " tons, " << slotsText(sheet.totalSlots) << '\n';
    // Exactly zero counts as free. The minus is applied after widening to long long, so even the
    // lowest 32-bit value has a positive counterpart.
    if (sheet.freeTons < 0)
        out << "Over the tonnage by " << tonsText(-static_cast<long long>(sheet.freeTons)) << " tons; "
            << slotsText(sheet.freeSlots) << " free\n";
    else
        out << "Free: " << tonsText(sheet.freeTons) << " tons, " << slotsText(sheet.freeSlots) << '\n';
}

// A note at two columns in, broken between words to stay within the width; what follows a
// break is indented two more.
void writeWrapped(const std::string& text, std::ostream& out)
{
    std::string line = "  ";
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        // False while the line holds only its indent. The first word then gets no extra space and
        // never causes a break, which would print a blank line.
        const bool lineHasWord = line.find_first_not_of(' ') != std::string::npos;
        // The 1 is the space before the word: a line of 92 takes a word of 7 and ends at 100,
        // while a word of 8 starts the next line.
        if (lineHasWord && line.size() + 1 + word.size() > kWidth) {
            out << line << '\n';
            line = "    ";
        } else if (lineHasWord) {
            line += ' ';
        }
        // Cuts a word that is longer than a whole line to the room left, 96 characters after a
        // break. The check above keeps the line within kWidth, so the subtraction can't wrap
        // round.
        line += word.substr(0, kWidth - line.size());
    }
    // The loop prints a line only when it breaks, so the last one is still waiting here.
    out << line << '\n';
}

void writeNotes(const RecordSheet& sheet, std::ostream& out)
{
    if (sheet.notes.empty()) {
        out << "No construction notes\n";
        return;
    }
    out << "Construction notes:\n";
    // The id is appended before wrapping, so it counts towards the width like any other word.
    for (const ConstructionNote& note : sheet.notes)
        writeWrapped(note.text + " [" + std::string(note.id) + "]", out);
}

} // namespace

// Writes the sections in a fixed order with a blank line between them; the weapon and ammunition
// tables stand together. The two slot bands cover locations 0 to 3 and 4 to 7. Nothing is computed
// here beyond sums and layout: the figures come from the sheet.
void writeSheetText(const RecordSheet& sheet, std::ostream& out)
{
    out << terminalText(sheet.chassisName);
    if (!sheet.variantName.empty())
        out << ": " << terminalText(sheet.variantName);
    out << " (" << sheet.tonnage << " tons)\n";
    writeMovementAndHeat(sheet, out);
    out << '\n';
    writeArmorTable(sheet, out);
    out << '\n';
    writeSlotBand(sheet, 0, out);
    out << '\n';
    writeSlotBand(sheet, kBlocksPerBand, out);
    out << '\n';
    writeGroups("WEAPONS", sheet.weapons, out);
    writeGroups("AMMUNITION", sheet.ammo, out);
    out << '\n';
    writeTotals(sheet, out);
    out << '\n';
    writeNotes(sheet, out);
}
