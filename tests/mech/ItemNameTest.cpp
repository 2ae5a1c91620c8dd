// Item code names: the three ordered tests, their borders, the flag and the name ring.
#include "ItemCatalogue.h"
#include "MechTestSupport.h"

#include <cstring>

namespace {

// Pins down how an item code and a flag become a display name. Most cases are table rows of code,
// flags and expected text, run through one parameterised test and grouped by code range, with
// values on both sides of the borders. Separate tests walk the whole weapon table, every
// non-negative code for the longest name, and the buffers behind the returned pointers. Those
// buffers are shared and reused, so a name must be compared or copied before four more calls are
// made.
struct NameCase {
    int code;
    unsigned flags;
    const char* expected;
};

class ItemNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ItemNames, NameTheCode)
{
    const NameCase& c = GetParam();
    // The message repeats code and flags, because the name alone would not tell which case failed.
    EXPECT_STREQ(MechVariant::ItemName(static_cast<int16_t>(c.code), c.flags), c.expected)
        << "code " << c.code << " flags " << c.flags;
}

// A weapon code is 100 times its row plus a number: 3501 is row 35, number 1, and a remainder of 0
// shows no number. The flag rounds down to a multiple of 50 and does not remove the number
// outright, so 3551 becomes 3550 and still shows "#50". Code 1 would round to 0, yet it gives
// "cLRM20" and not "-", so the empty slot is recognised before rounding.
INSTANTIATE_TEST_SUITE_P(Weapons, ItemNames,
                         ::testing::Values(NameCase{0, 0, "-"}, NameCase{0, kNoInstance, "-"},
                                           NameCase{1, 0, "cLRM20 #1"}, NameCase{1, kNoInstance, "cLRM20"},
                                           NameCase{99, 0, "cLRM20 #99"}, NameCase{100, 0, "cLRM15"},
                                           NameCase{3400, 0, "cArrowIV"}, NameCase{3500, 0, "LRM20"},
                                           NameCase{3501, 0, "LRM20 #1"}, NameCase{3501, kNoInstance, "LRM20"},
                                           NameCase{3551, 0, "LRM20 #51"}, NameCase{3551, kNoInstance, "LRM20 #50"},
                                           NameCase{6599, 0, "ArrowIV #99"}, NameCase{6600, 0, "6600"},
                                           NameCase{6600, kNoInstance, "6600"}));

// Ammunition is the weapon code plus 10000, and its number is never shown: 13507 reads like 13500.
// Past the last row the code itself is printed, and there the rounding becomes visible, 16651
// giving "16650". 32767 leaves 2767 after the ten-thousands, which is row 27, cSPLAS.
INSTANTIATE_TEST_SUITE_P(Ammunition, ItemNames,
                         ::testing::Values(NameCase{10000, 0, "cLRM20 Ammo"}, NameCase{13500, 0, "LRM20 Ammo"},
                                           NameCase{13507, 0, "LRM20 Ammo"}, NameCase{13507, kNoInstance, "LRM20 Ammo"},
                                           NameCase{16599, 0, "ArrowIV Ammo"}, NameCase{16600, 0, "16600"},
                                           NameCase{16651, 0, "16651"}, NameCase{16651, kNoInstance, "16650"},
                                           NameCase{20000, 0, "cLRM20 Ammo"}, // the mark is any non-zero code / 10000
                                           NameCase{32767, 0, "cSPLAS Ammo"}));

