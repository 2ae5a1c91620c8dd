// MekBuilder: the bytes of a .mek file built from a short description, for tests.
//
//   MekBuilder mek;                       // 394 zero bytes: an empty 0-weapon, 0-ammo variant
//   mek.tonnage = 100;                    // header fields are plain members
//   mek.walkMP = 3;
//   mek.slots(CT, {1027, 1027, 1027});    // codes from slot 0 on; slotCount stays 12
//   mek.armor(HD, 9, 0);
//   mek.weapons = {2000, 2001};           // the list entries; weaponCount follows the list
//   mek.variantName = "AS7-D";
//   std::vector<uint8_t> bytes = mek.bytes();
//
// Raw overrides are applied after the layout, in this order: `poke16` / `poke32` / `pokeBytes`
// (any offset; the file grows with zeros if needed), then `truncateTo`, then `junk` appended.
// Set `weaponCountOverride` / `ammoCountOverride` to write a count that differs from the list.
//
//   TempDir dir;                          // a fresh directory, removed with everything in it
//   std::string path = dir.write("atl1.mek", bytes);
//
// The file name matters: its first three characters name the chassis. Header-only, standard C++
// only, no test framework needed.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

struct MekBuilder {
    // Location indices, as the file stores them.
    enum Location : int { HD = 0, RT = 1, CT = 2, LT = 3, RA = 4, LA = 5, RL = 6, LL = 7 };

    struct LocationBlock {
        int16_t armorA = 0;     // offset 0: first armour count
        int16_t armorB = 0;     // offset 4: second armour count; the armour is the sum
        int16_t slots[12] = {}; // offset 12: item codes, 0 is empty
        int16_t slotCount = 12; // offset 36: how many of the slots are real
    };

    // Header, file offset 0, six little-endian int32.
    int32_t tonnage = 0;                        // offset 0
    int32_t walkMP = 0;                         // offset 4: rating is tonnage x walkMP
    int32_t jumpJets = 0;                       // offset 8
    int32_t heatSinks = 0;                      // offset 12: in single-sink units
    std::optional<int32_t> weaponCountOverride; // offset 16; default weapons.size()
    std::optional<int32_t> ammoCountOverride;   // offset 20; default ammo.size()

    LocationBlock locations[8]; // offset 24 + 40 x i

    std::vector<int32_t> weapons; // offset 344: one 8-byte entry each, code in the first 4 bytes
    std::vector<int32_t> ammo;    // after the weapons, the same layout

    // Trailer, 50 bytes after the lists.
    std::string variantName;     // trailer offset 0; cut at 50 bytes; a zero follows if it fits
    int16_t doubleHeatSinks = 0; // trailer offset 34; skipped when the name covers it

    // Raw overrides.
    std::optional<std::size_t> truncateTo; // keep only this many bytes
    std::vector<uint8_t> junk;             // appended after everything

    MekBuilder& slots(int location, std::initializer_list<int16_t> codes)
    {
        int i = 0;
        for (int16_t code : codes)
            locations[location].slots[i++] = code;
        return *this;
    }
    MekBuilder& slotCount(int location, int16_t count)
    {
        locations[location].slotCount = count;
        return *this;
    }
    MekBuilder& armor(int location, int16_t a, int16_t b)
    {
        locations[location].armorA = a;
        locations[location].armorB = b;
        return *this;
    }
    MekBuilder& poke16(std::size_t offset, int16_t value) { return poke(offset, &value, 2); }
    MekBuilder& poke32(std::size_t offset, int32_t value) { return poke(offset, &value, 4); }
    MekBuilder& pokeBytes(std::size_t offset, std::initializer_list<uint8_t> values)
    {
        std::vector<uint8_t> v(values);
        return poke(offset, v.data(), v.size());
    }

    int32_t weaponCount() const { return weaponCountOverride.value_or(int32_t(weapons.size())); }
    int32_t ammoCount() const { return ammoCountOverride.value_or(int32_t(ammo.size())); }

