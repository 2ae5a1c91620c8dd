// Slot queries: the slot-count limits, the search order and the Clan-technology chain.
#include "MechTestSupport.h"

#include <vector>

namespace {

// A record whose locations all have `slotCount` slots, every slot empty.
MechRecord emptyRecord(int16_t slotCount = 12)
{
    // Value-initialising zeroes the whole record, so every slot starts at code 0 and the weapon
    // count is 0; only the slot counts are then set.
    MechRecord record{};
    for (MekLocation& location : record.locations)
        location.slotCount = slotCount;
    return record;
}

// Writes straight into the slot array and ignores the location's slotCount, so a test can place
// codes beyond the count on purpose. The caller must keep first + count within the array.
void fill(MechRecord& record, int location, int first, int count, int16_t code)
{
    for (int slot = first; slot < first + count; ++slot)
        record.locations[location].slots[slot] = code;
}

TEST(SlotQueries, OnlySlotsBelowTheSlotCountCount)
{
    // All locations but CT have a count of 0. CT counts two slots but four are filled, so slots 2
    // and 3 must not be seen: the result is 2, not 4. Code 0 gives 0 because both counted slots
    // are occupied and the empty slots elsewhere lie outside their counts.
    MechRecord record = emptyRecord(0);
    record.locations[CT].slotCount = 2;
    fill(record, CT, 0, 4, 9000);
    EXPECT_EQ(MechVariant::CountItem(record, 9000), 2);
    EXPECT_EQ(MechVariant::CountItem(record, 0), 0);
}

struct LimitCase {
    int16_t slotCount;
    int counted;
};

class SlotCountLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SlotCountLimits, WalksStopAtTwelveAndSkipNegativeCounts)
{
    // Right arm with the count under test; the next location's slots (never examined, its
    // count is 0) and the count field itself hold codes that an over-long walk would meet.
    MechRecord record = emptyRecord(0);
    record.locations[RA].slotCount = GetParam().slotCount;
    fill(record, RA, 0, 12, 9000);
    fill(record, LA, 0, 12, 9000);
    // Taken as an item code, this is the very value stored next to the slots, so a walk that ran
    // into the count field would report a hit. In the row with count 0 the code is 0, and still
    // nothing may be found, since no slot is within a count.
    const int16_t countField = GetParam().slotCount;

    EXPECT_EQ(MechVariant::CountItem(record, 9000), GetParam().counted);
    EXPECT_EQ(MechVariant::CountItem(record, countField), 0);
    // A hit encodes as location * 256 + slot. The first RA slot already matches, so any positive
    // count gives RA * 256 + 0, which is 1024; with no slot to visit the result is 0.
    EXPECT_EQ(MechVariant::FindItem(record, 9000), GetParam().counted > 0 ? RA * 256 : 0);
    EXPECT_EQ(MechVariant::FindItem(record, countField), 0);
}

// Counts above 12 are cut to 12 and negative ones act as 0. 13 tests the step just over the limit,
// while 32767 and -32768 are the ends of the 16-bit range.
INSTANTIATE_TEST_SUITE_P(SlotQueries, SlotCountLimits,
                         ::testing::Values(LimitCase{12, 12}, LimitCase{13, 12}, LimitCase{100, 12},
                                           LimitCase{32767, 12}, LimitCase{6, 6}, LimitCase{0, 0}, LimitCase{-1, 0},
                                           LimitCase{-32768, 0}));

// HD has six slots with two filled, leaving 4; LL has twelve with only slot 11 filled, leaving 11.
// RL's negative count must add nothing rather than reduce the sum, and the other locations have
// count 0.
TEST(SlotQueries, CodeZeroCountsTheEmptySlotsBelowEachCount)
{
    MechRecord record = emptyRecord(0);
    record.locations[HD].slotCount = 6;
    record.locations[LL].slotCount = 12;
    record.locations[RL].slotCount = -4;
    fill(record, HD, 0, 2, 7750);
    fill(record, LL, 11, 1, 7650);
    EXPECT_EQ(MechVariant::CountItem(record, 0), 4 + 11);
}

