// Shared pieces of the core tests: load a built .mek into a variant and draw its report.
#pragma once

#include "MechVariant.h"
#include "MekBuilder.h"
#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

inline constexpr unsigned kNoInstance = MechVariant::NAME_NO_INSTANCE;

class MechTest : public ::testing::Test {
protected:
    // Loads the bytes into `variant` as a file of that name would be, and returns Load's
    // result. Nothing is written: the file reader has tests of its own (FileMechTest).
    int load(const MekBuilder& mek, const std::string& fileName = "atl1.mek")
    {
        const std::vector<uint8_t> bytes = mek.bytes();
        return variant.Load(std::span<const unsigned char>(bytes.data(), bytes.size()), fileName.c_str());
    }

    // Loads (expecting success) and draws, returning every recorded line.
    std::vector<RecordedLine> draw(const MekBuilder& mek, const std::string& fileName = "atl1.mek")
    {
        EXPECT_EQ(load(mek, fileName), 1);
        RecordingSurface surface;
        EXPECT_EQ(variant.DrawReport(surface), 1);
        return surface.lines;
    }

    // The drawn texts alone, in order.
    std::vector<std::string> texts(const MekBuilder& mek, const std::string& fileName = "atl1.mek")
    {
        std::vector<std::string> out;
        for (const RecordedLine& line : draw(mek, fileName))
            out.push_back(line.text);
        return out;
    }

    const MechRecord& record() const { return *variant.m_pRecord; }

    MechVariant variant;
};

// The same, each fixture written to a file and read from there: for the file reader's tests.
class FileMechTest : public MechTest {
protected:
    int load(const MekBuilder& mek, const std::string& fileName = "atl1.mek")
    {
        return variant.Load(dir.write(fileName, mek.bytes()).c_str());
    }

    TempDir dir;
};

// 50 tons, walk 4 (a 200 engine), ten single heat sinks, nothing in any slot, name "TEST".
// Its report, line by line:
//   CHASSIS: ATLAS / TEST (50 TONS): / cockpit 3.0 5 / actuators 0 / structure 5.0 /
//   engine 200 8.5 0 / gyro 2.0 4 / armor 0 0.0 / heat sinks 10 / TOTAL 18.5 -18 /
//   UNUSED 31.5 96
inline MekBuilder baselineMek()
{
    MekBuilder mek;
    mek.tonnage = 50;
    mek.walkMP = 4;
    mek.heatSinks = 10;
    mek.variantName = "TEST";
    return mek;
}

// Indices of the always-present lines of a report without jump jets.
enum ReportLine : std::size_t {
    kChassisLine = 0,
    kHeadingLine,
    kCockpitLine,
    kActuatorLine,
    kStructureLine,
    kEngineLine,
    kGyroLine,
    kArmorLine,
    kNinthLine, // jump jets if any, else heat sinks
};

// `text` left-aligned in `width` columns, as "%-Ns" prints it.
inline std::string pad(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Puts `code` into `count` slots from (location, first) on, running into the following
// locations (twelve slots each) when one is full.
inline void fillSlots(MekBuilder& mek, int location, int first, int count, int16_t code)
{
    for (int n = 0; n < count; ++n) {
        const int at = first + n;
        mek.locations[location + at / 12].slots[at % 12] = code;
    }
}

inline bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A 100-ton variant that draws every kind of line: Endo Steel, jump jets, double heat sinks,
// MASC, CASE, grouped weapons and ammunition. Its report ends with the free-tonnage line.
inline MekBuilder fullFeaturedMek()
{
    MekBuilder mek;
    mek.tonnage = 100;
    mek.walkMP = 3; // a 300 engine
    mek.jumpJets = 3;
    mek.heatSinks = 30; // 15 doubles
    mek.doubleHeatSinks = 1;
    mek.variantName = "AS7-D";
    mek.armor(HD, 9, 0).armor(CT, 47, 14);
    mek.slots(HD, {7700, 7750, 7700}).slotCount(HD, 6);
    mek.slots(CT, {7850, 7850, 7850, 7850, 7850, 7850, 7800, 7800, 7800, 7800});
    mek.slots(RT, {5500, 5500, 9551, 15600});
    mek.slots(LT, {5600, 5601, 3500, 3500, 3500, 3500, 3500});
    mek.slots(RA, {7300, 7350, 7400, 7450, 7000, 7000});
    mek.slots(LA, {7302, 7352, 7402, 7452, 9000, 9000, 9000, 9000, 9000, 9000, 9000, 9000});
    mek.slots(RL, {7501, 7551, 7601, 7651, 9000, 9000, 9000, 9000, 9000, 9000});
    mek.slots(LL, {7502, 7552, 7602, 7652, 8501, 8501, 8501});
    mek.weapons = {5500, 5601, 3500, 5602};
    mek.ammo = {15600, 13500, 15600};
    return mek;
}
