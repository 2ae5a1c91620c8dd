// Chassis from the first three characters of the file name.
#include "MechTestSupport.h"

#include <cctype>

namespace {

// Checks how a path becomes a row in the table of 65 chassis and then a display name. The part
// after the last '\' or '/' is taken, and its first three characters are matched without regard to
// case. Anything that matches no row gives index 65, one past the last row. ChassisIndex needs no
// object, while IdentifyChassis writes the name into a record that must already exist. The tests
// cover chosen paths, then the whole table, then a variant without a record and a full load.
struct PathCase {
    const char* path;
    int index;
    const char* name;
};

class ChassisFromPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(ChassisFromPath, GivesTheRowOfTheFileNamesFirstThreeCharacters)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(MechVariant::ChassisIndex(c.path), c.index) << c.path;

    // The record is made by hand because IdentifyChassis does not create one. The path is added to
    // each failure message, since the parameter's number alone would not show which case failed.
    MechVariant variant;
    variant.m_pRecord = std::make_unique<MechRecord>();
    variant.IdentifyChassis(c.path);
    EXPECT_STREQ(variant.m_pRecord->chassisName, c.name) << c.path;
}

constexpr const char* kUnknown = "(UNKNOWN CHASSIS)";

// The unknown cases each break the rule in another way: "at" is too short, a path ending in a
// separator has an empty file name, "at .mek" has a space as its third character, and in
// "C:atl.mek" the colon does not separate, so the code read is "C:a". Pairs one letter apart or
// close in the table, such as stk and stl or jen and jnr, guard against a near match.
INSTANTIATE_TEST_SUITE_P(
    Chassis, ChassisFromPath,
    ::testing::Values(PathCase{"atl1.mek", 3, "ATLAS"}, PathCase{"ATL1.MEK", 3, "ATLAS"}, PathCase{"Atl", 3, "ATLAS"},
                      PathCase{"atLas-7.mek", 3, "ATLAS"}, PathCase{"C:\\games\\mek\\ATLAS.MEK", 3, "ATLAS"},
                      PathCase{"C:\\zeu\\atl1.mek", 3, "ATLAS"}, // directories play no part
                      PathCase{"C:/x/atl1.mek", 3, "ATLAS"},     // '/' separates too
                      PathCase{"/home/u/mek/atl1.mek", 3, "ATLAS"}, PathCase{"C:\\a/b\\atl.mek", 3, "ATLAS"},
                      PathCase{"C:\\a\\b/atl.mek", 3, "ATLAS"}, PathCase{"at", 65, kUnknown},
                      PathCase{"C:\\mek\\at", 65, kUnknown}, PathCase{"", 65, kUnknown},
                      PathCase{"C:\\mek\\", 65, kUnknown}, PathCase{"mek/atl/", 65, kUnknown},
                      PathCase{"C:atl.mek", 65, kUnknown}, PathCase{"xyz.mek", 65, kUnknown},
                      PathCase{"at .mek", 65, kUnknown}, PathCase{"jen1.mek", 32, "IS JENNER"},
                      PathCase{"jnr1.mek", 33, "JENNER IIC"}, PathCase{"stk.mek", 51, "Tomcat (STALKER)"},
                      PathCase{"stl.mek", 52, "STALKER"}, PathCase{"csr.mek", 13, "Corsair Aerotech (CENTURION)"},
                      PathCase{"crb.mek", 14, "CRAB"}, PathCase{"ani.mek", 0, "ANNIHILATOR"},
                      PathCase{"ZEU9.MEK", 64, "ZEUS"}));