// Components come in steps of 50. The lower border is 6951 and not 7000, since (6951 - 7000) / 50
// truncates to 0 while (6950 - 7000) / 50 is -1. For limb parts a remainder of 1 means right, any
// higher one left, and 0 no side; the flag rounds 7301 to 7300 and so drops the side. Sensors and
// engine ignore the remainder.
INSTANTIATE_TEST_SUITE_P(
    Components, ItemNames,
    ::testing::Values(NameCase{6950, 0, "6950"}, NameCase{6951, 0, "MASC"}, NameCase{7000, 0, "MASC"},
                      NameCase{7001, 0, "MASC"}, NameCase{7299, 0, "TAG"}, NameCase{7300, 0, "Shoulder"},
                      NameCase{7301, 0, "R. Shoulder"}, NameCase{7302, 0, "L. Shoulder"},
                      NameCase{7303, 0, "L. Shoulder"}, NameCase{7349, 0, "L. Shoulder"},
                      NameCase{7301, kNoInstance, "Shoulder"}, NameCase{7352, 0, "L. Upper Arm Actuator"},
                      NameCase{7652, 0, "L. Foot Actuator"}, NameCase{7700, 0, "Sensors"}, NameCase{7701, 0, "Sensors"},
                      NameCase{7850, 0, "Engine"}, NameCase{7851, 0, "Engine"}, NameCase{7949, 0, "Life Support"}));

// These ranges are wider than 50, with CASE cut out of the Ferro-Fibrous range: 9549 and 9600 lie
// on either side of it. 9599 rounds to 9550 under the flag and so stays CASE.
INSTANTIATE_TEST_SUITE_P(Equipment, ItemNames,
                         ::testing::Values(NameCase{7950, 0, "Heat Sink"}, NameCase{8000, 0, "Heat Sink"},
                                           NameCase{8001, 0, "Heat Sink"}, NameCase{8499, 0, "Heat Sink"},
                                           NameCase{8500, 0, "Jump Jet"}, NameCase{9000, 0, "Endo Steel"},
                                           NameCase{9499, 0, "Endo Steel"}, NameCase{9500, 0, "Ferro-Fibrous"},
                                           NameCase{9549, 0, "Ferro-Fibrous"}, NameCase{9600, 0, "Ferro-Fibrous"},
                                           NameCase{9999, 0, "Ferro-Fibrous"}, NameCase{9599, kNoInstance, "CASE"}));

// A negative code is shown as given, before any rounding.
INSTANTIATE_TEST_SUITE_P(Negative, ItemNames,
                         ::testing::Values(NameCase{-5, 0, "-5"}, NameCase{-5, kNoInstance, "-5"},
                                           NameCase{-1, 0, "-1"}, NameCase{-3500, kNoInstance, "-3500"},
                                           NameCase{-7301, 0, "-7301"}, NameCase{-32768, 0, "-32768"}));

TEST(ItemName, EveryCodeFrom9550To9599IsCase)
{
    // Flags 0 leaves the codes unrounded, so all fifty values are tested as they stand.
    for (int code = 9550; code <= 9599; ++code)
        EXPECT_STREQ(MechVariant::ItemName(static_cast<int16_t>(code), 0), "CASE") << code;
}

