// The report's equipment lines, weapon and ammunition grouping, total and verdicts.
#include "MechTestSupport.h"
#include "ReportRows.h"

#include <cstring>

namespace {

// Weight and slots are passed already padded, as "  2.0" and "  2", because the tests compare the
// report's columns to the character.
std::string itemLine(const std::string& name, const std::string& weight, const std::string& slots)
{
    return "\t" + pad(name, 30) + "\t" + weight + "\t" + slots;
}

std::string weaponLine(const std::string& name, const std::string& weight, const std::string& slots)
{
    // A weapon line differs from other equipment by the star before its leading tab.
    return "*" + itemLine(name, weight, slots);
}

// The lines after the heat-sink line of a report without jump jets, TOTAL excluded.
std::vector<std::string> equipmentLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    // Starts right after the heat-sink line, whose index is fixed only while there is no jump jet
    // line above it; with jump jets everything moves down by one and the heat sinks would be taken
    // for equipment. The size is tested first, so a report without TOTAL ends the loop at its last
    // line.
    for (std::size_t i = kNinthLine + 1; i < lines.size() && !startsWith(lines[i], "TOTAL:"); ++i)
        out.push_back(lines[i]);
    return out;
}

TEST_F(MechTest, FullFeaturedReportLineByLine)
{
    const auto lines = draw(fullFeaturedMek());
    // The weights add up to the 68.0 of TOTAL, and 100 - 68 leaves 32.0. The slots column does not
    // work that way: its lines add up to 78, while TOTAL shows 78 less the 31 empty slots, which
    // is 47.
    const std::vector<std::string> expected = {
        "CHASSIS: ATLAS",
        "AS7-D (100 TONS):\t\tTONS\tCRITS",
        "\tCockpit and Sensors:\t\t  3.0\t  5",
        "\tActuators:\t\t\t 16",
        "\tInternal Structure:\tEndo Steel\t  5.0\t 14",
        "\tEngine:\t300  \t 19.0\t  6",
        "\tGyro:\t\t  3.0\t  4",
        "\tArmor:\t70  \t  4.5",
        "\tJump Jets:\t3       \t  6.0\t  3",
        "\t" + pad("Double Heat Sinks:", 21) + "\t15 (30)\t  5.0\t 15",
        itemLine("MASC", "  2.0", "  2"),
        itemLine("CASE", "  0.5", "  1"),
        weaponLine("LLAS", "  5.0", "  2"),
        weaponLine("MLAS (x2)", "  2.0", "  2"), // two members times the first one's single slot
        weaponLine("LRM20", " 10.0", "  5"),
        itemLine("MLAS Ammo (x2)", "  2.0", "  2"),
        itemLine("LRM20 Ammo", "  1.0", "  1"),
        "TOTAL:\t\t 68.0\t 47", // 31 empty slots
        "UNUSED TONNAGE AND CRITICALS:\t 32.0\t 31",
    };
    // ASSERT, because the loop reads expected at the same index as lines and would run past its
    // end if the report were longer.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i]) << "line " << i;
        // Lines start at 10 and are 16 apart, so the nineteenth and last, at index 18, stands at
        // 10 + 16 x 18 = 298.
        EXPECT_EQ(lines[i].y, 10 + 16 * static_cast<int>(i)) << "line " << i;
        EXPECT_EQ(lines[i].x, 10);
    }
    EXPECT_EQ(variant.m_nLineCount, static_cast<int32_t>(expected.size()));
}

TEST_F(MechTest, DrawingGroupsOnACopyAndCanBeRepeated)
{
    ASSERT_EQ(load(fullFeaturedMek()), 1);
    // Has to be a copy: a reference to the variant's record would change along with it, and the
    // comparison below would prove nothing.
    const MechRecord before = record();
    RecordingSurface first, second;
    ASSERT_EQ(variant.DrawReport(first), 1);
    // Compares the whole record byte by byte, so a list entry cleared or reordered while grouping
    // would show up here.
    EXPECT_EQ(std::memcmp(&before, &record(), sizeof before), 0);
    ASSERT_EQ(variant.DrawReport(second), 1);
    ASSERT_EQ(first.lines.size(), second.lines.size());
    for (std::size_t i = 0; i < first.lines.size(); ++i)
        EXPECT_EQ(first.lines[i].text, second.lines[i].text);
    // Drawing sets the count afresh. If it added to the old value, two drawings would leave twice
    // the number of lines.
    EXPECT_EQ(variant.m_nLineCount, static_cast<int32_t>(second.lines.size()));
}