// Slots hold signed 16-bit codes but the queries take wider values. 7850 + 65536 is 73386, whose
// low 16 bits are 7850 again, and 0xFFFF has the same low bits as the stored -1.
TEST(SlotQueries, CodesCompareOnTheirLow16Bits)
{
    MechRecord record = emptyRecord();
    fill(record, CT, 0, 6, 7850);
    fill(record, RT, 2, 1, -1);
    EXPECT_EQ(MechVariant::CountItem(record, 7850 + 65536), 6);
    EXPECT_EQ(MechVariant::FindItem(record, 7850 + 65536), CT * 256);
    EXPECT_EQ(MechVariant::CountItem(record, 0xFFFF), 1);
    EXPECT_EQ(MechVariant::FindItem(record, -1), RT * 256 + 2);
}

TEST(SlotQueries, FindReportsTheFirstHitInHeadArmsTorsosLegsOrder)
{
    // RA is location 4, so its slot 3 gives 4 * 256 + 3 = 1027. RT holds the code in a lower slot,
    // yet loses because the location order outranks the slot number.
    MechRecord record = emptyRecord();
    record.locations[RA].slots[3] = 9551;
    record.locations[RT].slots[0] = 9551;
    EXPECT_EQ(MechVariant::FindItem(record, 9551), 1027);

    record.locations[HD].slots[1] = 9552;
    EXPECT_EQ(MechVariant::FindItem(record, 9552), 1);

    // A hit at head slot 0 encodes as 0 and so reads as absent, even with later hits.
    record.locations[HD].slots[0] = 9553;
    // The later hit at LL shows that the search stops at head slot 0 instead of going on to a
    // result that is not 0. A caller therefore can't tell this hit from the absent code 9554.
    record.locations[LL].slots[5] = 9553;
    EXPECT_EQ(MechVariant::FindItem(record, 9553), 0);
    EXPECT_EQ(MechVariant::FindItem(record, 9554), 0);
}

TEST(SlotQueries, FindVisitsEachLocationBeforeTheNext)
{
    // Each neighbouring pair is tested by itself, so seven rounds cover the whole order. A search
    // that went slot by slot across the locations would meet slot 0 of the later one first and
    // fail.
    const int order[] = {HD, RA, LA, RT, CT, LT, RL, LL};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        MechRecord record = emptyRecord();
        record.locations[order[i + 1]].slots[0] = 9000; // the later location, earlier slot
        record.locations[order[i]].slots[7] = 9000;
        EXPECT_EQ(MechVariant::FindItem(record, 9000), order[i] * 256 + 7) << "location " << order[i];
    }
}

TEST(SlotQueries, FindSkipsALocationWithANegativeCount)
{
    MechRecord record = emptyRecord();
    // RA comes before LL in the search and does hold the code in slot 0, but its negative count
    // hides it. Both queries must skip it, so the count is 1.
    record.locations[RA].slotCount = -1;
    record.locations[RA].slots[0] = 7000;
    record.locations[LL].slots[4] = 7000;
    EXPECT_EQ(MechVariant::FindItem(record, 7000), LL * 256 + 4);
    EXPECT_EQ(MechVariant::CountItem(record, 7000), 1);
}

// One row of the Clan test: what to put in the record and the expected answer, 1 or 0. The label
// becomes part of the test name, so it must be unique and made of letters and digits.
struct ClanCase {
    const char* label;
    std::vector<int32_t> weapons;
    // -2 stands for the listed number because 0 and -1 are themselves values under test.
    int weaponCount; // -2: the number of weapons listed
    int engineSlots;
    int endoSlots;
    int ferroSlots;
    int heatSinkSlots;
    int clan;
};

class ClanTech : public ::testing::TestWithParam<ClanCase> {};

TEST_P(ClanTech, FirstDecidingStepWins)
{
    const ClanCase& c = GetParam();
    MechRecord record = emptyRecord();
    int i = 0;
    for (int32_t code : c.weapons)
        record.weapons[i++].code = code;
    // The count is set apart from the weapon list, so a row can list a weapon and still declare
    // none or a negative number.
    record.header.weaponCount = c.weaponCount == -2 ? i : c.weaponCount;
    // Spread each item over the twelve-slot locations, one location per item kind.
    auto place = [&](int location, int count, int16_t code) {
        // Slots past the twelfth run on into the next location number: 14 from RA fill RA's twelve
        // and then slots 0 and 1 of location RA + 1.
        for (int n = 0; n < count; ++n)
            record.locations[location + n / 12].slots[n % 12] = code;
    };
    place(CT, c.engineSlots, 7850);
    place(RA, c.endoSlots, 9000);
    place(RL, c.ferroSlots, 9500);
    place(HD, c.heatSinkSlots, 8001);
    EXPECT_EQ(MechVariant::IsClanTech(record), c.clan);
}

