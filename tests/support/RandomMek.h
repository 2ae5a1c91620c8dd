// The random, damaged and truncated .mek inputs of the core's property test, shared with the
// test that holds the web build's core to the native one on the very same inputs.
// Deterministic: one seed gives one sequence, from the engine's raw output only.
#pragma once

#include "MekBuilder.h"

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace randommek {

// Values come straight from the engine, whose output the C++ standard fixes for a given seed; the
// library distributions may differ between implementations. One object feeds every generator here,
// so adding or removing a draw anywhere changes all the inputs after it.
class Random {
public:
    explicit Random(uint32_t seed) : m_engine(seed) {}
    uint32_t next() { return static_cast<uint32_t>(m_engine()); }
    // `n` must not be 0, since it is the divisor.
    uint32_t below(uint32_t n) { return next() % n; }
    bool chance(uint32_t percent) { return below(100) < percent; }
    // A braced list such as {6, 12, 0} binds here too, with T and N deduced from it.
    template <typename T, std::size_t N>
    T pick(const T (&values)[N])
    {
        return values[below(N)];
    }

private:
    std::mt19937 m_engine;
};

// Pairs such as 32767 and 32768, or 65535 and 65536, sit on either side of the 16-bit limits.
inline const int32_t kEdgeInts[] = {0,   1,   -1,  5,   10,    12,    20,     24,    32,    33,    50,      55,
                                    100, 101, 400, 401, 32767, 32768, -32768, 65535, 65536, 65546, INT_MAX, INT_MIN};
inline const int16_t kInterestingCodes[] = {0,    1,    50,   3500, 3501,  3551,  5500,  5600,  6599, 6600,  6951, 7000,
                                            7001, 7300, 7301, 7652, 7653,  7850,  7950,  8001,  9000, 9500,  9549, 9550,
                                            9551, 9558, 9599, 9600, 10000, 13500, 16600, 32767, -1,   -32768};

inline int32_t randomInt(Random& random)
{
    return random.chance(50) ? random.pick(kEdgeInts) : static_cast<int32_t>(random.next());
}

inline int16_t randomCode(Random& random)
{
    return random.chance(70) ? random.pick(kInterestingCodes) : static_cast<int16_t>(random.next());
}

inline int32_t randomListCode(Random& random)
{
    if (random.chance(15))
        return static_cast<int32_t>(random.next());
    // Going through uint16_t keeps the upper half clear: the code -1 becomes 65535 here.
    const int32_t code = static_cast<uint16_t>(randomCode(random));
    // Setting the upper half leaves the low 16 bits alone: 1 becomes 0xFFFF0001, which is -65535.
    return random.chance(10) ? code | static_cast<int32_t>(0xFFFF0000u) : code;
}

inline MekBuilder randomMek(Random& random)
{
    MekBuilder mek;
    // Mostly a multiple of 5 from 0 to 100, otherwise any int32.
    mek.tonnage = random.chance(70) ? static_cast<int32_t>(random.below(21) * 5) : randomInt(random);
    mek.walkMP = random.chance(70) ? static_cast<int32_t>(random.below(9)) : randomInt(random);
    mek.jumpJets = random.chance(70) ? static_cast<int32_t>(random.below(9)) : randomInt(random);
    mek.heatSinks = random.chance(70) ? static_cast<int32_t>(random.below(40)) : randomInt(random);
    for (auto& location : mek.locations) {
        location.armorA = static_cast<int16_t>(random.chance(80) ? random.below(60) : random.next());
        location.armorB = static_cast<int16_t>(random.chance(80) ? random.below(60) : random.next());
        for (int16_t& slot : location.slots)
            slot = randomCode(random);
        // The signed remainder runs from -19 to 19, so the odd counts run from -23 to 15, below
        // zero and past the 12 slots.
        location.slotCount = static_cast<int16_t>(random.chance(80) ? random.pick({6, 12, 0})
                                                                    : static_cast<int>(random.next()) % 20 - 4);
    }
    for (uint32_t n = random.below(33); n > 0; --n)
        mek.weapons.push_back(randomListCode(random));
    for (uint32_t n = random.below(33); n > 0; --n)
        mek.ammo.push_back(randomListCode(random));
    // The lists keep their real length, so the header's count may be negative or far beyond the
    // entries that follow.
    if (random.chance(10))
        mek.weaponCountOverride = randomInt(random);
    if (random.chance(10))
        mek.ammoCountOverride = randomInt(random);
    // Up to 50 characters, which fills the trailer with no terminating zero; past 34, bytes()
    // leaves out doubleHeatSinks.
    for (uint32_t n = random.below(51); n > 0; --n) {
        const char c = random.chance(20) ? " \t\r\n\v\f"[random.below(6)] : static_cast<char>(random.next());
        mek.variantName.push_back(c);
    }
    mek.doubleHeatSinks = static_cast<int16_t>(random.below(3));

    // At most one kind of damage per file; two cases in five leave the layout as built.
    switch (random.below(5)) {
    case 0:
        // From 0 up to the full size: with empty lists, 0 to 394, where 394 cuts nothing.
        mek.truncateTo = random.below(static_cast<uint32_t>(mek.trailerOffset() + 51));
        break;
    case 1:
        for (uint32_t n = random.below(200); n > 0; --n)
            mek.junk.push_back(static_cast<uint8_t>(random.next()));
        break;
    case 2:
        // Offsets stay below the built size, so these patches never lengthen the file.
        for (uint32_t n = 1 + random.below(8); n > 0; --n)
            mek.pokeBytes(random.below(static_cast<uint32_t>(mek.trailerOffset() + 50)),
                          {static_cast<uint8_t>(random.next())});
        break;
    default:
        break;
    }
    return mek;
}

// 0 to 599 bytes with no layout at all, about half of them zero.
inline std::vector<uint8_t> randomBytes(Random& random)
{
    std::vector<uint8_t> bytes(random.below(600));
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random.chance(50) ? 0 : random.next());
    return bytes;
}

// The property test's sequence: round by round, the file name and the bytes.
inline constexpr uint32_t kPropertySeed = 0x7a11u;
inline constexpr int kPropertyRounds = 3000;
inline const char* propertyFileName(int round)
{
    static const char* const names[] = {"atl1.mek", "Q.mek", "JNR-X.MEK", "zzzz.mek"};
    return names[round % 4];
}
// Call with rounds in order on one Random, as each input uses a varying number of draws. Rounds 3,
// 7, 11 and so on are raw bytes, always under the name "zzzz.mek".
inline std::vector<uint8_t> propertyInput(Random& random, int round)
{
    return round % 4 == 3 ? randomBytes(random) : randomMek(random).bytes();
}

} // namespace randommek