// The position in the table is the expected index, so a row that is moved or inserted shifts the
// ones after it. The order is not strictly alphabetical: csr at 13 stands before crb at 14.
TEST(Chassis, EveryRowIsFoundByItsCodeInEitherCase)
{
    // Index order and display names as the game's files are named.
    static const char* const rows[65][2] = {
        {"ani", "ANNIHILATOR"},
        {"aro", "Aerospace Fighter (unknown chassis)"},
        {"asa", "ASSASSIN"},
        {"atl", "ATLAS"},
        {"awe", "AWESOME"},
        {"bhk", "BATTLE HAWK"},
        {"bmb", "BOMBARDIER"},
        {"cat", "CATAPULT"},
        {"cau", "CAULDRON BORN"},
        {"cen", "CENTURION"},
        {"cic", "CICADA"},
        {"cmd", "COMMANDO"},
        {"cnt", "CLINT"},
        {"csr", "Corsair Aerotech (CENTURION)"},
        {"crb", "CRAB"},
        {"cyc", "CYCLOPS"},
        {"dra", "DRAGON"},
        {"drp", "Clan Dropship (KODIAK)"},
        {"drw", "DIRE WOLF"},
        {"exe", "EXECUTIONER"},
        {"fla", "FLASHMAN"},
        {"frm", "FIREMOTH"},
        {"grg", "GARGOYLE"},
        {"grm", "GRIM REAPER"},
        {"grz", "GRIZZLY"},
        {"hat", "HATAMOTO-CHI"},
        {"hch", "HUNCHBACK"},
        {"hil", "HIGHLANDER"},
        {"hlb", "HELLBRINGER"},
        {"hor", "HORNET"},
        {"jag", "JAGERMECH"},
        {"jav", "JAVELIN"},
        {"jen", "IS JENNER"},
        {"jnr", "JENNER IIC"},
        {"kdk", "KODIAK"},
        {"ktf", "KITFOX"},
        {"lbk", "LINEBACKER"},
        {"mau", "MAULER"},
        {"mdg", "MADDOG"},
        {"mon", "MONGOOSE"},
        {"nga", "NAGA"},
        {"nva", "NOVA"},
        {"ori", "ORION"},
        {"pnt", "PANTHER"},
        {"ptm", "PHANTOM"},
        {"qud", "QUICKDRAW"},
        {"rak", "RAKSHASA"},
        {"rav", "RAVEN"},
        {"sal", "SALAMANDER"},
        {"sen", "SENTINEL"},
        {"smn", "SUMMONER"},
        {"stk", "Tomcat (STALKER)"},
        {"stl", "STALKER"},
        {"stm", "STORMCROW"},
        {"tbl", "Thunderbolt (BOMBARDIER)"},
        {"tbr", "TIMBER WOLF"},
        {"thg", "THUG"},
        {"tre", "TREBUCHET"},
        {"urb", "URBAN MECH"},
        {"vic", "VICTOR"},
        {"vin", "VINDICATOR"},
        {"whk", "WARHAWK"},
        {"whw", "WHITWORTH"},
        {"wlf", "WOLF TRAP"},
        {"zeu", "ZEUS"},
    };
    // One variant serves all rows, so each call must replace the name left by the one before.
    MechVariant variant;
    variant.m_pRecord = std::make_unique<MechRecord>();
    for (int index = 0; index < 65; ++index) {
        std::string lower = std::string("dir\\") + rows[index][0] + "1.mek";
        std::string upper = lower;
        // The directory is turned to upper case along with the file name, giving "DIR\ANI1.MEK"
        // for the first row. The cast to unsigned char is needed because std::toupper is undefined
        // for negative values other than EOF.
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(MechVariant::ChassisIndex(lower.c_str()), index) << lower;
        EXPECT_EQ(MechVariant::ChassisIndex(upper.c_str()), index) << upper;
        variant.IdentifyChassis(upper.c_str());
        EXPECT_STREQ(variant.m_pRecord->chassisName, rows[index][1]) << upper;
    }
}

TEST(Chassis, IdentifyWithoutARecordDoesNothing)
{
    // A new variant has no record, and the call must neither dereference the null pointer nor
    // create a record.
    MechVariant variant;
    variant.IdentifyChassis("atl1.mek");
    EXPECT_EQ(variant.m_pRecord, nullptr);
}

TEST_F(MechTest, LoadSetsTheChassisFromThePath)
{
    // A successful load returns 1. The name comes from the path: "JNR" matches row 33 in capitals,
    // and the rest of the file name is ignored.
    EXPECT_EQ(load(baselineMek(), "JNR-PRIME.MEK"), 1);
    EXPECT_STREQ(record().chassisName, "JENNER IIC");
}

} // namespace