struct EquipmentCase {
    const char* label;
    std::vector<std::pair<int, std::vector<int16_t>>> slots; // location, codes from slot 0
    std::vector<int32_t> weapons;
    std::vector<int32_t> ammo;
    // An empty list means that TOTAL follows the heat sinks directly.
    std::vector<std::string> expected; // the lines between heat sinks and TOTAL
};

class Equipment : public MechTest, public ::testing::WithParamInterface<EquipmentCase> {};

TEST_P(Equipment, LinesBetweenHeatSinksAndTotal)
{
    MekBuilder mek = baselineMek();
    // Codes are written from slot 0 on, over whatever the baseline has there, and the slots after
    // them stay as they are. A row may have at most the 12 codes a location can hold.
    for (const auto& [location, codes] : GetParam().slots) {
        for (std::size_t i = 0; i < codes.size(); ++i)
            mek.locations[location].slots[i] = codes[i];
    }
    mek.weapons = GetParam().weapons;
    mek.ammo = GetParam().ammo;
    // The baseline has no jump jets, which equipmentLines relies on to find where to start.
    EXPECT_EQ(equipmentLines(texts(mek)), GetParam().expected);
}

using Slots = std::vector<std::pair<int, std::vector<int16_t>>>;
using Lines = std::vector<std::string>;

// MASC takes one ton and one slot for each slot that holds 7000, so three of them give 3.0 and 3.
// The code must match exactly: 7001 gives no line.
INSTANTIATE_TEST_SUITE_P(
    Masc, Equipment,
    ::testing::Values(
        EquipmentCase{"OneTonASlot", Slots{{RA, {7000, 7000, 7000}}}, {}, {}, Lines{itemLine("MASC", "  3.0", "  3")}},
        // Found first at head slot 0, which reads as absent.
        EquipmentCase{"HeadSlotZeroHidesIt", Slots{{HD, {7000}}, {RA, {7000}}}, {}, {}, Lines{}},
        EquipmentCase{"SideCodeIsNotMasc", Slots{{RA, {7001}}}, {}, {}, Lines{}}),
    [](const auto& info) { return std::string(info.param.label); });

// CASE weighs half a ton and takes one slot for each different code from 9551 to 9558, however
// many slots repeat it. Three slots of 9551 and two of 9553 are two codes, so 1.0 ton and 2 slots.
// Its line comes after MASC even when its slot is in an earlier location.
INSTANTIATE_TEST_SUITE_P(
    Case, Equipment,
    ::testing::Values(EquipmentCase{"EachCodeCountsOnce",
                                    Slots{{RT, {9551, 9551, 9551}}, {LT, {9553, 9553}}},
                                    {},
                                    {},
                                    Lines{itemLine("CASE", "  1.0", "  2")}},
                      EquipmentCase{"AllEight",
                                    Slots{{RT, {9551, 9552, 9553, 9554, 9555, 9556, 9557, 9558}}},
                                    {},
                                    {},
                                    Lines{itemLine("CASE", "  4.0", "  8")}},
                      EquipmentCase{"OnlyCodes9551To9558", Slots{{RT, {9550, 9559, 9599}}}, {}, {}, Lines{}},
                      EquipmentCase{"AfterMasc",
                                    Slots{{RT, {9552}}, {LA, {7000}}},
                                    {},
                                    {},
                                    Lines{itemLine("MASC", "  1.0", "  1"), itemLine("CASE", "  0.5", "  1")}}),
    [](const auto& info) { return std::string(info.param.label); });

