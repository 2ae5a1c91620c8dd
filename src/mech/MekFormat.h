// On-disk layout of a .mek variant file and the in-memory record that holds one.
// Only layout lives here; MechVariant.cpp is the one place that reads file bytes.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The record is filled by reading file bytes straight into it, so the host must share the
// file's little-endian order.
static_assert(std::endian::native == std::endian::little, "Tallyscope needs a little-endian host");

inline constexpr int kLocationCount = 8;
inline constexpr int kSlotsPerLocation = 12;
inline constexpr int kMaxListEntries = 32;
inline constexpr int kTrailerSize = 50;
inline constexpr int kTrailerDoubleHeatSinksOffset = 34;

// Location indices, in the order the file stores them.
enum MekLocationIndex : int { HD = 0, RT = 1, CT = 2, LT = 3, RA = 4, LA = 5, RL = 6, LL = 7 };

struct MekHeader {
    int32_t tonnage; // whole tons
    int32_t walkMP;  // engine rating = tonnage x walkMP
    int32_t jumpJets;
    int32_t heatSinks;   // single-sink units: a double heat sink counts 2
    int32_t weaponCount; // entries in the weapon list
    int32_t ammoCount;   // entries in the ammunition list
};
static_assert(sizeof(MekHeader) == 24);

// The entries of a weapon or ammunition list that count: the header's count, at most 32,
// none for 0 or less. Load refuses any other count; a record set by hand may hold one.
constexpr int shownEntries(int32_t listCount) { return std::clamp<int32_t>(listCount, 0, kMaxListEntries); }

struct MekLocation {
    int16_t armorA; // armour is armorA + armorB
    uint8_t unused0[2];
    int16_t armorB;
    uint8_t unused1[6];
    int16_t slots[kSlotsPerLocation]; // ItemCodes; 0 is an empty slot
    int16_t slotCount;                // the first slotCount slots are real (6 or 12 in game files)
    uint8_t unused2[2];
};
static_assert(sizeof(MekLocation) == 40);
static_assert(offsetof(MekLocation, armorB) == 4);
static_assert(offsetof(MekLocation, slots) == 12);
static_assert(offsetof(MekLocation, slotCount) == 36);

// The slots of a location that count: the first slotCount, at most 12, none for 0 or less.
// A damaged file may claim more than a location has.
constexpr int shownSlots(const MekLocation& location)
{
    return std::clamp<int>(location.slotCount, 0, kSlotsPerLocation);
}

struct MekItemEntry {
    int32_t code; // ItemCode in the low 16 bits
    uint8_t unused[4];
};
static_assert(sizeof(MekItemEntry) == 8);

// The trailer is kept as raw bytes: the name may run the full 50 bytes, over the
// heat-sink field at offset 34, so the two cannot be separate members.
struct MekTrailer {
    char bytes[kTrailerSize];
};
static_assert(sizeof(MekTrailer) == kTrailerSize);

inline constexpr std::size_t kMekFixedSize =
    sizeof(MekHeader) + kLocationCount * sizeof(MekLocation) + sizeof(MekTrailer);
static_assert(kMekFixedSize == 394);
inline constexpr std::size_t kMekWeaponListOffset = sizeof(MekHeader) + kLocationCount * sizeof(MekLocation);
static_assert(kMekWeaponListOffset == 344);
// The fewest bytes that hold a variant: the header and the eight locations. A file that ends
// earlier has no armour, slots or counts to show.
inline constexpr std::size_t kMekMinimumSize = kMekWeaponListOffset;
// The most bytes a record takes from a file: both lists full.
inline constexpr std::size_t kMekMaxUsedSize = kMekFixedSize + 2 * kMaxListEntries * sizeof(MekItemEntry);
static_assert(kMekMaxUsedSize == 906);

// The length of a whole file with these list counts (each 0..32).
constexpr std::size_t mekFileSize(int32_t weaponCount, int32_t ammoCount)
{
    return kMekFixedSize
           + sizeof(MekItemEntry) * (static_cast<std::size_t>(weaponCount) + static_cast<std::size_t>(ammoCount));
}

struct MechRecord {
    char chassisName[128]; // set from the file name, not read from the file
    MekHeader header;
    MekLocation locations[kLocationCount];
    MekItemEntry weapons[kMaxListEntries];
    MekItemEntry ammo[kMaxListEntries];
    MekTrailer trailer;
    char trailerTerminator[2]; // always zero, so a 50-byte name is terminated

    const char* variantName() const { return trailer.bytes; }
    char* variantName() { return trailer.bytes; }
    int16_t doubleHeatSinks() const
    {
        int16_t value;
        std::memcpy(&value, trailer.bytes + kTrailerDoubleHeatSinksOffset, sizeof value);
        return value;
    }
};
static_assert(sizeof(MechRecord) == 128 + 24 + 320 + 2 * 256 + 50 + 2);
static_assert(std::is_trivially_copyable_v<MechRecord>);
