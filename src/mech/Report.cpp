// The loadout report: the lines of a loadout summary (Loadout.h), drawn on a surface.
#include "ItemCatalogue.h"
#include "Loadout.h"
#include "MechVariant.h"
#include "ReportSurface.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// A weight in tenths as "%3d.%d" shows it. For negative weights with tenths the pair would
// print the sign twice ("-6.-5"); those show the sign once on the whole part.
struct WeightText {
    char text[32];
};

WeightText formatWeight(long long tenths)
{
    WeightText out;
    if (tenths < 0 && tenths % 10 != 0) {
        char whole[24];
        std::snprintf(whole, sizeof whole, "-%lld", -tenths / 10);
        std::snprintf(out.text, sizeof out.text, "%3s.%lld", whole, -tenths % 10);
    } else {
        std::snprintf(out.text, sizeof out.text, "%3lld.%lld", tenths / 10, tenths % 10);
    }
    return out;
}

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
        m_surface.tabbedTextOut(MechVariant::kReportLeft, m_y, std::string_view(text, size),
                                MechVariant::kReportTabStops, 0);
        ++m_lineCount;
        m_y += MechVariant::kLinePitch;
    }

private:
    ReportSurface& m_surface;
    int32_t& m_lineCount;
    int m_y = MechVariant::kReportTop;
};

struct ReportContext {
    const MechRecord& record;
    const LoadoutSummary& loadout;
    ReportWriter& out;
};

void drawChassis(const ReportContext& c)
{
    c.out.line("CHASSIS: %.*s", static_cast<int>(sizeof c.record.chassisName - 1), c.record.chassisName);
}

// The name as the heading shows it. A tab in it would move the heading's columns on every
// surface, and no surface could tell it from the report's own tabs: it shows as '?', as the
// terminal shows every control character.
struct HeadingName {
    char text[sizeof(MekTrailer) + 1];
};

HeadingName headingName(const MechRecord& record)
{
    HeadingName name;
    const char* from = record.variantName();
    std::size_t i = 0;
    for (; i + 1 < sizeof name.text && from[i] != '\0'; ++i)
        name.text[i] = from[i] == '\t' ? '?' : from[i];
    name.text[i] = '\0';
    return name;
}

void drawHeading(const ReportContext& c)
{
    char heading[96];
    const int length = std::snprintf(heading, sizeof heading, "%s (%ld TONS):", headingName(c.record).text,
                                     static_cast<long>(c.record.header.tonnage));
    if (length < 24)
        c.out.line("%s\t\tTONS\tCRITS", heading);
    else
        c.out.line("%s\tTONS\tCRITS", heading);
}

void drawCockpit(const ReportContext& c) { c.out.line("\tCockpit and Sensors:\t\t%s\t%3d", formatWeight(30).text, 5); }

void drawActuators(const ReportContext& c) { c.out.line("\tActuators:\t\t\t%3d", c.loadout.actuators); }

void drawStructure(const ReportContext& c)
{
    const LoadoutSummary& l = c.loadout;
    if (l.endoSteelSlots != 0)
        c.out.line("\tInternal Structure:\tEndo Steel\t%s\t%3d", formatWeight(l.structureWeight).text,
                   l.endoSteelSlots);
    else
        c.out.line("\tInternal Structure:\t\t%s", formatWeight(l.structureWeight).text);
}

void drawEngine(const ReportContext& c)
{
    const LoadoutSummary& l = c.loadout;
    char detail[16];
    std::snprintf(detail, sizeof detail, l.engineXl ? "%dXL" : "%d", l.rating);
    c.out.line("\tEngine:\t%-5s\t%s\t%3d", detail, formatWeight(l.engineWeight).text, l.engineSlots);
}

void drawGyro(const ReportContext& c) { c.out.line("\tGyro:\t\t%3d.0\t%3d", c.loadout.gyroTons, 4); }

void drawArmor(const ReportContext& c)
{
    const LoadoutSummary& l = c.loadout;
    if (l.ferroFibrousSlots == 0) {
        c.out.line("\tArmor:\t%-4d\t%s", l.armorPoints, formatWeight(l.armorWeight).text);
    } else {
        char detail[16];
        std::snprintf(detail, sizeof detail, "%d (FF)", l.armorPoints);
        c.out.line("\tArmor:\t%-8s\t%s\t%3d", detail, formatWeight(l.armorWeight).text, l.ferroFibrousSlots);
    }
}