    // File offsets of the blocks that follow the fixed part, from the lists as built.
    std::size_t ammoOffset() const { return 344 + 8 * weapons.size(); }
    std::size_t trailerOffset() const { return ammoOffset() + 8 * ammo.size(); }

    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> out(trailerOffset() + 50, 0);
        put32(out, 0, tonnage);
        put32(out, 4, walkMP);
        put32(out, 8, jumpJets);
        put32(out, 12, heatSinks);
        put32(out, 16, weaponCount());
        put32(out, 20, ammoCount());
        for (int i = 0; i < 8; ++i) {
            const LocationBlock& loc = locations[i];
            std::size_t at = 24 + 40 * std::size_t(i);
            put16(out, at + 0, loc.armorA);
            put16(out, at + 4, loc.armorB);
            for (int s = 0; s < 12; ++s)
                put16(out, at + 12 + 2 * std::size_t(s), loc.slots[s]);
            put16(out, at + 36, loc.slotCount);
        }
        for (std::size_t i = 0; i < weapons.size(); ++i)
            put32(out, 344 + 8 * i, weapons[i]);
        for (std::size_t i = 0; i < ammo.size(); ++i)
            put32(out, ammoOffset() + 8 * i, ammo[i]);

        std::size_t trailer = trailerOffset();
        std::size_t nameLength = std::min<std::size_t>(variantName.size(), 50);
        if (nameLength <= 34)
            put16(out, trailer + 34, doubleHeatSinks);
        std::memcpy(out.data() + trailer, variantName.data(), nameLength);

        for (const Patch& patch : m_patches) {
            if (out.size() < patch.offset + patch.data.size())
                out.resize(patch.offset + patch.data.size(), 0);
            std::memcpy(out.data() + patch.offset, patch.data.data(), patch.data.size());
        }
        if (truncateTo && *truncateTo < out.size())
            out.resize(*truncateTo);
        out.insert(out.end(), junk.begin(), junk.end());
        return out;
    }

private:
    struct Patch {
        std::size_t offset;
        std::vector<uint8_t> data;
    };
    std::vector<Patch> m_patches;

    MekBuilder& poke(std::size_t offset, const void* data, std::size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        m_patches.push_back({offset, std::vector<uint8_t>(p, p + size)});
        return *this;
    }
    // Little-endian whatever the host, so the bytes are the file's.
    static void put16(std::vector<uint8_t>& out, std::size_t at, int16_t v)
    {
        uint16_t u = uint16_t(v);
        out[at] = uint8_t(u);
        out[at + 1] = uint8_t(u >> 8);
    }
    static void put32(std::vector<uint8_t>& out, std::size_t at, int32_t v)
    {
        uint32_t u = uint32_t(v);
        for (int i = 0; i < 4; ++i)
            out[at + std::size_t(i)] = uint8_t(u >> (8 * i));
    }
};

// A fresh directory under the system temp directory, removed with its contents on destruction.
class TempDir {
public:
    TempDir()
    {
        static std::atomic<unsigned> counter{0};
        std::random_device random;
        auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
            std::string leaf = "tallyscope-test-" + std::to_string(random()) + "-" + std::to_string(stamp) + "-"
                               + std::to_string(counter++);
            std::error_code error;
            if (std::filesystem::create_directory(base / leaf, error)) {
                m_path = base / leaf;
                return;
            }
        }
        throw std::runtime_error("TempDir: cannot create a directory under " + base.string());
    }
    ~TempDir()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Writes the bytes to `name` inside the directory (replacing any file of that name) and
    // returns the full path as a UTF-8 string.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        auto file = m_path / std::filesystem::path(std::u8string(name.begin(), name.end()));
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            throw std::runtime_error("TempDir: cannot write " + file.string());
        auto u8 = file.u8string();
        return std::string(u8.begin(), u8.end());
    }

private:
    std::filesystem::path m_path;
};
