// The loadout report as typed rows: what each line of the report says, worked out once per
// load from the record and its loadout summary. The report prints these rows; the compare,
// the Variant Tree's tooltip, Copy, `--diff` and `--json` read them, so no surface has to read
// the printed text back. Fixed-size: building and reading rows allocates nothing.
#pragma once

#include "Loadout.h"
#include "MekFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Which line of the report a row is: each is printed in its own columns.
enum class ReportRowKind : uint8_t {
    Chassis,
    Heading,
    Cockpit,
    Actuators,
    Structure,
    Engine,
    Gyro,
    Armor,
    JumpJets,
    HeatSinks,
    Masc,
    Case,
    Weapon,
    Ammo,
    Total,
    Unused,          // unused tonnage and criticals
    Over,            // over the tonnage
    UnusedCriticals, // criticals left while no tonnage is
};

// The part of the report a row belongs to.
enum class ReportSection : uint8_t { Title, Structure, Equipment, Weapons, Ammo, Total, Verdict };

constexpr ReportSection sectionOf(ReportRowKind kind)
{
    switch (kind) {
    case ReportRowKind::Chassis:
    case ReportRowKind::Heading:
        return ReportSection::Title;
    case ReportRowKind::Masc:
    case ReportRowKind::Case:
        return ReportSection::Equipment;
    case ReportRowKind::Weapon:
        return ReportSection::Weapons;
    case ReportRowKind::Ammo:
        return ReportSection::Ammo;
    case ReportRowKind::Total:
        return ReportSection::Total;
    case ReportRowKind::Unused:
    case ReportRowKind::Over:
    case ReportRowKind::UnusedCriticals:
        return ReportSection::Verdict;
    default:
        return ReportSection::Structure;
    }
}

struct ReportRow {
    ReportRowKind kind = ReportRowKind::Chassis;
    // What the line names: "Engine", "Double Heat Sinks", a group's item without its count;
    // the chassis on the chassis line, the variant's name (a tab in it as '?') on the heading.
    // Single-byte text, as the file's names are.
    char label[sizeof(MechRecord::chassisName)] = {};
    // What the line shows between its label and its weight: "Endo Steel", "300XL", "169 (FF)",
    // "10 (20)"; empty for most lines.
    char detail[24] = {};
    std::optional<int64_t> tons;  // tenths of a ton; none where the line shows no weight
    std::optional<int32_t> slots; // none where the line shows no slot count
    int count = 0;                // groups: the entries taken into the group; MASC, CASE: 1
    int32_t tonnage = 0;          // the heading: the file's tonnage

    std::string_view labelText() const { return label; }
    std::string_view detailText() const { return detail; }
};

// One more than the most lines a report has: the title, nine construction lines, MASC and
// CASE, 32 weapon and 32 ammunition groups, the total and two verdict lines.
inline constexpr int kMaxReportRows = 2 + 9 + 2 + 2 * kMaxListEntries + 1 + 2 + 1;

struct ReportRows {
    ReportRow rows[kMaxReportRows];
    int count = 0;

    const ReportRow* begin() const { return rows; }
    const ReportRow* end() const { return rows + count; }
};

// The report of a record together with the summary it was made from.
struct LoadoutReport {
    bool made = false;   // false until buildLoadoutReport filled it
    MechRecord source{}; // the record as it was when the rows were made
    LoadoutSummary loadout;
    ReportRows rows;
};

// Fills `report` from `record`: its summary, then its rows.
void buildLoadoutReport(const MechRecord& record, LoadoutReport& report);

// The report's verdict lines in words, as one sentence part: "31.5 tons and 96 criticals
// unused", "over the tonnage by 1.0 tons, 2 criticals unused", "no tonnage and no criticals
// left" when the report shows no verdict line.
std::string verdictText(const ReportRows& rows);
