// The report's frame and its chassis and structure lines.
#include "MechTestSupport.h"

#include <climits>

namespace {

// The baseline weighs 3.0 cockpit + 5.0 structure + 8.5 engine + 2.0 gyro = 18.5 tons; it has no
// armour and its ten heat sinks are free. With all 96 slots empty the slot total goes below zero.
// The tests below start from this mek, change what they need and mostly look at one or two lines.
TEST_F(MechTest, BaselineReportLineByLine)
{
    const auto lines = draw(baselineMek());
    const std::vector<std::string> expected = {
        "CHASSIS: ATLAS",
        "TEST (50 TONS):\t\tTONS\tCRITS",
        "\tCockpit and Sensors:\t\t  3.0\t  5",
        "\tActuators:\t\t\t  0",
        "\tInternal Structure:\t\t  5.0",
        "\tEngine:\t200  \t  8.5\t  0",
        "\tGyro:\t\t  2.0\t  4",
        "\tArmor:\t0   \t  0.0",
        "\t" + pad("Heat Sinks:", 21) + "\t" + pad("10", 7),
        "TOTAL:\t\t 18.5\t-18", // 96 empty slots: 78 - 96
        "UNUSED TONNAGE AND CRITICALS:\t 31.5\t 96",
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i]) << "line " << i;
        EXPECT_EQ(lines[i].x, 10);
        EXPECT_EQ(lines[i].y, 10 + 16 * static_cast<int>(i));
        EXPECT_EQ(lines[i].tabStops, (std::vector<int>{30, 200, 295, 350}));
        EXPECT_EQ(lines[i].tabOrigin, 0);
    }
    EXPECT_EQ(variant.m_nLineCount, 11);
    // The height allows for one line more than was drawn: 12 * 16 = 192, while the last line
    // starts at 10 + 10 * 16 = 170.
    EXPECT_EQ(variant.ReportHeight(), 12 * 16);
}

// Both calls draw the same mek, so the difference comes from the path alone. The file name
// decides, past a folder written with backslashes, and one that matches nothing gives a fixed
// text.
TEST_F(MechTest, ChassisLineShowsTheDisplayName)
{
    EXPECT_EQ(texts(baselineMek(), "C:\\mek\\csr-2.mek")[kChassisLine], "CHASSIS: Corsair Aerotech (CENTURION)");
    EXPECT_EQ(texts(baselineMek(), "q.mek")[kChassisLine], "CHASSIS: (UNKNOWN CHASSIS)");
}

struct HeadingCase {
    std::string name;
    int32_t tonnage;
    std::string expected;
};

class Heading : public MechTest, public ::testing::WithParamInterface<HeadingCase> {};