void drawJumpJets(const ReportContext& c)
{
    const LoadoutSummary& l = c.loadout;
    if (l.jumpJets <= 0)
        return;
    c.out.line("\tJump Jets:\t%-8d\t%s\t%3d", l.jumpJets, formatWeight(l.jumpJetWeight).text, l.jumpJets);
}

void drawHeatSinks(const ReportContext& c)
{
    const LoadoutSummary& l = c.loadout;
    char detail[24];
    if (l.doubleHeatSinks)
        std::snprintf(detail, sizeof detail, "%d (%d)", l.heatSinks, 2 * l.heatSinks);
    else
        std::snprintf(detail, sizeof detail, "%d", l.heatSinks);
    const char* label = l.doubleHeatSinks ? "Double Heat Sinks:" : "Heat Sinks:";
    if (l.heatSinks <= 10)
        c.out.line("\t%-21s\t%-7s", label, detail);
    else
        c.out.line("\t%-21s\t%-7s\t%s\t%3d", label, detail, formatWeight(l.heatSinkWeight).text, l.heatSinkSlots);
}

void drawItem(const ReportContext& c, const char* name, long long weight, int slots)
{
    c.out.line("\t%-30s\t%s\t%3d", name, formatWeight(weight).text, slots);
}

void drawMasc(const ReportContext& c)
{
    if (c.loadout.masc)
        drawItem(c, MechVariant::ItemName(ItemCode::Masc, 0), c.loadout.mascWeight, c.loadout.mascSlots);
}

void drawCase(const ReportContext& c)
{
    if (c.loadout.caseFitted != 0)
        drawItem(c, MechVariant::ItemName(ItemCode::Case, 0), c.loadout.caseWeight, c.loadout.caseFitted);
}

// A group's name as its line shows it: with the count when there is more than one.
struct GroupLabel {
    char text[64];
};

GroupLabel groupLabel(const LoadoutGroup& group)
{
    GroupLabel label;
    if (group.members > 1)
        std::snprintf(label.text, sizeof label.text, "%s (x%d)", group.name, group.members);
    else
        std::snprintf(label.text, sizeof label.text, "%s", group.name);
    return label;
}

void drawWeapons(const ReportContext& c)
{
    for (int i = 0; i < c.loadout.weaponGroups; ++i) {
        const LoadoutGroup& group = c.loadout.weapons[i];
        c.out.line("*\t%-30s\t%s\t%3d", groupLabel(group).text, formatWeight(group.weight).text, group.slots);
    }
}

void drawAmmo(const ReportContext& c)
{
    for (int i = 0; i < c.loadout.ammoGroups; ++i) {
        const LoadoutGroup& group = c.loadout.ammo[i];
        c.out.line("\t%-30s\t%3d.%d\t%3d", groupLabel(group).text, group.members, 0, group.members);
    }
}

void drawTotalAndVerdict(const ReportContext& c)
{
    const LoadoutSummary& l = c.loadout;
    c.out.line("TOTAL:\t\t%s\t%3d", formatWeight(l.totalWeight).text, l.totalSlots);
    if (l.freeTenths > 0) {
        c.out.line("UNUSED TONNAGE AND CRITICALS:\t%s\t%3d", formatWeight(l.freeTenths).text, l.emptySlots);
        return;
    }
    if (l.freeTenths < 0)
        c.out.line("MECH IS OVER MAX TONNAGE BY:\t%s", formatWeight(-static_cast<long long>(l.freeTenths)).text);
    if (l.emptySlots > 0)
        c.out.line("UNUSED CRITICALS:\t\t\t%3d", l.emptySlots);
}

} // namespace

int MechVariant::DrawReport(ReportSurface& dc)
{
    if (!m_pRecord)
        return 0;
    m_nLineCount = 0;
    const MechRecord& record = *m_pRecord;
    LoadoutSummary loadout;
    summarizeLoadout(record, loadout);
    ReportWriter out(dc, m_nLineCount);
    const ReportContext context{record, loadout, out};

    drawChassis(context);
    drawHeading(context);
    drawCockpit(context);
    drawActuators(context);
    drawStructure(context);
    drawEngine(context);
    drawGyro(context);
    drawArmor(context);
    drawJumpJets(context);
    drawHeatSinks(context);
    drawMasc(context);
    drawCase(context);
    drawWeapons(context);
    drawAmmo(context);
    drawTotalAndVerdict(context);
    return 1;
}