TEST(ItemName, EveryWeaponRowHasItsNameAndWeight)
{
    static const struct {
        const char* name;
        // The position in this list is the row number, so the order must not change. Weights are
        // in tenths of a ton: MLAS at 10 weighs 1.0.
        int weight;
    } rows[66] = {
        {"cLRM20", 50},  {"cLRM15", 35},  {"cLRM10", 25},   {"cLRM5", 10},    {"cSRM6", 15},     {"cSRM4", 10},
        {"cSRM2", 5},    {"cSSRM6", 30},  {"cSSRM4", 20},   {"cSSRM2", 10},   {"cMGun", 5},      {"cGAUSS", 120},
        {"cLBAC2", 50},  {"cLBAC5", 70},  {"cLBAC10", 100}, {"cLBAC20", 120}, {"cuAC2", 50},     {"cuAC5", 70},
        {"cuAC10", 100}, {"cuAC20", 120}, {"cFLAMER", 5},   {"cerPPC", 60},   {"cerLLAS", 40},   {"cerMLAS", 10},
        {"cerSLAS", 5},  {"cLPLAS", 60},  {"cMPLAS", 20},   {"cSPLAS", 10},   {"cNARC", 20},     {"cAMS", 5},
        {"cNUKE", 200},  {"cInfSRM", 5},  {"cTorpedo", 1},  {"cInfSSRM", 10}, {"cArrowIV", 120}, {"LRM20", 100},
        {"LRM15", 70},   {"LRM10", 50},   {"LRM5", 20},     {"SRM6", 30},     {"SRM4", 20},      {"SRM2", 10},
        {"SSRM2", 15},   {"MGun", 5},     {"GAUSS", 150},   {"AC2", 60},      {"AC5", 80},       {"AC10", 120},
        {"AC20", 140},   {"uAC5", 90},    {"LBAC10", 110},  {"FLAMER", 10},   {"erPPC", 70},     {"PPC", 70},
        {"erLLAS", 50},  {"LLAS", 50},    {"MLAS", 10},     {"SLAS", 5},      {"LPLAS", 70},     {"MPLAS", 20},
        {"SPLAS", 10},   {"NARC", 30},    {"AMS", 5},       {"InfSRM", 10},   {"InfSSRM", 15},   {"ArrowIV", 150},
    };
    for (int row = 0; row < 66; ++row) {
        // Row 0 has no code of its own: 0 is the empty slot.
        const int code = row == 0 ? 1 : 100 * row;
        // Without the flag, code 1 for row 0 would read "cLRM20 #1" and fail to match the bare
        // name.
        EXPECT_STREQ(MechVariant::ItemName(static_cast<int16_t>(code), kNoInstance), rows[row].name) << row;
        EXPECT_EQ(weaponWeight(row), rows[row].weight) << rows[row].name;
        // Clan weapon names begin with "c"; the Clan test counts on rows 0-34 being theirs.
        EXPECT_EQ(rows[row].name[0] == 'c', row <= kLastClanWeaponRow) << rows[row].name;
    }
    // The table is guarded at both ends: one below the first row and one past the last weigh
    // nothing.
    EXPECT_EQ(weaponWeight(-1), 0);
    EXPECT_EQ(weaponWeight(66), 0);
}

TEST(ItemName, NoCodeNeedsMoreThan21Characters)
{
    std::size_t longest = 0;
    // The counter is an int because an int16_t could never exceed 32767 and end the loop.
    for (int code = 0; code <= 32767; ++code) {
        for (unsigned flags : {0u, kNoInstance})
            longest = std::max(longest, std::strlen(MechVariant::ItemName(static_cast<int16_t>(code), flags)));
    }
    // "L. Upper Arm Actuator" is one name of this length. A buffer for any of these names needs 22
    // bytes with the closing zero.
    EXPECT_EQ(longest, 21u);
}

TEST(ItemName, TheFifthCallReusesTheFirstBuffer)
{
    // The ring may stand at any buffer here, since earlier tests have called it too; the test
    // relies only on the distance between calls.
    const char* first = MechVariant::ItemName(3500, 0);
    const char* second = MechVariant::ItemName(7301, 0);
    const char* third = MechVariant::ItemName(9550, 0);
    const char* fourth = MechVariant::ItemName(-5, 0);
    // Checked before the fifth call, which overwrites this text.
    EXPECT_STREQ(first, "LRM20");
    const char* fifth = MechVariant::ItemName(13500, 0);

    // Pointer equality shows that the same storage came round again; the next check shows that the
    // old name is gone from it.
    EXPECT_EQ(fifth, first);
    EXPECT_STREQ(first, "LRM20 Ammo");
    // The three younger names must survive, so up to four results can be used together, for
    // instance in one formatted line.
    EXPECT_STREQ(second, "R. Shoulder");
    EXPECT_STREQ(third, "CASE");
    EXPECT_STREQ(fourth, "-5");
    EXPECT_NE(second, first);
    EXPECT_NE(third, first);
    EXPECT_NE(fourth, first);
    EXPECT_NE(second, third);
    EXPECT_NE(third, fourth);
}

} // namespace
