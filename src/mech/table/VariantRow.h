// One row per variant: the figures a table of many variants shows, sorts and filters by, taken
// from the variant's record sheet (and so from the report it was made from) when the file is
// read. The desktop's Variant Table, `tallyscope-report --csv` and `--where`, and the web page
// read these rows; none of them works a figure out again.
#pragma once

#include "NoteKinds.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MechVariant;
struct LoadRefusal;

// The columns, in their default order. Their ids and headings below are pinned: scripts read
// the ids from `--csv`'s header and settings keep the ids of hidden and moved columns.
enum class VariantColumn : uint8_t {
    File,
    Chassis,
    Variant,
    Tonnage,
    TotalTons,
    FreeTons,
    FreeSlots,
    Walk,
    Run,
    Jump,
    Armor,
    ArmorShare,
    HeatSinks,
    HeatSinkType,
    Dissipation,
    EngineRating,
    EngineType,
    Weapons,
    Notes,
    WorstNote,
    Verdict,
    Reason,
};

// How a column's cells compare and are written.
enum class CellKind : uint8_t {
    Text,     // compared in natural order
    Count,    // a whole number
    Tenths,   // tenths, written with one decimal: "75.5", "-0.5"
    Severity, // a note's severity: compared by how grave it is (severityRank), written by name
};

struct ColumnSpec {
    VariantColumn column;
    std::string_view id;      // `--csv`'s header and the settings' name: "freeTons"
    std::string_view heading; // what a table's heading shows: "Free tons"
    CellKind kind;
};

inline constexpr std::array<ColumnSpec, 22> kVariantColumns{{
    {VariantColumn::File, "file", "File", CellKind::Text},
    {VariantColumn::Chassis, "chassis", "Chassis", CellKind::Text},
    {VariantColumn::Variant, "variant", "Variant", CellKind::Text},
    {VariantColumn::Tonnage, "tonnage", "Tons", CellKind::Count},
    {VariantColumn::TotalTons, "totalTons", "Total", CellKind::Tenths},
    {VariantColumn::FreeTons, "freeTons", "Free tons", CellKind::Tenths},
    {VariantColumn::FreeSlots, "freeSlots", "Free slots", CellKind::Count},
    {VariantColumn::Walk, "walk", "Walk", CellKind::Count},
    {VariantColumn::Run, "run", "Run", CellKind::Count},
    {VariantColumn::Jump, "jump", "Jump", CellKind::Count},
    {VariantColumn::Armor, "armor", "Armour", CellKind::Count},
    {VariantColumn::ArmorShare, "armorShare", "Armour %", CellKind::Tenths},
    {VariantColumn::HeatSinks, "heatSinks", "Heat sinks", CellKind::Count},
    {VariantColumn::HeatSinkType, "heatSinkType", "Sink type", CellKind::Text},
    {VariantColumn::Dissipation, "dissipation", "Heat", CellKind::Count},
    {VariantColumn::EngineRating, "engineRating", "Engine", CellKind::Count},
    {VariantColumn::EngineType, "engineType", "Engine type", CellKind::Text},
    {VariantColumn::Weapons, "weapons", "Weapons", CellKind::Text},
    {VariantColumn::Notes, "notes", "Notes", CellKind::Count},
    {VariantColumn::WorstNote, "worstNote", "Worst note", CellKind::Severity},
    {VariantColumn::Verdict, "verdict", "Verdict", CellKind::Text},
    {VariantColumn::Reason, "reason", "Unreadable because", CellKind::Text},
}};

constexpr const ColumnSpec& columnSpec(VariantColumn column)
{
    return kVariantColumns[static_cast<std::size_t>(column)];
}

// The column of an id, none for an id that names no column.
std::optional<VariantColumn> columnNamed(std::string_view id);

// A column's heading as a screen reader should say it with each cell: the heading itself
// unless that alone leaves the figure unclear ("Total" is "Total tons").
std::string_view spokenHeading(VariantColumn column);