// Rows are hundreds of the weapon code: 3499 is row 34 and Clan, 3500 is row 35 and not. 13401
// loses its 10000 and becomes 3401. Without weapons, 10 engine slots mean Clan and 12 do not; a
// larger slot count of 7 means Clan and 14 does not. Other values pass on to the next step, so 8
// structure slots leave the answer to the two heat sinks.
INSTANTIATE_TEST_SUITE_P(
    SlotQueries, ClanTech,
    ::testing::Values(
        // With weapons listed, the first weapon's row alone decides.
        ClanCase{"ArrowIVIsClan", {3401}, -2, 12, 14, 14, 0, 1}, ClanCase{"LRM20IsNot", {3501}, -2, 10, 7, 7, 2, 0},
        ClanCase{"OnlyTheFirstWeaponCounts", {5600, 2300}, -2, 10, 7, 7, 2, 0},
        ClanCase{"AmmoMarkStripped", {13401}, -2, 12, 0, 0, 0, 1}, ClanCase{"Row34Is", {3499}, -2, 12, 0, 0, 0, 1},
        ClanCase{"Row35IsNot", {3500}, -2, 10, 0, 0, 0, 0}, ClanCase{"CodeZeroIsRowZero", {0}, -2, 12, 0, 0, 0, 1},
        ClanCase{"NegativeCodeIs", {-3500}, -2, 12, 0, 0, 0, 1},
        ClanCase{"Whole32BitValue", {65536 + 5600}, -2, 12, 0, 0, 0, 1}, // row 11, not 56
        ClanCase{"ListedButCountZero", {3501}, 0, 10, 0, 0, 0, 1},
        ClanCase{"NegativeCountMeansNoWeapons", {2300}, -1, 12, 0, 0, 0, 0},
        // Without weapons, 10 or 12 engine slots decide.
        ClanCase{"TenEngineSlots", {}, -2, 10, 0, 14, 0, 1}, ClanCase{"TwelveEngineSlots", {}, -2, 12, 7, 0, 2, 0},
        // Then the larger of the structure and armour slot counts, 7 or 14.
        ClanCase{"EndoSevenFerroFourteen", {}, -2, 6, 7, 14, 2, 0},
        ClanCase{"EndoFiveFerroSeven", {}, -2, 6, 5, 7, 0, 1}, ClanCase{"BothSeven", {}, -2, 6, 7, 7, 0, 1},
        ClanCase{"EndoFourteen", {}, -2, 6, 14, 0, 2, 0},
        ClanCase{"EightStructureSlotsUndecided", {}, -2, 6, 8, 0, 2, 1},
        // Last, exactly two 8001 heat sinks.
        ClanCase{"TwoHeatSinks", {}, -2, 0, 0, 0, 2, 1}, ClanCase{"OneHeatSink", {}, -2, 0, 0, 0, 1, 0},
        ClanCase{"ThreeHeatSinks", {}, -2, 0, 0, 0, 3, 0}, ClanCase{"AllEmpty", {}, -2, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SlotQueries, OnlyHeatSinkCode8001CountsForTheClanTest)
{
    // With no weapons, engine, structure or armour, only the heat sink step is left. The second
    // fill overwrites the same two slots, so the code is all that changes.
    MechRecord record = emptyRecord();
    fill(record, HD, 0, 2, 8000);
    EXPECT_EQ(MechVariant::IsClanTech(record), 0);
    fill(record, HD, 0, 2, 8001);
    EXPECT_EQ(MechVariant::IsClanTech(record), 1);
}

TEST(SlotQueries, AllZeroRecordFindsNothing)
{
    // Every slot holds 0, but every slot count is 0 too, so even a query for code 0 has nothing to
    // look at.
    const MechRecord record{};
    EXPECT_EQ(MechVariant::CountItem(record, 0), 0);
    EXPECT_EQ(MechVariant::FindItem(record, 0), 0);
    EXPECT_EQ(MechVariant::IsClanTech(record), 0);
}

} // namespace
