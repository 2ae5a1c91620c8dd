// The rows of the loadout report, one per line, in the report's order. A step per line, as
// the report's own steps were: each decides whether its line is shown and what it says.
#include "ReportRows.h"

#include "ItemCatalogue.h"
#include "MechVariant.h"
#include "Tons.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// Texts written into a row's fixed fields. Plain copies and std::to_chars, not snprintf: a
// report is made for every file a folder lists, and formatting was most of its cost.
template <std::size_t N>
class FieldText {
public:
    // The field is taken as an array reference, so N is its real size. It is emptied at once,
    // which leaves a valid empty text even if nothing is written after.
    explicit FieldText(char (&field)[N]) : m_field(field) { m_field[0] = '\0'; }

    FieldText& operator<<(std::string_view text)
    {
        // One byte stays reserved for the terminator: a field of 24 takes at most 23 characters
        // and the rest is cut. m_size never passes N - 1, so the subtraction can't wrap round.
        const std::size_t n = std::min(text.size(), N - 1 - m_size);
        std::memcpy(m_field + m_size, text.data(), n);
        m_size += n;
        m_field[m_size] = '\0';
        return *this;
    }
    FieldText& operator<<(long long number)
    {
        // The longest 64-bit number takes 20 characters with its sign, so to_chars always has room
        // and its error code needs no check.
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }
    FieldText& operator<<(int number) { return *this << static_cast<long long>(number); }

private:
    char (&m_field)[N];
    std::size_t m_size = 0;
};

// Deduces N from the field. Each call starts the field afresh, so a text made of several parts has
// to be written in one chain of <<.
template <std::size_t N>
FieldText<N> write(char (&field)[N])
{
    return FieldText<N>(field);
}

class RowWriter {
public:
    explicit RowWriter(ReportRows& rows) : m_rows(rows) { m_rows.count = 0; }

    ReportRow& add(ReportRowKind kind, const char* label)
    {
        // The index isn't checked: kMaxReportRows has to cover the longest possible report, so a
        // new line in the report means raising it.
        ReportRow& row = m_rows.rows[m_rows.count++];
        // The array may still hold an earlier report. Without this reset, a step that leaves tons,
        // slots or detail unset would show the old row's values.
        row = ReportRow{};
        row.kind = kind;
        write(row.label) << label;
        return row;
    }

private:
    ReportRows& m_rows;
};

// Holds references only, valid for one build. The summary must be filled before the steps read it.
struct RowContext {
    const MechRecord& record;
    const LoadoutSummary& loadout;
    RowWriter& out;
};

void addTitle(const RowContext& c)
{
    ReportRow& chassis = c.out.add(ReportRowKind::Chassis, "");
    // The read stops at the field's last byte but one, even if no terminator comes before it. The
    // label is as large as the record's field, so the name fits whole.
    write(chassis.label) << std::string_view(c.record.chassisName,
                                             strnlen(c.record.chassisName, sizeof c.record.chassisName - 1));

    // A tab in the name would move the heading's columns on every surface, and no surface
    // could tell it from the report's own tabs: it shows as '?', as the terminal shows every
    // control character.
    ReportRow& heading = c.out.add(ReportRowKind::Heading, c.record.variantName());
    // Changes the row's copy only; the record keeps its tab.
    for (char* at = heading.label; *at != '\0'; ++at)
        *at = *at == '\t' ? '?' : *at;
    heading.tonnage = c.record.header.tonnage;
}

void addCockpit(const RowContext& c)
{
    ReportRow& row = c.out.add(ReportRowKind::Cockpit, "Cockpit and Sensors");
    // Weights are in tenths of a ton, so 30 stands for 3.0 tons.
    row.tons = 30;
    row.slots = 5;
}

void addActuators(const RowContext& c) { c.out.add(ReportRowKind::Actuators, "Actuators").slots = c.loadout.actuators; }

void addStructure(const RowContext& c)
{
    const LoadoutSummary& l = c.loadout;
    ReportRow& row = c.out.add(ReportRowKind::Structure, "Internal Structure");
    row.tons = l.structureWeight;
    // Without Endo Steel the slots stay unset rather than zero, and the line then prints no slot
    // column.
    if (l.endoSteelSlots != 0) {
        write(row.detail) << "Endo Steel";
        row.slots = l.endoSteelSlots;
    }
}

void addEngine(const RowContext& c)
{
    const LoadoutSummary& l = c.loadout;
    ReportRow& row = c.out.add(ReportRowKind::Engine, "Engine");
    write(row.detail) << l.rating << (l.engineXl ? "XL" : "");
    row.tons = l.engineWeight;
    row.slots = l.engineSlots;
}

void addGyro(const RowContext& c)
{
    ReportRow& row = c.out.add(ReportRowKind::Gyro, "Gyro");
    // The summary has the gyro in whole tons, the row in tenths: 3 becomes 30.
    row.tons = 10 * c.loadout.gyroTons;
    row.slots = 4;
}

void addArmor(const RowContext& c)
{
    const LoadoutSummary& l = c.loadout;
    ReportRow& row = c.out.add(ReportRowKind::Armor, "Armor");
    row.tons = l.armorWeight;
    // Slots are set only with ferro-fibrous armour, and printRow also goes by them: it gives the
    // detail 8 columns when they are set and 4 when not.
    if (l.ferroFibrousSlots == 0) {
        write(row.detail) << l.armorPoints;
    } else {
        write(row.detail) << l.armorPoints << " (FF)";
        row.slots = l.ferroFibrousSlots;
    }
}