struct VariantRow {
    std::string file;    // the path as it was given, bytes as they are
    std::string chassis; // as the record names it (the chassis table's name for an unreadable file)
    std::string variant; // single-byte text as the file stores it (Windows1252.h)
    bool readable = false;
    std::string reason; // why the file holds no variant (refusalReason); empty when readable

    // The figures, all zero (the optional ones none) for an unreadable file.
    int32_t tonnage = 0;
    int totalTons = 0; // tenths of a ton
    int freeTons = 0;  // tenths; negative when over the tonnage
    int freeSlots = 0;
    int32_t walk = 0;
    std::optional<int> run;
    int32_t jump = 0;
    int armor = 0;                 // front and rear over every location
    std::optional<int> maxArmor;   // none for a tonnage without known structure
    std::optional<int> armorShare; // armor of maxArmor in tenths of a percent, rounded down
    int heatSinks = 0;
    bool doubleHeatSinks = false;
    int dissipation = 0;
    int engineRating = 0;
    bool engineXl = false;
    std::string weapons;                   // UTF-8, the report's weapon lines in order: "GAUSS, LRM20, 4×MLAS"
    std::vector<std::string_view> noteIds; // each note's id, in the sheet's order (NoteKinds.h)
    std::vector<std::string> notes;        // each note's sentence, in the file's single-byte text
    std::optional<NoteSeverity> worstNote; // the gravest of the notes' severities; none without a note
    std::string verdict;                   // UTF-8, the report's verdict in words (verdictText)

    // What the criteria look in, letter case folded (TextMatch.h): the names as UTF-8 and
    // the shown names of the weapons and the equipment.
    std::string foldedChassis;
    std::string foldedVariant;
    std::string foldedFileName;
    std::vector<std::string> foldedItems;

    std::string_view fileName() const;
    bool overTonnage() const { return freeTons < 0; }
    // A row to look at: over its tonnage, with construction notes, or unreadable. Every list
    // of variants marks these alike.
    bool warns() const { return !readable || overTonnage() || !noteIds.empty(); }
};

// The row of a file that `variant` was loaded from (its Load or Open succeeded).
VariantRow variantRowOf(std::string file, const MechVariant& variant);
// The row of a file that holds no variant, with why.
VariantRow unreadableRow(std::string file, const LoadRefusal& refusal);

// How a table names a row for a screen reader: the variant's name, UTF-8, or the file's name
// for a file without one.
std::string rowHeading(const VariantRow& row);

// The row in words, one line each, as a variant's tooltip in every list shows it: the tonnage,
// walk/jump, the total against the tonnage, the verdict and each construction note; a single
// line for a file that cannot be read, with why. UTF-8.
std::vector<std::string> describeRow(const VariantRow& row);

// A cell's figure in the column's unit (a count, tenths, a severity's rank); none for a text
// column, an unreadable file's figures and a figure the variant has none of (its run, its
// armour share, the worst of no notes).
std::optional<long long> cellNumber(const VariantRow& row, VariantColumn column);

// A text cell as the row holds it: the chassis and variant in the file's single-byte text,
// the rest UTF-8, a severity by its name; empty for a figure's column.
std::string_view storedText(const VariantRow& row, VariantColumn column);

// A cell as a table shows it, UTF-8 (the file's path as given): "75.5", "2×cerLLAS",
// "double", "breaks-rule"; empty where the row has no figure.
std::string cellText(const VariantRow& row, VariantColumn column);

// The order of a table sorted by `column`, ascending: figures as numbers (a missing figure
// first), severities by how grave they are, texts in natural order; ties by chassis, then
// variant, then file. Negative, zero or positive.
int compareRows(const VariantRow& a, const VariantRow& b, VariantColumn column);
// compareRows in its two steps, for a table that sorts by many columns: the column's cells
// alone, and the ties' order. Rows put in compareTies' order once and then sorted stably by
// compareCells stand in compareRows' order.
int compareCells(const VariantRow& a, const VariantRow& b, VariantColumn column);
int compareTies(const VariantRow& a, const VariantRow& b);
