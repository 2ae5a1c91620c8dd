/*
 * Builds the row of a variant from its record sheet, or of a refused file from the refusal, and
 * then answers for its cells. cellNumber and storedText give a cell's raw value; cellText formats
 * those for display and compareCells orders by them. Names stay in the file's single-byte text
 * inside the row and become UTF-8 on the way out, while the folded copies used for matching are
 * made once, when the row is built.
 */
#include "VariantRow.h"

#include "ChassisTable.h"
#include "ItemCatalogue.h"
#include "MechVariant.h"
#include "MekPaths.h"
#include "NaturalOrder.h"
#include "RecordSheet.h"
#include "ReportRows.h"
#include "TextMatch.h"
#include "Windows1252.h"

#include <algorithm>

namespace {

// "GAUSS, LRM20, 4×MLAS": a group of one by its name, more with their count before it.
std::string weaponsSummary(const std::vector<SheetGroup>& weapons)
{
    std::string summary;
    for (const SheetGroup& group : weapons) {
        if (!summary.empty())
            summary.append(", ");
        // The count appears from two upwards, so one GAUSS and four MLAS give "GAUSS, 4×MLAS".
        if (group.count > 1)
            summary.append(std::to_string(group.count)).append("\u00D7");
        summary.append(windows1252ToUtf8(group.name));
    }
    return summary;
}

// Needs file, chassis and variant to be set already. The two names are converted to UTF-8 before
// folding; the file name is folded from the path's own bytes.
void foldNames(VariantRow& row)
{
    row.foldedChassis = foldedForMatch(windows1252ToUtf8(row.chassis));
    row.foldedVariant = foldedForMatch(windows1252ToUtf8(row.variant));
    row.foldedFileName = foldedForMatch(row.fileName());
}

// Reduces a 64-bit difference to -1, 0 or 1, since narrowing it to int could change its sign.
int sign(long long value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

} // namespace

// The id must match exactly, letter case included: "freeTons" is found, "freetons" is not.
std::optional<VariantColumn> columnNamed(std::string_view id)
{
    for (const ColumnSpec& described : kVariantColumns) {
        if (described.id == id)
            return described.column;
    }
    return std::nullopt;
}

std::string_view spokenHeading(VariantColumn column)
{
    switch (column) {
    case VariantColumn::Tonnage:
        return "Tonnage";
    case VariantColumn::TotalTons:
        return "Total tons";
    case VariantColumn::Dissipation:
        return "Heat dissipation";
    case VariantColumn::EngineRating:
        return "Engine rating";
    default:
        return columnSpec(column).heading;
    }
}

// An unreadable row goes by its file name even though it has a chassis, and so does a readable one
// whose variant name is empty.
std::string rowHeading(const VariantRow& row)
{
    if (row.readable && !row.variant.empty())
        return windows1252ToUtf8(row.variant);
    return std::string(row.fileName());
}

std::string_view VariantRow::fileName() const { return fileNameOf(file); }

VariantRow variantRowOf(std::string file, const MechVariant& variant)
{
    RecordSheet sheet = buildRecordSheet(variant);
    VariantRow row;
    row.file = std::move(file);
    row.chassis = sheet.chassisName;
    row.variant = sheet.variantName;
    row.readable = true;
    row.tonnage = sheet.tonnage;
    row.totalTons = sheet.totalTons;
    row.freeTons = sheet.freeTons;
    row.freeSlots = sheet.freeSlots;
    row.walk = sheet.walk;
    row.run = sheet.run;
    row.jump = sheet.jump;
    row.armor = sheet.totalArmor;
    row.maxArmor = sheet.maxTotalArmor;
    // Skips an unknown or zero maximum, which leaves the share empty and avoids dividing by zero.
    // The product is taken in 64 bits and the division drops the rest: 200 of 307 points gives
    // 651, shown as 65.1.
    if (row.maxArmor && *row.maxArmor > 0)
        row.armorShare = static_cast<int>(1000LL * row.armor / *row.maxArmor);
    row.heatSinks = sheet.heatSinkCount;
    row.doubleHeatSinks = sheet.doubleHeatSinks;
    row.dissipation = sheet.heatDissipation;
    row.engineRating = sheet.engineRating;
    row.engineXl = sheet.engineXl;
    row.weapons = weaponsSummary(sheet.weapons);
    row.noteIds.reserve(sheet.notes.size());
    row.notes.reserve(sheet.notes.size());
    for (ConstructionNote& note : sheet.notes) {
        // noteIds holds views, so the characters of an id must outlive the row; the sheet itself
        // is gone when this function returns. The sentence is moved out, so note.text must not be
        // read after this loop.
        row.noteIds.push_back(note.id);
        row.notes.push_back(std::move(note.text));
        if (!row.worstNote || severityRank(note.severity) > severityRank(*row.worstNote))
            row.worstNote = note.severity;
    }
    row.verdict = verdictText(variant.report().rows);

    // Comes after the names and the path are in place, because it reads them from the row.
    foldNames(row);
    // Items are kept one by one without their counts, so a search sees "mlas" and not "4×mlas".
    for (const SheetGroup& group : sheet.weapons)
        row.foldedItems.push_back(foldedForMatch(windows1252ToUtf8(group.name)));
    for (const SheetEquipment& item : sheet.equipment)
        row.foldedItems.push_back(foldedForMatch(windows1252ToUtf8(item.name)));
    // Besides the weapons and equipment, `has:` finds the kinds of structure and armour their
    // slots show.
    if (sheet.endoSteelSlots != 0)
        row.foldedItems.push_back(foldedForMatch(slotText(ItemCode::EndoSteel)));
    if (sheet.ferroFibrousSlots != 0)
        row.foldedItems.push_back(foldedForMatch(slotText(ItemCode::FerroFibrous)));
    return row;
}

// The figures keep their defaults and readable stays false, which is what makes cellNumber answer
// none rather than zero.
VariantRow unreadableRow(std::string file, const LoadRefusal& refusal)
{
    VariantRow row;
    row.file = std::move(file);
    // The chassis the listing files it under, which its name alone decides.
    row.chassis = chassisDisplayName(MechVariant::ChassisIndex(row.file.c_str()));
    // The path has been moved into the row by now, so the code above reads row.file and not the
    // parameter.
    row.reason = refusalReason(refusal);
    foldNames(row);
    return row;
}

std::vector<std::string> describeRow(const VariantRow& row)
{
    if (!row.readable)
        return {"This file cannot be read as a variant: " + row.reason + "."};
    std::vector<std::string> lines{
        "Tonnage: " + std::to_string(row.tonnage) + " tons",
        "Walk/jump: " + std::to_string(row.walk) + "/" + std::to_string(row.jump),
        "Total: " + tonsText(row.totalTons) + " of " + std::to_string(row.tonnage) + " tons",
        "Verdict: " + row.verdict,
    };
    // Notes are still single-byte text here and need converting; the verdict above is UTF-8
    // already.
    for (const std::string& note : row.notes)
        lines.push_back("Note: " + windows1252ToUtf8(note));
    return lines;
}

std::optional<long long> cellNumber(const VariantRow& row, VariantColumn column)
{
    // Keeps an unreadable file's default zeros from passing for real figures. It also covers
    // Notes: a readable variant without notes counts 0, an unreadable file has no count.
    if (!row.readable)
        return std::nullopt;
    switch (column) {
    case VariantColumn::Tonnage:
        return row.tonnage;
    case VariantColumn::TotalTons:
        return row.totalTons;
    case VariantColumn::FreeTons:
        return row.freeTons;
    case VariantColumn::FreeSlots:
        return row.freeSlots;
    case VariantColumn::Walk:
        return row.walk;
    case VariantColumn::Run:
        return row.run;
    case VariantColumn::Jump:
        return row.jump;
    case VariantColumn::Armor:
        return row.armor;
    case VariantColumn::ArmorShare:
        return row.armorShare;
    case VariantColumn::HeatSinks:
        return row.heatSinks;
    case VariantColumn::Dissipation:
        return row.dissipation;
    case VariantColumn::EngineRating:
        return row.engineRating;
    case VariantColumn::Notes:
        return static_cast<long long>(row.noteIds.size());
    case VariantColumn::WorstNote:
        if (row.worstNote)
            return severityRank(*row.worstNote);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The view points into the row or at fixed text, so the row must outlive it and stay unchanged
// while it is used.
std::string_view storedText(const VariantRow& row, VariantColumn column)
{
    switch (column) {
    case VariantColumn::File:
        return row.file;
    case VariantColumn::Chassis:
        return row.chassis;
    case VariantColumn::Variant:
        return row.variant;
    case VariantColumn::HeatSinkType:
        // The flag is false by default, so without the readable test an unreadable file would be
        // listed with single sinks.
        return row.readable ? (row.doubleHeatSinks ? "double" : "single") : "";
    case VariantColumn::EngineType:
        return row.readable ? (row.engineXl ? "xl" : "standard") : "";
    case VariantColumn::Weapons:
        return row.weapons;
    case VariantColumn::Verdict:
        return row.verdict;
    case VariantColumn::Reason:
        return row.reason;
    case VariantColumn::WorstNote:
        return row.worstNote ? severityName(*row.worstNote) : std::string_view();
    default:
        return {};
    }
}

// Count and Tenths cells return from the first switch; Text and Severity cells go on to the
// second, where only the chassis and variant names need converting to UTF-8.
std::string cellText(const VariantRow& row, VariantColumn column)
{
    switch (columnSpec(column).kind) {
    case CellKind::Count:
        if (const std::optional<long long> value = cellNumber(row, column))
            return std::to_string(*value);
        return {};
    case CellKind::Tenths:
        if (const std::optional<long long> value = cellNumber(row, column))
            return tonsText(*value);
        return {};
    case CellKind::Text:
    case CellKind::Severity:
        break;
    }
    switch (column) {
    case VariantColumn::Chassis:
    case VariantColumn::Variant:
        return windows1252ToUtf8(storedText(row, column));
    default:
        return std::string(storedText(row, column));
    }
}

// Texts are compared as stored, without conversion. The severity column takes the numeric path, as
// cellNumber gives its rank, so it sorts by gravity and not by the alphabet.
int compareCells(const VariantRow& a, const VariantRow& b, VariantColumn column)
{
    if (columnSpec(column).kind == CellKind::Text)
        return naturalCompare(storedText(a, column), storedText(b, column));
    const std::optional<long long> va = cellNumber(a, column);
    const std::optional<long long> vb = cellNumber(b, column);
    if (va && vb)
        return sign(*va - *vb);
    // With just one figure present, the row that has it comes later; two missing figures are equal
    // and leave the order to the ties.
    if (va || vb)
        return va ? 1 : -1;
    return 0;
}

// Each name is consulted only while the ones before it are equal. Zero means that chassis, variant
// and path all compare equal.
int compareTies(const VariantRow& a, const VariantRow& b)
{
    int order = naturalCompare(a.chassis, b.chassis);
    if (order == 0)
        order = naturalCompare(a.variant, b.variant);
    if (order == 0)
        order = naturalCompare(a.file, b.file);
    return order;
}

// The ties are worked out only when the column's cells are equal.
int compareRows(const VariantRow& a, const VariantRow& b, VariantColumn column)
{
    const int order = compareCells(a, b, column);
    return order != 0 ? order : compareTies(a, b);
}
