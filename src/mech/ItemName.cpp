// Item code names. A code packs a catalogue row with an instance number, an ammunition
// mark or a side; it is read by three ordered tests: weapon, component, equipment.
#include "ItemCatalogue.h"
#include "MechVariant.h"

#include <cstdio>

namespace {

constexpr int kNameBufferSize = 40;
// Each thread rotates through buffers of its own: the terminal tool names items on several
// threads at once.
thread_local char nameBuffers[4][kNameBufferSize];
thread_local int nextNameBuffer = 0;

bool nameWeapon(int code, char* out)
{
    if (!ItemCode::hasWeaponRow(code))
        return false;
    const int row = ItemCode::weaponRow(code);
    const std::string_view name = WeaponTable[row].shortName;
    const int nameLength = static_cast<int>(name.size());
    if (ItemCode::isAmmo(code))
        std::snprintf(out, kNameBufferSize, "%.*s Ammo", nameLength, name.data());
    else if (ItemCode::weaponInstance(code) != 0)
        std::snprintf(out, kNameBufferSize, "%.*s #%d", nameLength, name.data(), ItemCode::weaponInstance(code));
    else
        std::snprintf(out, kNameBufferSize, "%.*s", nameLength, name.data());
    return true;
}

bool nameComponent(int code, char* out)
{
    // Truncating division: 6951..6999 land in row 0 with a negative side.
    const int row = ItemCode::componentRow(code);
    const int side = ItemCode::componentSide(code);
    if (!ItemCode::hasComponentRow(code))
        return false;
    const std::string_view name = ComponentTable[row].name;
    const int nameLength = static_cast<int>(name.size());
    if (side > 0 && ItemCode::isSidedComponentRow(row))
        std::snprintf(out, kNameBufferSize, "%c. %.*s", side == ItemCode::kRightSide ? 'R' : 'L', nameLength,
                      name.data());
    else
        std::snprintf(out, kNameBufferSize, "%.*s", nameLength, name.data());
    return true;
}

bool nameEquipment(int code, char* out)
{
    // CASE sits inside the ferro-fibrous range; the row computation moves it onto row 4.
    const int row = ItemCode::equipmentRow(code);
    if (!ItemCode::hasEquipmentRow(code))
        return false;
    const std::string_view name = EquipmentTable[row].name;
    std::snprintf(out, kNameBufferSize, "%.*s", static_cast<int>(name.size()), name.data());
    return true;
}

} // namespace

const char* MechVariant::ItemName(int16_t code16, unsigned flags)
{
    char* out = nameBuffers[nextNameBuffer];
    nextNameBuffer = (nextNameBuffer + 1) % 4;
    out[0] = '\0';

    int code = code16;
    if (code == 0) {
        std::snprintf(out, kNameBufferSize, "-");
        return out;
    }
    // The scheme covers 0..32767; a negative code names no row and is shown as given.
    if (code < 0) {
        std::snprintf(out, kNameBufferSize, "%d", code);
        return out;
    }
    if (flags & NAME_NO_INSTANCE)
        code = ItemCode::withoutInstance(code);

    if (nameWeapon(code, out) || nameComponent(code, out) || nameEquipment(code, out))
        return out;
    std::snprintf(out, kNameBufferSize, "%d", code);
    return out;
}