void addJumpJets(const RowContext& c)
{
    const LoadoutSummary& l = c.loadout;
    // A variant without jump jets gets no line at all.
    if (l.jumpJets <= 0)
        return;
    ReportRow& row = c.out.add(ReportRowKind::JumpJets, "Jump Jets");
    write(row.detail) << l.jumpJets;
    row.tons = l.jumpJetWeight;
    // Each jet takes one slot, so the count serves as the slot figure too.
    row.slots = l.jumpJets;
}

void addHeatSinks(const RowContext& c)
{
    const LoadoutSummary& l = c.loadout;
    ReportRow& row = c.out.add(ReportRowKind::HeatSinks, l.doubleHeatSinks ? "Double Heat Sinks" : "Heat Sinks");
    if (l.doubleHeatSinks)
        write(row.detail) << l.heatSinks << " (" << 2 * l.heatSinks << ")";
    else
        write(row.detail) << l.heatSinks;
    // The ten that come with the engine are shown without a weight.
    if (l.heatSinks > 10) {
        row.tons = l.heatSinkWeight;
        row.slots = l.heatSinkSlots;
    }
}

void addEquipment(const RowContext& c)
{
    const LoadoutSummary& l = c.loadout;
    if (l.masc) {
        ReportRow& row = c.out.add(ReportRowKind::Masc, MechVariant::ItemName(ItemCode::Masc, 0));
        row.tons = l.mascWeight;
        row.slots = l.mascSlots;
        row.count = 1;
    }
    if (l.caseFitted != 0) {
        ReportRow& row = c.out.add(ReportRowKind::Case, MechVariant::ItemName(ItemCode::Case, 0));
        row.tons = l.caseWeight;
        // The same figure decides whether the line is shown and gives its slots.
        row.slots = l.caseFitted;
        row.count = 1;
    }
}

// Keeps the order of the summary's groups; a count of zero adds no rows.
void addGroups(const RowContext& c, ReportRowKind kind, const LoadoutGroup* groups, int count)
{
    for (int i = 0; i < count; ++i) {
        const LoadoutGroup& group = groups[i];
        ReportRow& row = c.out.add(kind, group.name);
        row.count = group.members;
        row.tons = group.weight;
        row.slots = group.slots;
    }
}

// Spare tonnage gives one line with weight and slots together, and the step ends there. Otherwise
// there may be a line for the excess, one for empty slots, both, or neither when the tonnage is
// used up exactly and no slot is empty.
void addTotalAndVerdict(const RowContext& c)
{
    const LoadoutSummary& l = c.loadout;
    ReportRow& total = c.out.add(ReportRowKind::Total, "Total");
    total.tons = l.totalWeight;
    total.slots = l.totalSlots;
    if (l.freeTenths > 0) {
        ReportRow& row = c.out.add(ReportRowKind::Unused, "Unused tonnage and criticals");
        row.tons = l.freeTenths;
        row.slots = l.emptySlots;
        return;
    }
    // The weight over, as a positive figure.
    if (l.freeTenths < 0)
        c.out.add(ReportRowKind::Over, "Over the tonnage").tons = -static_cast<int64_t>(l.freeTenths);
    if (l.emptySlots > 0)
        c.out.add(ReportRowKind::UnusedCriticals, "Unused criticals").slots = l.emptySlots;
}

std::string criticalsText(int count)
{
    std::string text = std::to_string(count);
    text.append(count == 1 ? " critical" : " criticals");
    return text;
}

// One verdict line in words; empty for a row that is no verdict.
std::string verdictPart(const ReportRow& row)
{
    std::string text;
    switch (row.kind) {
    case ReportRowKind::Unused:
        // The optionals are read without a check, so each kind relies on what addTotalAndVerdict
        // set: both figures for Unused, only the weight for Over, only the slots for
        // UnusedCriticals.
        text.append(tonsText(*row.tons)).append(" tons and ").append(criticalsText(*row.slots)).append(" unused");
        break;
    case ReportRowKind::Over:
        text.append("over the tonnage by ").append(tonsText(*row.tons)).append(" tons");
        break;
    case ReportRowKind::UnusedCriticals:
        text.append(criticalsText(*row.slots)).append(" unused");
        break;
    default:
        break;
    }
    return text;
}

} // namespace

// The summary comes first, as nearly every step reads it. The RowWriter then resets the row count,
// so a report can be filled again. The order of the calls below is the order of the printed lines.
void buildLoadoutReport(const MechRecord& record, LoadoutReport& report)
{
    report.made = true;
    report.source = record;
    summarizeLoadout(record, report.loadout);
    RowWriter out(report.rows);
    const RowContext context{record, report.loadout, out};

    addTitle(context);
    addCockpit(context);
    addActuators(context);
    addStructure(context);
    addEngine(context);
    addGyro(context);
    addArmor(context);
    addJumpJets(context);
    addHeatSinks(context);
    addEquipment(context);
    addGroups(context, ReportRowKind::Weapon, report.loadout.weapons, report.loadout.weaponGroups);
    addGroups(context, ReportRowKind::Ammo, report.loadout.ammo, report.loadout.ammoGroups);
    addTotalAndVerdict(context);
}

std::string verdictText(const ReportRows& rows)
{
    std::string text;
    // Goes through all the rows and keeps those that yield words; at most two do, joined by a
    // comma.
    for (const ReportRow& row : rows) {
        const std::string part = verdictPart(row);
        if (part.empty())
            continue;
        if (!text.empty())
            text.append(", ");
        text.append(part);
    }
    // No words means that addTotalAndVerdict added no verdict row, which happens only with zero
    // tonnage free and no empty slots.
    return text.empty() ? "no tonnage and no criticals left" : text;
}