// Entries are grouped by the two digits above the last two: 5601 and 5602 share 56, and 5501 has
// 55. A group stands where its first member stood and takes its name and slot count from that
// member, so 3501 with three slots and 3502 with two give 2 x 3 = 6. For 65536 + 5600 = 71136
// those digits are 11, which is why it joins 1100 and not 5600.
INSTANTIATE_TEST_SUITE_P(
    Weapons, Equipment,
    ::testing::Values(
        EquipmentCase{"ABAGivesTwoLinesInFirstOrder",
                      Slots{{RA, {5601}}, {LA, {5501, 5501}}},
                      {5601, 5501, 5602},
                      {},
                      Lines{weaponLine("MLAS (x2)", "  2.0", "  2"), weaponLine("LLAS", "  5.0", "  2")}},
        EquipmentCase{"SingleHasNoSuffix", Slots{}, {1}, {}, Lines{weaponLine("cLRM20", "  5.0", "  0")}},
        EquipmentCase{"SlotsOfTheFirstMemberTimesTheGroup",
                      Slots{{RT, {3501, 3501, 3501}}, {LT, {3502, 3502}}},
                      {3501, 3502},
                      {},
                      Lines{weaponLine("LRM20 (x2)", " 20.0", "  6")}},
        EquipmentCase{"Order",
                      Slots{},
                      {5600, 3500, 5601, 3501, 2300},
                      {},
                      Lines{weaponLine("MLAS (x2)", "  2.0", "  0"), weaponLine("LRM20 (x2)", " 20.0", "  0"),
                            weaponLine("cerMLAS", "  1.0", "  0")}},
        EquipmentCase{"NameRoundsTo50", Slots{}, {5651, 5601}, {}, Lines{weaponLine("MLAS #50 (x2)", "  2.0", "  0")}},
        EquipmentCase{"EmptyEntriesSkipped", Slots{}, {0, 5600, 0}, {}, Lines{weaponLine("MLAS", "  1.0", "  0")}},
        // Code fields are tested as whole 32-bit values; the name comes from the low 16 bits.
        EquipmentCase{"Field65536JoinsAnEarlierKey55Group",
                      Slots{},
                      {5500, 65536},
                      {},
                      Lines{weaponLine("LLAS (x2)", " 10.0", "  0")}},
        EquipmentCase{
            "Field65536AloneIsSkipped", Slots{}, {65536, 5500}, {}, Lines{weaponLine("LLAS", "  5.0", "  0")}},
        EquipmentCase{"NonPositiveFieldGetsAnEmptyGroup",
                      Slots{{RA, {5600}}},
                      {-59936},
                      {}, // low 16 bits 5600
                      Lines{weaponLine("MLAS", "  0.0", "  0")}},
        EquipmentCase{"NonPositiveFirstThenAMember",
                      Slots{{RA, {5600}}},
                      {-59936, 5600},
                      {},
                      Lines{weaponLine("MLAS", "  1.0", "  1")}},
        EquipmentCase{"WholeValueKeyDiffersFromItsOwn",
                      Slots{},
                      {5600, 65536 + 5600},
                      {}, // 32-bit key 11
                      Lines{weaponLine("MLAS", "  1.0", "  0"), weaponLine("MLAS", "  0.0", "  0")}},
        EquipmentCase{"WholeValueJoinsKey11",
                      Slots{},
                      {1100, 65536 + 5600},
                      {},
                      Lines{weaponLine("cGAUSS (x2)", " 24.0", "  0")}},
        // A key outside the weapon rows weighs nothing.
        EquipmentCase{"Key66", Slots{{RA, {6600}}}, {6600, 6601}, {}, Lines{weaponLine("6600 (x2)", "  0.0", "  2")}},
        EquipmentCase{"Key90", Slots{}, {9000}, {}, Lines{weaponLine("Endo Steel", "  0.0", "  0")}},
        EquipmentCase{"NegativeLowBits", Slots{}, {65531}, {}, Lines{weaponLine("-5", "  0.0", "  0")}},
        // -5 has key 0, so a positive row-0 entry after it joins its group.
        EquipmentCase{"NegativeCodeKeyZero", Slots{}, {-5, 50}, {}, Lines{weaponLine("-5", "  5.0", "  0")}}),
    [](const auto& info) { return std::string(info.param.label); });

