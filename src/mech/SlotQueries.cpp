// Queries over a record's critical slots.
#include "ItemCatalogue.h"
#include "MechVariant.h"

#include <algorithm>

namespace {

// Codes are compared on their low 16 bits.
bool holds(int16_t slot, int code) { return static_cast<uint16_t>(slot) == static_cast<uint16_t>(code); }

int countSlots(const MechRecord& record, int code)
{
    int count = 0;
    for (const MekLocation& location : record.locations) {
        for (int slot = 0; slot < shownSlots(location); ++slot)
            count += holds(location.slots[slot], code) ? 1 : 0;
    }
    return count;
}

} // namespace

int MechVariant::CountItem(const MechRecord& record, int code) { return countSlots(record, code); }

int MechVariant::FindItem(const MechRecord& record, int code)
{
    // Head, arms, torsos, legs. A hit at head slot 0 encodes as 0, the same as "absent".
    static constexpr int searchOrder[kLocationCount] = {HD, RA, LA, RT, CT, LT, RL, LL};
    for (int index : searchOrder) {
        const MekLocation& location = record.locations[index];
        for (int slot = 0; slot < shownSlots(location); ++slot) {
            if (holds(location.slots[slot], code))
                return index * 256 + slot;
        }
    }
    return 0;
}

int MechVariant::IsClanTech(const MechRecord& record)
{
    if (record.header.weaponCount > 0) {
        // The first weapon's catalogue row decides: rows 0-34 are Clan.
        const int32_t code = record.weapons[0].code;
        return ItemCode::weaponRow(code) <= kLastClanWeaponRow ? 1 : 0;
    }

    const int engineSlots = countSlots(record, ItemCode::Engine);
    if (engineSlots == 10)
        return 1;
    if (engineSlots == 12)
        return 0;

    const int structureSlots =
        std::max(countSlots(record, ItemCode::EndoSteel), countSlots(record, ItemCode::FerroFibrous));
    if (structureSlots == 7)
        return 1;
    if (structureSlots == 14)
        return 0;

    return countSlots(record, ItemCode::HeatSink) == 2 ? 1 : 0;
}