// Up to 23 characters the heading is followed by two tabs, from 24 on by one. The length includes
// the tonnage: XYZW with INT_MIN is 4 + 1 + 19 = 24 characters and gets one tab, while X with
// 65586 is only 15 and gets two.
TEST_P(Heading, ShortHeadingsGetTwoTabs)
{
    MekBuilder mek = baselineMek();
    mek.variantName = GetParam().name;
    mek.tonnage = GetParam().tonnage;
    EXPECT_EQ(texts(mek)[kHeadingLine], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Report, Heading,
    ::testing::Values(HeadingCase{"ABCDEFGHIJKL", 50, "ABCDEFGHIJKL (50 TONS):\t\tTONS\tCRITS"}, // 23
                      HeadingCase{"ABCDEFGHIJKLM", 50, "ABCDEFGHIJKLM (50 TONS):\tTONS\tCRITS"}, // 24
                      HeadingCase{"", 50, " (50 TONS):\t\tTONS\tCRITS"},
                      HeadingCase{"X", 65586, "X (65586 TONS):\t\tTONS\tCRITS"}, // full 32-bit tonnage
                      HeadingCase{"X", -5, "X (-5 TONS):\t\tTONS\tCRITS"},
                      HeadingCase{"XYZW", INT_MIN, "XYZW (-2147483648 TONS):\tTONS\tCRITS"},
                      HeadingCase{std::string(50, 'W'), 100, std::string(50, 'W') + " (100 TONS):\tTONS\tCRITS"}));

TEST_F(MechTest, ActuatorsCountOnlyTheirCodesBelowEachSlotCount)
{
    MekBuilder mek = baselineMek();
    mek.slots(RA, {7300, 7350, 7400, 7450, 7301}).slotCount(RA, 4); // the fifth is past the count
    mek.slots(LA, {7299, 7653, 7652, 7850});                        // only 7652
    fillSlots(mek, RL, 0, 12, 7500);
    // A negative count must read as no slots, so the twelve codes just filled in add nothing.
    mek.slotCount(RL, -1);
    fillSlots(mek, LL, 0, 12, 7650);
    // A count above twelve must be held to the twelve slots that exist. The total is then 4 from
    // RA + 1 from LA + 0 from RL + 12 from LL = 17.
    mek.slotCount(LL, 13);
    EXPECT_EQ(texts(mek)[kActuatorLine], "\tActuators:\t\t\t 17");
}

struct StructureCase {
    int32_t tonnage;
    int endoSlots;
    std::string expected;
};

class Structure : public MechTest, public ::testing::WithParamInterface<StructureCase> {};

// Structure weighs a tenth of the tonnage. Endo Steel halves that: 55 tons give 5.5, half is 2.75,
// shown as 3.0. One slot of 9000 is enough to make it Endo Steel, and the slot column shows the
// number found, not a fixed figure.
TEST_P(Structure, EndoSteelWeighsHalfRoundedUpToTheHalfTon)
{
    MekBuilder mek = baselineMek();
    mek.tonnage = GetParam().tonnage;
    // Fourteen is more than the twelve slots of one location, so the fill has to reach into a
    // second one. With 0 the baseline stays as it is and the line has neither the name nor a slot
    // figure.
    fillSlots(mek, RA, 0, GetParam().endoSlots, 9000);
    EXPECT_EQ(texts(mek)[kStructureLine], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Report, Structure,
                         ::testing::Values(StructureCase{50, 14, "\tInternal Structure:\tEndo Steel\t  2.5\t 14"},
                                           StructureCase{55, 14, "\tInternal Structure:\tEndo Steel\t  3.0\t 14"},
                                           StructureCase{20, 7, "\tInternal Structure:\tEndo Steel\t  1.0\t  7"},
                                           StructureCase{100, 1, "\tInternal Structure:\tEndo Steel\t  5.0\t  1"},
                                           StructureCase{55, 0, "\tInternal Structure:\t\t  5.5"},
                                           StructureCase{100, 0, "\tInternal Structure:\t\t 10.0"},
                                           StructureCase{65586, 0, "\tInternal Structure:\t\t  5.0"}));

struct EngineCase {
    int32_t tonnage;
    int32_t walkMP;
    bool extraLight;
    std::string engine;
    std::string gyro;
};

class Engine : public MechTest, public ::testing::WithParamInterface<EngineCase> {};

// The rating is tonnage times walking MP, and the weight is looked up by it. An XL's half is
// rounded up to the half ton: 12.5 gives 6.25, shown as 6.5. The gyro takes one ton per hundred of
// rating, rounded up, so 305 needs 4.0.
TEST_P(Engine, WeighsTheRatingFromTheTableAndHalvesAnXL)
{
    // Six engine slots in the centre torso; an XL adds one in each side torso, the right
    // torso's first slot being what marks it.
    MekBuilder mek = baselineMek();
    mek.tonnage = GetParam().tonnage;
    mek.walkMP = GetParam().walkMP;
    fillSlots(mek, CT, 0, 6, 7850);
    if (GetParam().extraLight)
        mek.slots(RT, {7850}).slots(LT, {7850});
    const auto lines = texts(mek);
    EXPECT_EQ(lines[kEngineLine], GetParam().engine);
    EXPECT_EQ(lines[kGyroLine], GetParam().gyro);
}

// Products past 16 bits wrap: 100 * 656 = 65600 is shown as 64, and 200 * 200 = 40000 as -25536.
// The engine weight stops at the table's lower end, 0.0, but the gyro has no such limit: -25536
// gives -254.0, as (rating + 99) / 100 does when the division truncates, and -100 gives 0.0 the
// same way.
INSTANTIATE_TEST_SUITE_P(
    Report, Engine,
    ::testing::Values(EngineCase{100, 3, false, "\tEngine:\t300  \t 19.0\t  6", "\tGyro:\t\t  3.0\t  4"},
                      EngineCase{100, 3, true, "\tEngine:\t300XL\t  9.5\t  8", "\tGyro:\t\t  3.0\t  4"},
                      EngineCase{50, 5, false, "\tEngine:\t250  \t 12.5\t  6", "\tGyro:\t\t  3.0\t  4"},
                      EngineCase{50, 5, true, "\tEngine:\t250XL\t  6.5\t  8", "\tGyro:\t\t  3.0\t  4"},
                      EngineCase{100, 4, false, "\tEngine:\t400  \t 52.5\t  6", "\tGyro:\t\t  4.0\t  4"},
                      EngineCase{100, 4, true, "\tEngine:\t400XL\t 26.5\t  8", "\tGyro:\t\t  4.0\t  4"},
                      EngineCase{61, 5, false, "\tEngine:\t305  \t 19.5\t  6", "\tGyro:\t\t  4.0\t  4"},
                      EngineCase{0, 0, false, "\tEngine:\t0    \t  0.0\t  6", "\tGyro:\t\t  0.0\t  4"},
                      EngineCase{1, 9, false, "\tEngine:\t9    \t  0.0\t  6", "\tGyro:\t\t  1.0\t  4"},
                      // Outside the table the nearest end gives the weight.
                      EngineCase{100, 5, false, "\tEngine:\t500  \t 52.5\t  6", "\tGyro:\t\t  5.0\t  4"},
                      EngineCase{101, 4, false, "\tEngine:\t404  \t 52.5\t  6", "\tGyro:\t\t  5.0\t  4"},
                      EngineCase{-20, 5, false, "\tEngine:\t-100 \t  0.0\t  6", "\tGyro:\t\t  0.0\t  4"},
                      // The rating is cut to 16 bits and shown signed.
                      EngineCase{100, 656, false, "\tEngine:\t64   \t  1.5\t  6", "\tGyro:\t\t  1.0\t  4"},
                      EngineCase{200, 200, false, "\tEngine:\t-25536\t  0.0\t  6", "\tGyro:\t\t-254.0\t  4"},
                      EngineCase{-20, 5, true, "\tEngine:\t-100XL\t  0.0\t  8", "\tGyro:\t\t  0.0\t  4"}));

// Detection and counting follow different rules: the XL mark ignores the slot count, while the
// slot figure respects it.
TEST_F(MechTest, XLIsTheRightTorsosFirstSlotWhateverItsCount)
{
    MekBuilder mek = baselineMek();
    fillSlots(mek, CT, 0, 6, 7850);
    // With a count of 0 this slot is left out of the figure, which stays 6, yet it still makes the
    // engine an XL: 8.5 / 2 = 4.25, rounded up to 4.5.
    mek.slots(RT, {7850}).slotCount(RT, 0);
    EXPECT_EQ(texts(mek)[kEngineLine], "\tEngine:\t200XL\t  4.5\t  6");

    MekBuilder notXL = baselineMek();
    // The code one slot further down, or in the left torso, does not mark an XL. Both slots are
    // still counted, hence the 2.
    notXL.slots(RT, {0, 7850}).slots(LT, {7850});
    EXPECT_EQ(texts(notXL)[kEngineLine], "\tEngine:\t200  \t  8.5\t  2");
}

struct ArmorCase {
    const char* label;
    std::vector<std::pair<int16_t, int16_t>> perLocation; // (armorA, armorB) from HD on
    int ferroSlots;
    std::string expected;
};

class Armor : public MechTest, public ::testing::WithParamInterface<ArmorCase> {};

// Sixteen points of standard armour make a ton: 5 points are 0.31 tons, shown as 0.5, while 4
// points are exactly 0.25 and go down to 0.0, as 100 points, 6.25 tons, go down to 6.0.
TEST_P(Armor, WeighsThePointsToTheNearestHalfTon)
{
    MekBuilder mek = baselineMek();
    for (std::size_t i = 0; i < GetParam().perLocation.size(); ++i)
        mek.armor(static_cast<int>(i), GetParam().perLocation[i].first, GetParam().perLocation[i].second);
    // The number of slots holding 9500 picks the rate and brings the (FF) suffix; with 0 the
    // armour is standard.
    fillSlots(mek, RL, 0, GetParam().ferroSlots, 9500);
    EXPECT_EQ(texts(mek)[kArmorLine], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Report, Armor,
    ::testing::Values(ArmorCase{"FourPoints", {{4, 0}}, 0, "\tArmor:\t4   \t  0.0"},
                      ArmorCase{"FivePoints", {{5, 0}}, 0, "\tArmor:\t5   \t  0.5"},
                      ArmorCase{"HundredPoints", {{60, 40}}, 0, "\tArmor:\t100 \t  6.0"},
                      ArmorCase{"BothCountsOfEveryLocation",
                                {{3, 4}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 1}},
                                0,
                                "\tArmor:\t22  \t  1.5"},
                      ArmorCase{"FerroFourteen", {{200, 24}}, 14, "\tArmor:\t224 (FF)\t 12.5\t 14"},
                      ArmorCase{"FerroSeven", {{192, 0}}, 7, "\tArmor:\t192 (FF)\t 10.0\t  7"},
                      ArmorCase{"FerroSevenShortName", {{5, 0}}, 7, "\tArmor:\t5 (FF)  \t  0.5\t  7"},
                      // Any other ferro-fibrous count: the 14-slot rate, its own count as the figure.
                      ArmorCase{"FerroThree", {{224, 0}}, 3, "\tArmor:\t224 (FF)\t 12.5\t  3"},
                      ArmorCase{"FerroTwenty", {{224, 0}}, 20, "\tArmor:\t224 (FF)\t 12.5\t 20"},
                      // Sums past 16 bits wrap; products are worked out at int width.
                      ArmorCase{"SumWraps",
                                {{32767, 32767},
                                 {32767, 32767},
                                 {32767, 32767},
                                 {32767, 32767},
                                 {32767, 32767},
                                 {32767, 32767},
                                 {32767, 32767},
                                 {32767, 32767}},
                                0,
                                "\tArmor:\t-16 \t -0.5"},
                      ArmorCase{"StandardAtInt", {{32767, 0}}, 0, "\tArmor:\t32767\t2048.0"},
                      ArmorCase{"FerroSevenAtInt", {{32767, 0}}, 7, "\tArmor:\t32767 (FF)\t1706.5\t  7"},
                      ArmorCase{"FerroFourteenAtInt", {{32767, 0}}, 14, "\tArmor:\t32767 (FF)\t1828.5\t 14"}),
    [](const auto& info) { return std::string(info.param.label); });

struct JumpJetCase {
    int32_t tonnage;
    int32_t jets;
    std::string expected; // empty: no jump-jet line
};

class JumpJets : public MechTest, public ::testing::WithParamInterface<JumpJetCase> {};

// In these cases a jet weighs 0.5 tons up to 55 tons, 1.0 from 60 to 85 and 2.0 from 90 on, so two
// at 60 tons make 2.0. The slot figure is the number of jets itself; no slot is filled for them
// here.
TEST_P(JumpJets, WeighByTonnageClassAndTakeASlotEach)
{
    MekBuilder mek = baselineMek();
    mek.tonnage = GetParam().tonnage;
    mek.jumpJets = GetParam().jets;
    const auto lines = draw(mek);
    const std::string heatSinks = "\t" + pad("Heat Sinks:", 21) + "\t" + pad("10", 7);
    // Without jets the line is left out, not left blank, and the heat sinks move up into its place
    // at y 10 + 8 * 16 = 138.
    if (GetParam().expected.empty()) {
        EXPECT_EQ(lines[kNinthLine].text, heatSinks);
        EXPECT_EQ(lines[kNinthLine].y, 138);
    } else {
        EXPECT_EQ(lines[kNinthLine].text, GetParam().expected);
        EXPECT_EQ(lines[kNinthLine].y, 138);
        EXPECT_EQ(lines[kNinthLine + 1].text, heatSinks);
        EXPECT_EQ(lines[kNinthLine + 1].y, 154);
    }
}

// The jet count is cut to 16 bits before it is judged: 65540 becomes 4 and draws a line, 65536
// becomes 0 and draws none, as does -3.
INSTANTIATE_TEST_SUITE_P(Report, JumpJets,
                         ::testing::Values(JumpJetCase{50, 4, "\tJump Jets:\t4       \t  2.0\t  4"},
                                           JumpJetCase{55, 2, "\tJump Jets:\t2       \t  1.0\t  2"},
                                           JumpJetCase{60, 2, "\tJump Jets:\t2       \t  2.0\t  2"},
                                           JumpJetCase{85, 1, "\tJump Jets:\t1       \t  1.0\t  1"},
                                           JumpJetCase{90, 1, "\tJump Jets:\t1       \t  2.0\t  1"},
                                           JumpJetCase{100, 3, "\tJump Jets:\t3       \t  6.0\t  3"},
                                           // Outside 0..100 tons the nearest end of the table.
                                           JumpJetCase{105, 1, "\tJump Jets:\t1       \t  2.0\t  1"},
                                           JumpJetCase{-10, 2, "\tJump Jets:\t2       \t  1.0\t  2"},
                                           JumpJetCase{65586, 2, "\tJump Jets:\t2       \t  1.0\t  2"},
                                           JumpJetCase{50, 65540, "\tJump Jets:\t4       \t  2.0\t  4"},
                                           JumpJetCase{50, 0, ""}, JumpJetCase{50, -3, ""},
                                           JumpJetCase{50, 65536, ""}));

struct HeatSinkCase {
    const char* label;
    // For doubles this is twice the number of sinks: 24 stands for 12, and an odd 25 is also shown
    // as 12 (24).
    int32_t figure;
    // Only 1 means doubles; 2 and -1 are read as single.
    int16_t doubleFlag;
    bool clan;
    std::string expected;
    // Checked apart from the line, because the line drops its weight column at ten sinks or fewer
    // while the total still changes: 8 singles lower 18.5 to 16.5.
    std::string total; // TOTAL weight column
};

class HeatSinks : public MechTest, public ::testing::WithParamInterface<HeatSinkCase> {};

// Sinks beyond ten weigh a ton each. Singles take one slot each, doubles three, or two under Clan
// technology, so the 2 extra of 12 doubles take 6 or 4 slots.
TEST_P(HeatSinks, TenComeFreeAndDoublesTakeMoreSlotsOutsideClanTech)
{
    const HeatSinkCase& c = GetParam();
    MekBuilder mek = baselineMek();
    mek.heatSinks = c.figure;
    mek.doubleHeatSinks = c.doubleFlag;
    if (c.clan)
        fillSlots(mek, CT, 0, 10, 7850); // a ten-slot engine marks Clan technology
    const auto lines = texts(mek);
    EXPECT_EQ(lines[kNinthLine], c.expected);
    EXPECT_TRUE(startsWith(lines[kNinthLine + 1], "TOTAL:\t\t" + c.total + "\t")) << lines[kNinthLine + 1];
}

const std::string kSingle = "\t" + pad("Heat Sinks:", 21) + "\t";
const std::string kDouble = "\t" + pad("Double Heat Sinks:", 21) + "\t";

// The weight is held in tenths of a ton at 16 bits. Of 32767 sinks 32757 are paid for, and 327570
// - 5 * 65536 = -110, shown as -11.0, takes the total to 7.5. The figure 65548 is cut to 12, which
// makes 6 doubles, four short of ten, so 18.5 - 4.0 = 14.5.
INSTANTIATE_TEST_SUITE_P(
    Report, HeatSinks,
    ::testing::Values(HeatSinkCase{"TenSingle", 10, 0, false, kSingle + pad("10", 7), " 18.5"},
                      HeatSinkCase{"TwelveSingle", 12, 0, false, kSingle + pad("12", 7) + "\t  2.0\t  2", " 20.5"},
                      HeatSinkCase{"EightSingle", 8, 0, false, kSingle + pad("8", 7), " 16.5"},
                      HeatSinkCase{"DoubleInnerSphere", 24, 1, false, kDouble + "12 (24)\t  2.0\t  6", " 20.5"},
                      HeatSinkCase{"DoubleClan", 24, 1, true, kDouble + "12 (24)\t  2.0\t  4", " 20.5"},
                      HeatSinkCase{"DoubleOddFigure", 25, 1, false, kDouble + "12 (24)\t  2.0\t  6", " 20.5"},
                      HeatSinkCase{"TenDoubles", 20, 1, false, kDouble + "10 (20)", " 18.5"},
                      HeatSinkCase{"FlagTwoIsSingle", 12, 2, false, kSingle + pad("12", 7) + "\t  2.0\t  2", " 20.5"},
                      HeatSinkCase{"FlagMinusOneIsSingle", 12, -1, false, kSingle + pad("12", 7) + "\t  2.0\t  2",
                                   " 20.5"},
                      // The figure is cut to 16 bits; so is the weight.
                      HeatSinkCase{"Figure65546", 65546, 0, false, kSingle + pad("10", 7), " 18.5"},
                      HeatSinkCase{"Figure65548Doubles", 65548, 1, false, kDouble + pad("6 (12)", 7), " 14.5"},
                      HeatSinkCase{"WeightWraps", 32767, 0, false, kSingle + "32767  \t-11.0\t32757", "  7.5"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