// Ammunition counts one ton and one slot for each list entry, repeated codes included, and does
// not look at the slots: these cases mount nothing, and three entries still give 3.0 and 3.
// Weapons differ, as their slot figure is 0 when they are mounted nowhere.
INSTANTIATE_TEST_SUITE_P(
    Ammunition, Equipment,
    ::testing::Values(
        EquipmentCase{
            "ThreeOfAKind", Slots{}, {}, {15600, 15601, 15600}, Lines{itemLine("MLAS Ammo (x3)", "  3.0", "  3")}},
        EquipmentCase{"GroupsInFirstOrder",
                      Slots{},
                      {},
                      {13500, 15600, 13599},
                      Lines{itemLine("LRM20 Ammo (x2)", "  2.0", "  2"), itemLine("MLAS Ammo", "  1.0", "  1")}},
        // Ammunition is named without the flag: a weapon code there keeps its instance.
        EquipmentCase{"NamedWithoutTheFlag", Slots{}, {}, {3551}, Lines{itemLine("LRM20 #51", "  1.0", "  1")}},
        EquipmentCase{
            "OutsideTheRowsStillATonEach", Slots{}, {}, {16600, 16600}, Lines{itemLine("16600 (x2)", "  2.0", "  2")}},
        EquipmentCase{"NonPositiveFieldGetsAnEmptyGroup",
                      Slots{},
                      {},
                      {-49936}, // low 16 bits 15600
                      Lines{itemLine("MLAS Ammo", "  0.0", "  0")}},
        EquipmentCase{"AfterTheWeapons",
                      Slots{},
                      {5600},
                      {15600},
                      Lines{weaponLine("MLAS", "  1.0", "  0"), itemLine("MLAS Ammo", "  1.0", "  1")}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MechTest, WithoutEquipmentTotalFollowsTheHeatSinks)
{
    const auto lines = texts(baselineMek());
    EXPECT_TRUE(startsWith(lines[kNinthLine], "\tHeat Sinks:"));
    // The baseline has no MASC, CASE, weapon or ammunition, and a kind that is missing leaves no
    // blank line or heading behind.
    EXPECT_TRUE(startsWith(lines[kNinthLine + 1], "TOTAL:"));
}

TEST_F(MechTest, EquipmentWeightsAddToTheTotal)
{
    MekBuilder mek = baselineMek(); // 18.5 tons before equipment
    // These three slots are the only ones filled. The weapons and ammunition below are listed but
    // mounted nowhere, so they add weight without using up an empty slot.
    mek.slots(RA, {7000, 7000}).slots(RT, {9551});
    mek.weapons = {5500, 5501};
    mek.ammo = {15500};
    const auto lines = texts(mek);
    // + 2.0 MASC + 0.5 CASE + 10.0 LLAS x2 + 1.0 ammo; 3 slots used of 96.
    EXPECT_EQ(lines[lines.size() - 2], "TOTAL:\t\t 32.0\t-15");
    // The baseline has 8 x 12 = 96 slots, so 93 are empty and TOTAL shows 78 - 93 = -15. The tons
    // left are 50 - 32 = 18.0.
    EXPECT_EQ(lines.back(), "UNUSED TONNAGE AND CRITICALS:\t 18.0\t 93");
}

struct VerdictCase {
    const char* label;
    int32_t tonnage;
    // The sinks beyond the first ten weigh a ton each, so 36 add 26.0 tons and 34 add 24.0.
    int32_t heatSinks;
    // Sixteen points to the ton, rounded up to the next half: 5 points weigh 0.5 and 32 weigh 2.0.
    // With 36 heat sinks that makes 23.5 + 26.0 + 0.5 = 50.0, or 51.5 with the heavier armour.
    int16_t armor;
    // Becomes the head's slot count, and since those slots hold nothing, TOTAL shows 78 less this
    // number.
    int16_t emptySlots;
    std::vector<std::string> tail; // from TOTAL on
    const char* words;             // the verdict as the Variant Tree's tooltip says it
};

class Verdict : public MechTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdict, ClosesTheReport)
{
    // A 250 engine: 3.0 cockpit + 5.0 structure + 12.5 engine + 3.0 gyro = 23.5 tons before
    // armour and heat sinks. Every location has no slots but the head, which has only empty ones.
    MekBuilder mek;
    mek.tonnage = GetParam().tonnage;
    // 50 x 5 gives the 250 rating. The last case reaches it too: 65586 x 5 = 327930, and taking
    // off 5 x 65536 leaves 250.
    mek.walkMP = 5;
    mek.heatSinks = GetParam().heatSinks;
    mek.armor(CT, GetParam().armor, 0);
    for (auto& location : mek.locations)
        location.slotCount = 0;
    // Has to come after the loop, which sets the head to zero along with the other locations.
    mek.slotCount(HD, GetParam().emptySlots);
    const auto lines = texts(mek);
    // Stepping back from end() by more lines than there are would leave the vector, so a report
    // that is too short ends the test here.
    ASSERT_GE(lines.size(), GetParam().tail.size());
    const std::vector<std::string> tail(lines.end() - static_cast<long>(GetParam().tail.size()), lines.end());
    EXPECT_EQ(tail, GetParam().tail);
    // The heat-sink line must come right before the tail. This catches an unexpected line above
    // TOTAL, which comparing the tail alone would miss.
    EXPECT_TRUE(startsWith(*(lines.end() - static_cast<long>(GetParam().tail.size()) - 1), "\tHeat Sinks:"));
    // Reads the report of the variant that texts() has just loaded, so it has to come after that
    // call. The tooltip's words and the drawn lines must lead to the same verdict.
    EXPECT_EQ(verdictText(variant.report().rows), GetParam().words);
}

// The tonnage picks the branch. Exactly full prints nothing more, or just the unused criticals if
// there are some; too heavy prints the excess and then the criticals if there are some; too light
// prints tons and criticals on one line, even when the criticals are 0. In the last case the
// verdict uses the full 65586 tons, so 65586 - 50 = 65536.0 are unused.
INSTANTIATE_TEST_SUITE_P(
    Report, Verdict,
    ::testing::Values(
        VerdictCase{"ExactAndFull", 50, 36, 5, 0, {"TOTAL:\t\t 50.0\t 78"}, "no tonnage and no criticals left"},
        VerdictCase{"ExactWithEmptySlots",
                    50,
                    36,
                    5,
                    3,
                    {"TOTAL:\t\t 50.0\t 75", "UNUSED CRITICALS:\t\t\t  3"},
                    "3 criticals unused"},
        VerdictCase{"OverWithEmptySlots",
                    50,
                    36,
                    32,
                    3,
                    {"TOTAL:\t\t 51.5\t 75", "MECH IS OVER MAX TONNAGE BY:\t  1.5", "UNUSED CRITICALS:\t\t\t  3"},
                    "over the tonnage by 1.5 tons, 3 criticals unused"},
        VerdictCase{"OverAndFull",
                    50,
                    36,
                    32,
                    0,
                    {"TOTAL:\t\t 51.5\t 78", "MECH IS OVER MAX TONNAGE BY:\t  1.5"},
                    "over the tonnage by 1.5 tons"},
        VerdictCase{"LightAndFull",
                    50,
                    34,
                    5,
                    0,
                    {"TOTAL:\t\t 48.0\t 78", "UNUSED TONNAGE AND CRITICALS:\t  2.0\t  0"},
                    "2.0 tons and 0 criticals unused"},
        VerdictCase{"LightWithEmptySlots",
                    50,
                    34,
                    5,
                    3,
                    {"TOTAL:\t\t 48.0\t 75", "UNUSED TONNAGE AND CRITICALS:\t  2.0\t  3"},
                    "2.0 tons and 3 criticals unused"},
        VerdictCase{"LightWithOneEmptySlot",
                    50,
                    34,
                    5,
                    1,
                    {"TOTAL:\t\t 48.0\t 77", "UNUSED TONNAGE AND CRITICALS:\t  2.0\t  1"},
                    "2.0 tons and 1 critical unused"},
        // 65586 tons is 50 to the 16-bit lines (and the rating is still 250), but not to the verdict.
        VerdictCase{"FullTonnageDecides",
                    65586,
                    36,
                    5,
                    0,
                    {"TOTAL:\t\t 50.0\t 78", "UNUSED TONNAGE AND CRITICALS:\t65536.0\t  0"},
                    "65536.0 tons and 0 criticals unused"}),
    [](const auto& info) { return std::string(info.param.label); });

struct NegativeWeightCase {
    int32_t tonnage;
    int32_t heatSinks;
    // Padded as the report prints it. The weight is a tenth of the tonnage, so a tonnage of -65
    // gives -6.5.
    std::string structure;
    // For 5 tons and no heat sinks this is 3.0 + 0.5 - 10.0 = -6.5. Values between -1 and 0 matter
    // most: -5 tenths divided by 10 is 0 with a remainder of -5, so the sign has to be printed on
    // its own or it lands after the point. -100.5 is wider than the column and must not be cut.
    std::string total;
};

class NegativeWeights : public MechTest, public ::testing::WithParamInterface<NegativeWeightCase> {};

TEST_P(NegativeWeights, ShowTheSignOnce)
{
    // Starts from an empty builder and not from the baseline, so no engine, gyro or armour weight
    // comes into the sum.
    MekBuilder mek;
    mek.tonnage = GetParam().tonnage;
    mek.heatSinks = GetParam().heatSinks;
    const auto lines = texts(mek);
    EXPECT_EQ(lines[kStructureLine], "\tInternal Structure:\t\t" + GetParam().structure);
    // The tab after the figure closes the match, so a longer number cannot pass as a shorter one;
    // the slots that follow are left open.
    EXPECT_TRUE(startsWith(lines[kNinthLine + 1], "TOTAL:\t\t" + GetParam().total + "\t")) << lines[kNinthLine + 1];
}

// The total is 3.0 + the structure + the heat sinks' (count - 10) tons; no engine, gyro, armour.
INSTANTIATE_TEST_SUITE_P(
    Report, NegativeWeights,
    ::testing::Values(NegativeWeightCase{5, 0, "  0.5", " -6.5"}, NegativeWeightCase{5, 6, "  0.5", " -0.5"},
                      NegativeWeightCase{5, -94, "  0.5", "-100.5"}, NegativeWeightCase{0, 0, "  0.0", " -7.0"},
                      NegativeWeightCase{-65, 10, " -6.5", " -3.5"}, NegativeWeightCase{-5, 10, " -0.5", "  2.5"},
                      NegativeWeightCase{-1005, 10, "-100.5", "-97.5"}, NegativeWeightCase{-60, 10, " -6.0", " -3.0"}));

} // namespace
