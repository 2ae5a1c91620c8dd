// The loadout's weight and slot arithmetic. Values are signed 16-bit where the game's sheet
// keeps them so, divisions truncate and remainders take the dividend's sign; weights are
// tenths of a ton.
#include "Loadout.h"

#include "ItemCatalogue.h"
#include "MechVariant.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Weight of an engine by rating / 5, ratings 0 to 400.
constexpr std::array<int16_t, 81> EngineWeightTable{
    0,   0,   5,   5,   5,   5,   10,  10,  10,  10,  15,  15,  15,  20,  20,  20,  25,  25,  30,  30,  30,
    35,  35,  40,  40,  40,  45,  45,  50,  50,  55,  55,  60,  60,  60,  70,  70,  75,  75,  80,  85,  85,
    90,  95,  100, 100, 105, 110, 115, 120, 125, 130, 135, 140, 145, 155, 160, 165, 175, 180, 190, 195, 205,
    215, 225, 235, 245, 255, 270, 285, 295, 315, 330, 345, 365, 385, 410, 435, 460, 490, 525,
};

// Weight of one jump jet by tonnage / 5, 0 to 100 tons.
constexpr std::array<int16_t, 21> JumpJetWeightTable{
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 10, 20, 20, 20,
};

constexpr int16_t kCockpitWeight = 30;

int16_t cut16(long long value) { return static_cast<int16_t>(value); }

// Outside a table the nearest end gives the value.
template <std::size_t N>
int16_t tableAt(const std::array<int16_t, N>& table, int index)
{
    return table[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1))];
}

int16_t halfRoundedUp(int16_t weight) { return cut16(5 * ((weight / 5 + 1) / 2)); }

void countActuators(const MechRecord& record, LoadoutSummary& s)
{
    for (const MekLocation& location : record.locations) {
        for (int slot = 0; slot < shownSlots(location); ++slot) {
            const int16_t code = location.slots[slot];
            s.actuators += (code >= ItemCode::FirstActuator && code <= ItemCode::LastActuator) ? 1 : 0;
        }
    }
}

void weighStructure(const MechRecord& record, LoadoutSummary& s)
{
    s.endoSteelSlots = MechVariant::CountItem(record, ItemCode::EndoSteel);
    // Endo steel weighs half the standard tenth of the tonnage.
    s.structureWeight = s.endoSteelSlots != 0 ? halfRoundedUp(s.tonnage) : s.tonnage;
    s.totalWeight = cut16(kCockpitWeight + s.structureWeight);
}

void weighEngine(const MechRecord& record, LoadoutSummary& s)
{
    const int16_t base = tableAt(EngineWeightTable, s.rating / 5);
    // An XL engine spills into the side torsos, starting at the right torso's first slot.
    s.engineXl = record.locations[RT].slots[0] == ItemCode::Engine;
    s.engineWeight = s.engineXl ? halfRoundedUp(base) : base;
    s.engineSlots = MechVariant::CountItem(record, ItemCode::Engine);
    s.totalWeight = cut16(s.totalWeight + s.engineWeight);
}

void weighGyro(LoadoutSummary& s)
{
    s.gyroTons = cut16((s.rating + 99) / 100);
    s.totalWeight = cut16(s.totalWeight + 10 * s.gyroTons);
}

void weighArmor(const MechRecord& record, LoadoutSummary& s)
{
    int sum = 0;
    for (const MekLocation& location : record.locations)
        sum += location.armorA + location.armorB;
    const int16_t points = cut16(sum);
    s.armorPoints = points;
    s.ferroFibrousSlots = MechVariant::CountItem(record, ItemCode::FerroFibrous);
    if (s.ferroFibrousSlots == 0)
        s.armorWeight = cut16(5 * ((points + 3) / 8)); // 16 points a ton
    else if (s.ferroFibrousSlots == 7)
        s.armorWeight = cut16(5 * ((10 * points + 47) / 96)); // Clan: 19.2 points a ton
    else
        // The Inner Sphere kind (14 slots) gives 17.92 points a ton; any other slot count is
        // a damaged file and is weighed at the lower rate.
        s.armorWeight = cut16(5 * ((100 * points + 447) / 896));
    s.totalWeight = cut16(s.totalWeight + s.armorWeight);
}

void weighJumpJets(const MechRecord& record, LoadoutSummary& s)
{
    s.jumpJets = cut16(record.header.jumpJets);
    if (s.jumpJets <= 0)
        return;
    s.jumpJetWeight = cut16(s.jumpJets * tableAt(JumpJetWeightTable, s.tonnage / 5));
    s.totalWeight = cut16(s.totalWeight + s.jumpJetWeight);
}

