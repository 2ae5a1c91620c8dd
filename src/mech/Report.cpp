// The loadout report. Values are signed 16-bit where the game's sheet keeps them so,
// divisions truncate and remainders take the dividend's sign; weights are tenths of a ton.
#include "ItemCatalogue.h"
#include "MechVariant.h"
#include "ReportSurface.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// Weight of an engine by rating / 5, ratings 0 to 400.
constexpr std::array<int16_t, 81> EngineWeightTable{
    0,   0,   5,   5,   5,   5,   10,  10,  10,  10,  15,  15,  15,  20,  20,  20,  25,
    25,  30,  30,  30,  35,  35,  40,  40,  40,  45,  45,  50,  50,  55,  55,  60,  60,
    60,  70,  70,  75,  75,  80,  85,  85,  90,  95,  100, 100, 105, 110, 115, 120, 125,
    130, 135, 140, 145, 155, 160, 165, 175, 180, 190, 195, 205, 215, 225, 235, 245, 255,
    270, 285, 295, 315, 330, 345, 365, 385, 410, 435, 460, 490, 525,
};

// Weight of one jump jet by tonnage / 5, 0 to 100 tons.
constexpr std::array<int16_t, 21> JumpJetWeightTable{
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 10, 20, 20, 20,
};

constexpr int kCompleteMechSlots = 78;

int16_t cut16(long long value) { return static_cast<int16_t>(value); }

