// The loadout report: its rows (ReportRows.h) printed on a surface, each in its line's
// columns. Allocates nothing.
#include "MechVariant.h"
#include "ReportGeometry.h"
#include "ReportRows.h"
#include "ReportSurface.h"
#include "Tons.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

class ReportWriter {
public:
    ReportWriter(ReportSurface& surface, int32_t& lineCount) : m_surface(surface), m_lineCount(lineCount) {}

    [[gnu::format(printf, 2, 3)]] void line(const char* format, ...)
    {
        char text[256];
        va_list args;
        va_start(args, format);
        const int length = std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        const std::size_t size = length < 0 ? 0 : std::min<std::size_t>(length, sizeof text - 1);
        m_surface.tabbedTextOut(ReportGeometry::kLeft, ReportGeometry::lineTop(m_lineCount),
                                std::string_view(text, size), ReportGeometry::kTabStops, 0);
        ++m_lineCount;
    }

private:
    ReportSurface& m_surface;
    int32_t& m_lineCount;
};

// A weight in the report's "%3d.%d" columns: the whole tons right-aligned in three.
TonsText weight(const ReportRow& row) { return writeTons(row.tons.value_or(0), 5); }

// A label with its colon, as the construction lines show it.
struct Labelled {
    char text[sizeof(ReportRow::label) + 1];
};

Labelled withColon(const ReportRow& row)
{
    Labelled out;
    std::snprintf(out.text, sizeof out.text, "%s:", row.label);
    return out;
}

// A group's name as its line shows it: with the count when there is more than one.
struct GroupLabel {
    char text[sizeof(ReportRow::label) + 16];
};

GroupLabel groupLabel(const ReportRow& row)
{
    GroupLabel label;
    if (row.count > 1)
        std::snprintf(label.text, sizeof label.text, "%s (x%d)", row.label, row.count);
    else
        std::snprintf(label.text, sizeof label.text, "%s", row.label);
    return label;
}

void printHeading(const ReportRow& row, ReportWriter& out)
{
    char heading[96];
    const int length =
        std::snprintf(heading, sizeof heading, "%s (%ld TONS):", row.label, static_cast<long>(row.tonnage));
    if (length < 24)
        out.line("%s\t\tTONS\tCRITS", heading);
    else
        out.line("%s\tTONS\tCRITS", heading);
}

// A construction line: label, detail (left-aligned in `detailWidth` columns), weight, and the
// slots where the line shows them.
void printConstruction(const ReportRow& row, int detailWidth, ReportWriter& out)
{
    char detail[32];
    std::snprintf(detail, sizeof detail, "%-*s", detailWidth, row.detail);
    if (row.slots)
        out.line("\t%s\t%s\t%s\t%3d", withColon(row).text, detail, weight(row).text, *row.slots);
    else
        out.line("\t%s\t%s\t%s", withColon(row).text, detail, weight(row).text);
}

void printRow(const ReportRow& row, ReportWriter& out)
{
    switch (row.kind) {
    case ReportRowKind::Chassis:
        out.line("CHASSIS: %s", row.label);
        break;
    case ReportRowKind::Heading:
        printHeading(row, out);
        break;
    case ReportRowKind::Cockpit:
    case ReportRowKind::Structure:
    case ReportRowKind::Gyro:
        printConstruction(row, 0, out);
        break;
    case ReportRowKind::Actuators:
        out.line("\t%s\t\t\t%3d", withColon(row).text, row.slots.value_or(0));
        break;
    case ReportRowKind::Engine:
        printConstruction(row, 5, out);
        break;
    case ReportRowKind::Armor:
        printConstruction(row, row.slots ? 8 : 4, out);
        break;
    case ReportRowKind::JumpJets:
        printConstruction(row, 8, out);
        break;
    case ReportRowKind::HeatSinks:
        if (row.tons)
            out.line("\t%-21s\t%-7s\t%s\t%3d", withColon(row).text, row.detail, weight(row).text,
                     row.slots.value_or(0));
        else
            out.line("\t%-21s\t%-7s", withColon(row).text, row.detail);
        break;
    case ReportRowKind::Masc:
    case ReportRowKind::Case:
    case ReportRowKind::Ammo:
        out.line("\t%-30s\t%s\t%3d", groupLabel(row).text, weight(row).text, row.slots.value_or(0));
        break;
    case ReportRowKind::Weapon:
        out.line("*\t%-30s\t%s\t%3d", groupLabel(row).text, weight(row).text, row.slots.value_or(0));
        break;
    case ReportRowKind::Total:
        out.line("TOTAL:\t\t%s\t%3d", weight(row).text, row.slots.value_or(0));
        break;
    case ReportRowKind::Unused:
        out.line("UNUSED TONNAGE AND CRITICALS:\t%s\t%3d", weight(row).text, row.slots.value_or(0));
        break;
    case ReportRowKind::Over:
        out.line("MECH IS OVER MAX TONNAGE BY:\t%s", weight(row).text);
        break;
    case ReportRowKind::UnusedCriticals:
        out.line("UNUSED CRITICALS:\t\t\t%3d", row.slots.value_or(0));
        break;
    }
}

} // namespace

int MechVariant::DrawReport(ReportSurface& dc)
{
    if (!m_pRecord)
        return 0;
    m_nLineCount = 0;
    ReportWriter out(dc, m_nLineCount);
    for (const ReportRow& row : report().rows)
        printRow(row, out);
    return 1;
}
