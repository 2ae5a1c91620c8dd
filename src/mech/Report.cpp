// The loadout report: its rows (ReportRows.h) printed on a surface, each in its line's
// columns. Allocates nothing.
#include "MechVariant.h"
#include "ReportGeometry.h"
#include "ReportRows.h"
#include "ReportSurface.h"
#include "Tons.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// One line of the report as printf's formats would write it, written by hand: the report is
// drawn for every file a listing, --json or a table reads, and formatting took most of it.
// Cut at 255 bytes, as the line's buffer of old cut it.
class LineText {
public:
    LineText& text(std::string_view part)
    {
        const std::size_t n = std::min(part.size(), sizeof m_text - 1 - m_size);
        std::memcpy(m_text + m_size, part.data(), n);
        m_size += n;
        return *this;
    }
    LineText& text(char c) { return text(std::string_view(&c, 1)); }
    // "%-*s": on the left of `width` columns.
    LineText& left(std::string_view part, std::size_t width)
    {
        text(part);
        for (std::size_t n = part.size(); n < width; ++n)
            text(' ');
        return *this;
    }
    // "%d".
    LineText& number(long long figure) { return count(figure, 0); }
    // "%3d": on the right of three columns.
    LineText& count(long long figure, std::size_t width = 3)
    {
        char digits[24];
        const auto length =
            static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, figure).ptr - digits);
        for (std::size_t n = length; n < width; ++n)
            text(' ');
        return text(std::string_view(digits, length));
    }

    std::string_view view() const { return {m_text, m_size}; }
    std::size_t size() const { return m_size; }

private:
    char m_text[256];
    std::size_t m_size = 0;
};

class ReportWriter {
public:
    ReportWriter(ReportSurface& surface, int32_t& lineCount) : m_surface(surface), m_lineCount(lineCount) {}

    void line(const LineText& text)
    {
        m_surface.tabbedTextOut(ReportGeometry::kLeft, ReportGeometry::lineTop(m_lineCount), text.view(),
                                ReportGeometry::kTabStops, 0);
        ++m_lineCount;
    }

private:
    ReportSurface& m_surface;
    int32_t& m_lineCount;
};

// A weight in the report's "%3d.%d" columns: the whole tons right-aligned in three.
TonsText weight(const ReportRow& row) { return writeTons(row.tons.value_or(0), 5); }

// A group's name as its line shows it: with the count when there is more than one.
LineText groupLabel(const ReportRow& row)
{
    LineText label;
    label.text(row.labelText());
    if (row.count > 1)
        label.text(" (x").number(row.count).text(')');
    return label;
}

void printHeading(const ReportRow& row, ReportWriter& out)
{
    LineText heading;
    heading.text(row.labelText()).text(" (").number(row.tonnage).text(" TONS):");
    // The heading's own buffer held 95 bytes; the tabs go by its whole length.
    const std::string_view shown = heading.view().substr(0, 95);
    LineText line;
    line.text(shown).text(heading.size() < 24 ? "\t\tTONS\tCRITS" : "\tTONS\tCRITS");
    out.line(line);
}

// A construction line: label and colon, detail (left-aligned in `detailWidth` columns),
// weight, and the slots where the line shows them.
void printConstruction(const ReportRow& row, int detailWidth, ReportWriter& out)
{
    LineText line;
    line.text('\t').text(row.labelText()).text(":\t").left(row.detailText(), std::size_t(detailWidth));
    line.text('\t').text(weight(row).view());
    if (row.slots)
        line.text('\t').count(*row.slots);
    out.line(line);
}

// A line of a group, MASC or CASE: its name in 30 columns, weight and slots.
void printGroup(const ReportRow& row, std::string_view lead, ReportWriter& out)
{
    LineText line;
    line.text(lead).text('\t').left(groupLabel(row).view(), 30).text('\t').text(weight(row).view());
    out.line(line.text('\t').count(row.slots.value_or(0)));
}

void printRow(const ReportRow& row, ReportWriter& out)
{
    LineText line;
    switch (row.kind) {
    case ReportRowKind::Chassis:
        out.line(line.text("CHASSIS: ").text(row.labelText()));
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
        out.line(line.text('\t').text(row.labelText()).text(":\t\t\t").count(row.slots.value_or(0)));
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
    case ReportRowKind::HeatSinks: {
        LineText label;
        label.text(row.labelText()).text(':');
        line.text('\t').left(label.view(), 21).text('\t').left(row.detailText(), 7);
        if (row.tons)
            line.text('\t').text(weight(row).view()).text('\t').count(row.slots.value_or(0));
        out.line(line);
        break;
    }
    case ReportRowKind::Masc:
    case ReportRowKind::Case:
    case ReportRowKind::Ammo:
        printGroup(row, "", out);
        break;
    case ReportRowKind::Weapon:
        printGroup(row, "*", out);
        break;
    case ReportRowKind::Total:
        out.line(line.text("TOTAL:\t\t").text(weight(row).view()).text('\t').count(row.slots.value_or(0)));
        break;
    case ReportRowKind::Unused:
        out.line(line.text("UNUSED TONNAGE AND CRITICALS:\t")
                     .text(weight(row).view())
                     .text('\t')
                     .count(row.slots.value_or(0)));
        break;
    case ReportRowKind::Over:
        out.line(line.text("MECH IS OVER MAX TONNAGE BY:\t").text(weight(row).view()));
        break;
    case ReportRowKind::UnusedCriticals:
        out.line(line.text("UNUSED CRITICALS:\t\t\t").count(row.slots.value_or(0)));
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
