// Item code names. A code packs a catalogue row with an instance number, an ammunition
// mark or a side; it is read by three ordered tests: weapon, component, equipment.
#include "ItemCatalogue.h"
#include "MechVariant.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

constexpr int kNameBufferSize = 40;

// Writes a name into a buffer, cut to the buffer as snprintf would cut it. Plain copies: a
// sheet names every slot of every file a folder lists, and formatting was most of that.
class NameText {
public:
    explicit NameText(char* out) : m_out(out) { m_out[0] = '\0'; }

    NameText& operator<<(std::string_view text)
    {
        const std::size_t n = std::min(text.size(), std::size_t(kNameBufferSize - 1) - m_size);
        std::memcpy(m_out + m_size, text.data(), n);
        m_size += n;
        m_out[m_size] = '\0';
        return *this;
    }
    NameText& operator<<(int number)
    {
        char digits[16];
        const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }

private:
    char* m_out;
    std::size_t m_size = 0;
};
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
    if (ItemCode::isAmmo(code))
        NameText(out) << name << " Ammo";
    else if (ItemCode::weaponInstance(code) != 0)
        NameText(out) << name << " #" << ItemCode::weaponInstance(code);
    else
        NameText(out) << name;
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
    if (side > 0 && ItemCode::isSidedComponentRow(row))
        NameText(out) << (side == ItemCode::kRightSide ? "R. " : "L. ") << name;
    else
        NameText(out) << name;
    return true;
}

bool nameEquipment(int code, char* out)
{
    // CASE sits inside the ferro-fibrous range; the row computation moves it onto row 4.
    const int row = ItemCode::equipmentRow(code);
    if (!ItemCode::hasEquipmentRow(code))
        return false;
    NameText(out) << EquipmentTable[row].name;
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
        NameText(out) << "-";
        return out;
    }
    // The scheme covers 0..32767; a negative code names no row and is shown as given.
    if (code < 0) {
        NameText(out) << code;
        return out;
    }
    if (flags & NAME_NO_INSTANCE)
        code = ItemCode::withoutInstance(code);

    if (nameWeapon(code, out) || nameComponent(code, out) || nameEquipment(code, out))
        return out;
    NameText(out) << code;
    return out;
}