// Outside a table the nearest end gives the value.
template <std::size_t N>
int16_t tableAt(const std::array<int16_t, N>& table, int index)
{
    return table[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

int16_t halfRoundedUp(int16_t weight) { return cut16(5 * ((weight / 5 + 1) / 2)); }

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

    void addWeight(long long tenths) { m_total = cut16(m_total + tenths); }
    void setWeight(long long tenths) { m_total = cut16(tenths); }
    int16_t total() const { return m_total; }

private:
    ReportSurface& m_surface;
    int32_t& m_lineCount;
    int m_y = MechVariant::kReportTop;
    int16_t m_total = 0;
};

struct ReportContext {
    MechRecord& record; // the report's own copy
    ReportWriter& out;
    int16_t tonnage;
    int16_t rating;
};

void drawChassis(const ReportContext& c)
{
    c.out.line("CHASSIS: %.*s", static_cast<int>(sizeof c.record.chassisName - 1), c.record.chassisName);
}

void drawHeading(const ReportContext& c)
{
    char heading[96];
    const int length = std::snprintf(heading, sizeof heading, "%s (%ld TONS):", c.record.variantName(),
                                     static_cast<long>(c.record.header.tonnage));
    if (length < 24)
        c.out.line("%s\t\tTONS\tCRITS", heading);
    else
        c.out.line("%s\tTONS\tCRITS", heading);
}

void drawCockpit(const ReportContext& c)
{
    c.out.line("\tCockpit and Sensors:\t\t%s\t%3d", formatWeight(30).text, 5);
}

void drawActuators(const ReportContext& c)
{
    int count = 0;
    for (const MekLocation& location : c.record.locations) {
        const int slots = std::clamp<int>(location.slotCount, 0, kSlotsPerLocation);
        for (int slot = 0; slot < slots; ++slot) {
            const int16_t code = location.slots[slot];
            count += (code >= ItemCode::FirstActuator && code <= ItemCode::LastActuator) ? 1 : 0;
        }
    }
    c.out.line("\tActuators:\t\t\t%3d", count);
}

void drawStructure(const ReportContext& c)
{
    const int endoSlots = MechVariant::CountItem(c.record, ItemCode::EndoSteel);
    int16_t weight;
    if (endoSlots != 0) {
        weight = halfRoundedUp(c.tonnage); // half the standard tenth of the tonnage
        c.out.line("\tInternal Structure:\tEndo Steel\t%s\t%3d", formatWeight(weight).text, endoSlots);
    } else {
        weight = c.tonnage;
        c.out.line("\tInternal Structure:\t\t%s", formatWeight(weight).text);
    }
    c.out.setWeight(30 + weight);
}

void drawEngine(const ReportContext& c)
{
    const int16_t base = tableAt(EngineWeightTable, c.rating / 5);
    // An XL engine spills into the side torsos, starting at the right torso's first slot.
    const bool extraLight = c.record.locations[RT].slots[0] == ItemCode::Engine;
    const int16_t weight = extraLight ? halfRoundedUp(base) : base;
    char detail[16];
    std::snprintf(detail, sizeof detail, extraLight ? "%dXL" : "%d", c.rating);
    c.out.line("\tEngine:\t%-5s\t%s\t%3d", detail, formatWeight(weight).text,
               MechVariant::CountItem(c.record, ItemCode::Engine));
    c.out.addWeight(weight);
}

void drawGyro(const ReportContext& c)
{
    const int tons = (c.rating + 99) / 100;
    c.out.line("\tGyro:\t\t%3d.0\t%3d", tons, 4);
    c.out.addWeight(10 * tons);
}

void drawArmor(const ReportContext& c)
{
    int sum = 0;
    for (const MekLocation& location : c.record.locations)
        sum += location.armorA + location.armorB;
    const int16_t points = cut16(sum);
    const int ferroSlots = MechVariant::CountItem(c.record, ItemCode::FerroFibrous);

    int16_t weight;
    if (ferroSlots == 0) {
        weight = cut16(5 * ((points + 3) / 8)); // 16 points a ton
        c.out.line("\tArmor:\t%-4d\t%s", points, formatWeight(weight).text);
    } else {
        // Clan ferro-fibrous (7 slots) gives 19.2 points a ton, the Inner Sphere kind (14)
        // 17.92; any other slot count is a damaged file and is weighed at the lower rate.
        weight = ferroSlots == 7 ? cut16(5 * ((10 * points + 47) / 96)) : cut16(5 * ((100 * points + 447) / 896));
        char detail[16];
        std::snprintf(detail, sizeof detail, "%d (FF)", points);
        c.out.line("\tArmor:\t%-8s\t%s\t%3d", detail, formatWeight(weight).text, ferroSlots);
    }
    c.out.addWeight(weight);
}

void drawJumpJets(const ReportContext& c)
{
    const int16_t jets = cut16(c.record.header.jumpJets);
    if (jets <= 0)
        return;
    const int16_t weight = cut16(jets * tableAt(JumpJetWeightTable, c.tonnage / 5));
    c.out.line("\tJump Jets:\t%-8d\t%s\t%3d", jets, formatWeight(weight).text, jets);
    c.out.addWeight(weight);
}

void drawHeatSinks(const ReportContext& c)
{
    const int16_t figure = cut16(c.record.header.heatSinks);
    const bool doubles = c.record.doubleHeatSinks() == 1;
    // The file counts a double heat sink twice.
    const int count = doubles ? figure / 2 : figure;
    char detail[24];
    if (doubles)
        std::snprintf(detail, sizeof detail, "%d (%d)", count, 2 * count);
    else
        std::snprintf(detail, sizeof detail, "%d", count);
    const char* label = doubles ? "Double Heat Sinks:" : "Heat Sinks:";

    // Ten heat sinks come free with the engine; fewer lower the total.
    const int extra = count - 10;
    const int16_t weight = cut16(10 * extra);
    int slots = extra;
    if (doubles)
        slots = extra * (MechVariant::IsClanTech(c.record) ? 2 : 3);

    if (extra <= 0)
        c.out.line("\t%-21s\t%-7s", label, detail);
    else
        c.out.line("\t%-21s\t%-7s\t%s\t%3d", label, detail, formatWeight(weight).text, slots);
    c.out.addWeight(weight);
}

void drawItem(const ReportContext& c, const char* name, long long weight, int slots)
{
    c.out.line("\t%-30s\t%s\t%3d", name, formatWeight(weight).text, slots);
}

void drawMasc(const ReportContext& c)
{
    if (MechVariant::FindItem(c.record, ItemCode::Masc) == 0)
        return;
    const int slots = MechVariant::CountItem(c.record, ItemCode::Masc);
    const int16_t weight = cut16(10 * slots);
    drawItem(c, MechVariant::ItemName(ItemCode::Masc, 0), weight, slots);
    c.out.addWeight(weight);
}

void drawCase(const ReportContext& c)
{
    int fitted = 0;
    for (int code = ItemCode::FirstCase; code <= ItemCode::LastCase; ++code)
        fitted += MechVariant::FindItem(c.record, code) != 0 ? 1 : 0;
    if (fitted == 0)
        return;
    const int16_t weight = cut16(5 * fitted);
    drawItem(c, MechVariant::ItemName(ItemCode::Case, 0), weight, fitted);
    c.out.addWeight(weight);
}

// Weapons and ammunition are grouped by weapon row.
int groupKey(int32_t code) { return ItemCode::weaponRow(code); }

// Takes every entry from `first` on whose 32-bit code is positive and has `key` out of the
// list (zeroing it in the copy) and returns how many there were. The first entry joins only
// when its own 32-bit code is positive.
int takeGroup(MekItemEntry* entries, int count, int first, int key)
{
    int members = 0;
    for (int j = first; j < count; ++j) {
        if (entries[j].code > 0 && groupKey(entries[j].code) == key) {
            entries[j].code = 0;
            ++members;
        }
    }
    return members;
}

struct Group {
    int16_t code;
    int key;
    int members;
    char name[48];
};

template <typename DrawGroup>
void forEachGroup(MekItemEntry* entries, int32_t listCount, unsigned nameFlags, DrawGroup&& draw)
{
    const int count = std::clamp<int32_t>(listCount, 0, kMaxListEntries);
    for (int i = 0; i < count; ++i) {
        Group group;
        group.code = static_cast<int16_t>(entries[i].code);
        if (group.code == 0)
            continue;
        group.key = groupKey(group.code);
        group.members = takeGroup(entries, count, i, group.key);
        const char* name = MechVariant::ItemName(group.code, nameFlags);
        if (group.members > 1)
            std::snprintf(group.name, sizeof group.name, "%s (x%d)", name, group.members);
        else
            std::snprintf(group.name, sizeof group.name, "%s", name);
        draw(group);
    }
}

void drawWeapons(const ReportContext& c)
{
    forEachGroup(c.record.weapons, c.record.header.weaponCount, MechVariant::NAME_NO_INSTANCE,
                 [&](const Group& group) {
                     const int16_t weight = cut16(group.members * weaponWeight(group.key));
                     const int slots = group.members * MechVariant::CountItem(c.record, group.code);
                     c.out.line("*\t%-30s\t%s\t%3d", group.name, formatWeight(weight).text, slots);
                     c.out.addWeight(weight);
                 });
}

void drawAmmo(const ReportContext& c)
{
    forEachGroup(c.record.ammo, c.record.header.ammoCount, 0, [&](const Group& group) {
        // Each bin is one ton in one slot.
        c.out.line("\t%-30s\t%3d.%d\t%3d", group.name, group.members, 0, group.members);
        c.out.addWeight(10 * group.members);
    });
}

void drawTotalAndVerdict(const ReportContext& c)
{
    const int emptySlots = MechVariant::CountItem(c.record, ItemCode::Empty);
    const int16_t total = c.out.total();
    c.out.line("TOTAL:\t\t%s\t%3d", formatWeight(total).text, kCompleteMechSlots - emptySlots);

    // Full 32-bit tonnage here, wrapping as 32-bit arithmetic does.
    const auto tenths = static_cast<int32_t>(static_cast<uint32_t>(c.record.header.tonnage) * 10u
                                             - static_cast<uint32_t>(static_cast<int32_t>(total)));
    if (tenths > 0) {
        c.out.line("UNUSED TONNAGE AND CRITICALS:\t%s\t%3d", formatWeight(tenths).text, emptySlots);
        return;
    }
    if (tenths < 0)
        c.out.line("MECH IS OVER MAX TONNAGE BY:\t%s", formatWeight(-static_cast<long long>(tenths)).text);
    if (emptySlots > 0)
        c.out.line("UNUSED CRITICALS:\t\t\t%3d", emptySlots);
}

} // namespace

int MechVariant::DrawReport(ReportSurface& dc)
{
    if (!m_pRecord)
        return 0;
    m_nLineCount = 0;
    MechRecord record = *m_pRecord; // the grouping clears codes in this copy only
    ReportWriter out(dc, m_nLineCount);
    const int16_t tonnage = cut16(record.header.tonnage);
    // The low 16 bits of the rating, computed without signed overflow.
    const int16_t rating = cut16(static_cast<uint32_t>(record.header.tonnage)
                                 * static_cast<uint32_t>(record.header.walkMP));
    const ReportContext context{record, out, tonnage, rating};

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
