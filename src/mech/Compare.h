// Two variants held against each other: the report's rows aligned (structure rows matched by
// label, weapon and ammunition groups by name), every differing figure marked with a
// difference text, and the two sheets' armour and critical slots per location. Every figure
// comes from the report's rows or from the record sheet; nothing is computed a second time
// here, and no printed text is read back.
#pragma once

#include "RecordSheet.h"
#include "ReportRows.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class MechVariant;

// What one side of a comparison is made from.
struct CompareSource {
    std::string title; // shown over the side's column, e.g. the file name
    ReportRows rows;   // the report's rows
    RecordSheet sheet;
};

// The report and the sheet of a loaded variant.
CompareSource compareSourceOf(MechVariant& variant, std::string title);

enum class CompareRowKind {
    Figure,    // a figure of the sheet (tonnage, movement)
    Structure, // cockpit .. heat sinks, matched by label
    Equipment, // MASC, CASE
    Weapon,    // a weapon group, matched by name
    Ammo,      // an ammunition group, matched by name
    Total,
    Verdict, // unused tonnage and criticals
};

// One side's figures on a row. Tons are tenths of a ton; a figure the line does not show
// is empty. 64 bits: a damaged file's figures reach the ends of 32, and their differences
// go past them.
struct CompareCell {
    std::string detail; // a rating, an armour total, a group's "x2", a name
    std::optional<int64_t> tons;
    std::optional<int64_t> slots;
    int count = 0; // groups: the members; 0 on a side without the group
};

struct CompareRow {
    CompareRowKind kind = CompareRowKind::Structure;
    std::string label;
    std::array<std::optional<CompareCell>, 2> sides; // empty: that side has no such line
    bool detailDiffers = false;
    bool tonsDiffers = false;
    bool slotsDiffers = false;
    std::string difference; // e.g. "+1.0", "-2 slots", "LRM20 x2 → x1"; empty when equal

    bool differs() const { return detailDiffers || tonsDiffers || slotsDiffers; }
};

struct CompareArmour {
    int location = 0; // MekLocationIndex
    std::array<int, 2> front{};
    std::array<int, 2> rear{};
    std::array<std::optional<int>, 2> maxArmor{};
    bool frontDiffers = false;
    bool rearDiffers = false;
    bool maxDiffers = false;
    std::string difference;

    bool differs() const { return frontDiffers || rearDiffers || maxDiffers; }
};

// A critical slot (or a location's slot count, slot = -1) that is not the same on both sides.
struct CompareSlot {
    int location = 0;
    int slot = -1;
    std::array<std::string, 2> text; // the slot's item as the sheet names it; "-" when empty
};

struct VariantComparison {
    std::array<std::string, 2> titles;
    std::array<std::string, 2> chassis;  // names: shown, never a difference
    std::array<std::string, 2> variants; // the heading's variant name
    std::vector<CompareRow> rows;
    std::array<CompareArmour, kLocationCount> armour{};
    std::vector<CompareSlot> slots;

    // Every figure, group and slot equal; names may differ.
    bool same() const;
};

VariantComparison compareVariants(const CompareSource& a, const CompareSource& b);

// Several variants side by side, each held against the first: the rows of all of them aligned
// (as two are), one cell per variant, each figure marked where it differs from the first's.
inline constexpr std::size_t kMostCompared = 6;

struct SeveralCell {
    std::optional<CompareCell> figures; // empty: this variant has no such line
    bool detailDiffers = false;         // from the first variant's; never on the first
    bool tonsDiffers = false;
    bool slotsDiffers = false;
    std::string difference; // from the first's, as the two-way comparison words it

    bool differs() const { return detailDiffers || tonsDiffers || slotsDiffers; }
};

struct SeveralRow {
    CompareRowKind kind = CompareRowKind::Structure;
    std::string label;
    std::vector<SeveralCell> cells; // one per variant

    bool differs() const;
};

struct SeveralArmour {
    int location = 0;
    std::vector<int> front, rear;
    std::vector<std::optional<int>> maxArmor;
    std::vector<char> frontDiffers, rearDiffers, maxDiffers; // from the first's
    std::vector<std::string> difference;                     // from the first's, as the two-way comparison words it
};

// A critical slot (slot -1: the location's slot count) that is not the same on every variant.
struct SeveralSlot {
    int location = 0;
    int slot = -1;
    std::vector<std::string> text; // per variant; empty past its slot count
    std::vector<char> differs;     // from the first's
};

struct SeveralComparison {
    std::vector<std::string> titles, chassis, variants;
    std::vector<SeveralRow> rows;
    std::array<SeveralArmour, kLocationCount> armour{};
    std::vector<SeveralSlot> slots;

    std::size_t count() const { return titles.size(); }
    // Every figure, group and slot of every variant equal to the first's.
    bool same() const;
};

// `sources` holds 2 to kMostCompared variants; with two, the figures and marks are those of
// compareVariants.
SeveralComparison compareSeveral(const std::vector<CompareSource>& sources);

// A weight difference in tenths as the difference column shows it: "+1.0", "-0.5", "0.0".
std::string tonsDifferenceText(int64_t tenths);

// The comparison as aligned text: what `tallyscope-report --diff` prints. Differing figures
// carry a '*', differing rows a '>' in the first column.
void writeComparisonText(const VariantComparison& comparison, std::ostream& out);