void weighHeatSinks(const MechRecord& record, LoadoutSummary& s)
{
    s.heatSinkFigure = cut16(record.header.heatSinks);
    s.doubleHeatSinks = record.doubleHeatSinks() == 1;
    // The file counts a double heat sink twice.
    s.heatSinks = s.doubleHeatSinks ? s.heatSinkFigure / 2 : s.heatSinkFigure;
    // Ten heat sinks come free with the engine; fewer lower the total.
    const int extra = s.heatSinks - 10;
    s.heatSinkWeight = cut16(10 * extra);
    s.heatSinkSlots = s.doubleHeatSinks ? extra * (MechVariant::IsClanTech(record) ? 2 : 3) : extra;
    s.totalWeight = cut16(s.totalWeight + s.heatSinkWeight);
}

void weighMasc(const MechRecord& record, LoadoutSummary& s)
{
    s.masc = MechVariant::FindItem(record, ItemCode::Masc) != 0;
    if (!s.masc)
        return;
    s.mascSlots = MechVariant::CountItem(record, ItemCode::Masc);
    s.mascWeight = cut16(10 * s.mascSlots);
    s.totalWeight = cut16(s.totalWeight + s.mascWeight);
}

void weighCase(const MechRecord& record, LoadoutSummary& s)
{
    for (int code = ItemCode::FirstCase; code <= ItemCode::LastCase; ++code)
        s.caseFitted += MechVariant::FindItem(record, code) != 0 ? 1 : 0;
    if (s.caseFitted == 0)
        return;
    s.caseWeight = cut16(5 * s.caseFitted);
    s.totalWeight = cut16(s.totalWeight + s.caseWeight);
}

// Weapons and ammunition are grouped by weapon row.
int groupKey(int32_t code) { return ItemCode::weaponRow(code); }

// Groups a list by weapon row, in list order. An entry whose low 16 bits are 0 starts no
// group; from a group's first entry on, every entry whose 32-bit code is positive and has the
// group's key joins it (the first one too only when its own 32-bit code is positive) and is
// taken out of the working copy.
template <typename Weigh>
int groupList(const MekItemEntry* list, int32_t listCount, unsigned nameFlags, LoadoutGroup* groups, Weigh&& weigh)
{
    const int count = shownEntries(listCount);
    int32_t codes[kMaxListEntries];
    for (int i = 0; i < count; ++i)
        codes[i] = list[i].code;

    int made = 0;
    for (int i = 0; i < count; ++i) {
        const auto code = static_cast<int16_t>(codes[i]);
        if (code == 0)
            continue;
        LoadoutGroup& group = groups[made++];
        group.code = code;
        group.key = groupKey(code);
        for (int j = i; j < count; ++j) {
            if (codes[j] > 0 && groupKey(codes[j]) == group.key) {
                group.memberCodes[group.members++] = static_cast<int16_t>(codes[j]);
                codes[j] = 0;
            }
        }
        std::snprintf(group.name, sizeof group.name, "%s", MechVariant::ItemName(code, nameFlags));
        weigh(group);
    }
    return made;
}

void weighWeapons(const MechRecord& record, LoadoutSummary& s)
{
    s.weaponGroups = groupList(record.weapons, record.header.weaponCount, MechVariant::NAME_NO_INSTANCE, s.weapons,
                               [&](LoadoutGroup& group) {
                                   group.weight = cut16(group.members * weaponWeight(group.key));
                                   group.slots = group.members * MechVariant::CountItem(record, group.code);
                                   s.totalWeight = cut16(s.totalWeight + group.weight);
                               });
}

void weighAmmo(const MechRecord& record, LoadoutSummary& s)
{
    s.ammoGroups = groupList(record.ammo, record.header.ammoCount, 0, s.ammo, [&](LoadoutGroup& group) {
        // Each bin is one ton in one slot.
        group.weight = cut16(10 * group.members);
        group.slots = group.members;
        s.totalWeight = cut16(s.totalWeight + group.weight);
    });
}

void sumUp(const MechRecord& record, LoadoutSummary& s)
{
    s.emptySlots = MechVariant::CountItem(record, ItemCode::Empty);
    s.totalSlots = kCompleteMechSlots - s.emptySlots;
    // Full 32-bit tonnage here, wrapping as 32-bit arithmetic does.
    s.freeTenths = static_cast<int32_t>(static_cast<uint32_t>(record.header.tonnage) * 10u
                                        - static_cast<uint32_t>(static_cast<int32_t>(s.totalWeight)));
}

} // namespace

void summarizeLoadout(const MechRecord& record, LoadoutSummary& s)
{
    s = LoadoutSummary{};
    s.tonnage = cut16(record.header.tonnage);
    // The low 16 bits of the rating, computed without signed overflow.
    s.rating = cut16(static_cast<uint32_t>(record.header.tonnage) * static_cast<uint32_t>(record.header.walkMP));

    countActuators(record, s);
    weighStructure(record, s);
    weighEngine(record, s);
    weighGyro(s);
    weighArmor(record, s);
    weighJumpJets(record, s);
    weighHeatSinks(record, s);
    weighMasc(record, s);
    weighCase(record, s);
    weighWeapons(record, s);
    weighAmmo(record, s);
    sumUp(record, s);
}
