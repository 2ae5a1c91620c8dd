// The .mek reader: block offsets, short and damaged files, name trimming, record reuse.
#include "MechTestSupport.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// True when every byte of the record after chassisName is zero.
bool zeroApartFromChassis(const MechRecord& record)
{
    // The record is read as raw bytes, so a field added to it later is covered too. The loop
    // starts at the size of chassisName, which is right only while that array is the record's
    // first member.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (std::size_t i = sizeof record.chassisName; i < sizeof record; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

// Of the chassis name just the first byte is tested: an empty string counts as zero here, whatever
// follows its terminator.
bool allZero(const MechRecord& record) { return zeroApartFromChassis(record) && record.chassisName[0] == '\0'; }

// Pins the fixed offsets without the builder's own list and name fields: a 24-byte header, eight
// locations of 40 bytes up to 344, then the 50-byte trailer. With both counts 0 the trailer starts
// right at 344, and none of its bytes may turn up as a weapon or ammo entry.
TEST_F(FileMechTest, TrailerFollowsTheHeaderAndLocationsWhenBothListsAreEmpty)
{
    MekBuilder mek; // 394 bytes, then fields written at their offsets by hand
    mek.poke32(0, 75).poke32(4, 4).poke32(8, 3).poke32(12, 16);
    // Location 2 starts at 24 + 80 = 104 and its slots 12 bytes in, so this is offset 116.
    mek.poke16(24 + 40 * 2 + 12, 7850); // CT slot 0
    mek.poke16(24 + 40 * 7 + 36, 6);    // LL slotCount
    mek.pokeBytes(344, {'O', 'R', 'N', '-', '1', 0});
    // The double heat sink field lies 34 bytes into the trailer, here at 378.
    mek.poke16(344 + 34, 1);
    mek.junk = {0xEE, 0xEE};
    ASSERT_EQ(mek.bytes().size(), 396u);

    ASSERT_EQ(load(mek), 1);
    EXPECT_EQ(record().header.tonnage, 75);
    EXPECT_EQ(record().header.walkMP, 4);
    EXPECT_EQ(record().header.jumpJets, 3);
    EXPECT_EQ(record().header.heatSinks, 16);
    EXPECT_EQ(record().locations[CT].slots[0], 7850);
    EXPECT_EQ(record().locations[LL].slotCount, 6);
    EXPECT_STREQ(record().variantName(), "ORN-1");
    EXPECT_EQ(record().doubleHeatSinks(), 1);
    EXPECT_EQ(record().weapons[0].code, 0);
    EXPECT_EQ(record().ammo[0].code, 0);
}

// A list entry takes 8 bytes, so three weapons move the ammo from 344 to 368, and two ammo entries
// move the trailer on to 384. The counts are the header fields at 16 and 20.
TEST_F(FileMechTest, ThreeWeaponsAndTwoAmmoPutTheAmmoAt368AndTheTrailerAt384)
{
    MekBuilder mek;
    mek.poke32(16, 3).poke32(20, 2);
    mek.poke32(344, 5601).poke32(352, 5602).poke32(360, 3500); // weapons
    // Not zero, so that a reader stepping 4 bytes at a time would take it for the second weapon's
    // code.
    mek.poke32(348, 0x11111111);                               // unused half of entry 0
    mek.poke32(368, 15600).poke32(376, 13500);                 // ammo
    mek.pokeBytes(384, {'N', 'A', 'M', 'E', 0});
    mek.poke16(384 + 34, 1);
    mek.poke32(384 + 46, 0); // the trailer's last bytes: the file is 434 long
    // A reader that ran on past either list would pick these up.
    mek.junk = std::vector<uint8_t>(64, 0x7F);
    ASSERT_EQ(mek.bytes().size(), 434u + 64u);

    ASSERT_EQ(load(mek), 1);
    EXPECT_EQ(record().weapons[0].code, 5601);
    EXPECT_EQ(record().weapons[1].code, 5602);
    EXPECT_EQ(record().weapons[2].code, 3500);
    EXPECT_EQ(record().ammo[0].code, 15600);
    EXPECT_EQ(record().ammo[1].code, 13500);
    EXPECT_STREQ(record().variantName(), "NAME");
    EXPECT_EQ(record().doubleHeatSinks(), 1);
    // Entries past the count must stay zero even though the file goes on with other bytes.
    for (int i = 3; i < kMaxListEntries; ++i)
        EXPECT_EQ(record().weapons[i].code, 0) << "weapon " << i;
    for (int i = 2; i < kMaxListEntries; ++i)
        EXPECT_EQ(record().ammo[i].code, 0) << "ammo " << i;

    // The builder lays the same file out on its own.
    MekBuilder built;
    // The builder works out counts and offsets from these fields. The unused half and the junk
    // must be copied across by hand, since the comparison covers the whole file.
    built.weapons = {5601, 5602, 3500};
    built.ammo = {15600, 13500};
    built.variantName = "NAME";
    built.doubleHeatSinks = 1;
    built.poke32(348, 0x11111111);
    built.junk = mek.junk;
    EXPECT_EQ(built.bytes(), mek.bytes());
}

// The largest count accepted; ListCounts refuses 33. Codes differ from entry to entry, so a list
// read one place off would show: the last ones are 100 * 31 + 1 = 3101 and 10000 + 3100 = 13100.
TEST_F(FileMechTest, FullListsOf32AreRead)
{
    MekBuilder mek;
    for (int i = 0; i < 32; ++i) {
        mek.weapons.push_back(100 * i + 1);
        mek.ammo.push_back(10000 + 100 * i);
    }
    mek.variantName = "FULL";
    ASSERT_EQ(load(mek), 1);
    EXPECT_EQ(record().weapons[31].code, 3101);
    EXPECT_EQ(record().ammo[31].code, 13100);
    EXPECT_STREQ(record().variantName(), "FULL");
}

// A file that ends before its eight locations are whole holds no variant; from there on a
// cut file loads with the rest zero.
struct ShortCase {
    // Becomes the end of the test's name, where GoogleTest takes letters, digits and underscores
    // and wants no duplicates.
    const char* label;
    std::size_t size;
    LoadRefusal::Kind refusal;
    const char* reason;
};

// Joins the file fixture to the parameter, so that GetParam() works beside load() and record().
class ShortFiles : public FileMechTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShortFiles, AreRefusedWithTheirLength)
{
    MekBuilder mek = baselineMek();
    // Puts data near the front of the file: the longer cuts end after bytes that are not zero, so
    // a record left partly filled would fail the allZero check.
    mek.armor(HD, 9, 0);
    mek.truncateTo = GetParam().size;
    EXPECT_EQ(load(mek), 0);
    EXPECT_EQ(variant.m_refusal.kind, GetParam().refusal);
    EXPECT_EQ(refusalReason(variant.m_refusal), GetParam().reason);
    EXPECT_TRUE(allZero(record()));
}

// The limit is 24 + 8 * 40 = 344 bytes, so 343 is the largest size refused. The one-byte case also
// checks the singular "byte" in the message.
INSTANTIATE_TEST_SUITE_P(Reader, ShortFiles,
                         ::testing::Values(ShortCase{"Empty", 0, LoadRefusal::Kind::Empty, "the file is empty"},
                                           ShortCase{"OneByte", 1, LoadRefusal::Kind::EndsEarly,
                                                     "it ends after 1 byte; a variant needs at least 344"},
                                           ShortCase{"InsideTheHeadArmour", 26, LoadRefusal::Kind::EndsEarly,
                                                     "it ends after 26 bytes; a variant needs at least 344"},
                                           ShortCase{"OneByteBeforeTheLists", 343, LoadRefusal::Kind::EndsEarly,
                                                     "it ends after 343 bytes; a variant needs at least 344"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileMechTest, FileOfTheHeaderAndLocationsAloneLoadsWithTheRestZero)
{
    MekBuilder mek = baselineMek();
    mek.armor(HD, 9, 0);
    mek.truncateTo = 344;
    ASSERT_EQ(load(mek), 1);
    EXPECT_EQ(variant.m_refusal.kind, LoadRefusal::Kind::None);
    // The count is of bytes that arrived, and the missing trailer is not an error: its fields, the
    // variant name among them, stay zero.
    EXPECT_EQ(variant.m_nBytesRead, 344);
    EXPECT_EQ(record().header.tonnage, 50);
    EXPECT_EQ(record().header.heatSinks, 10);
    EXPECT_EQ(record().locations[HD].armorA, 9);
    EXPECT_EQ(record().locations[LL].slotCount, 12);
    EXPECT_STREQ(record().variantName(), "");
}

TEST_F(FileMechTest, FileEndingInsideTheWeaponListLeavesTheRestZero)
{
    MekBuilder mek = baselineMek();
    mek.weapons = {5600, 5500};
    mek.ammo = {15600};
    mek.truncateTo = 344 + 8 + 2; // the first weapon and half of the second's code
    ASSERT_EQ(load(mek), 1);
    // The header keeps the count the file claims, though fewer entries arrived whole.
    EXPECT_EQ(record().header.weaponCount, 2);
    EXPECT_EQ(record().weapons[0].code, 5600);
    // Codes are stored low byte first and 5500 fits in 16 bits, so two bytes already give the full
    // value. The upper half is zero because the record was cleared before the load.
    EXPECT_EQ(record().weapons[1].code, 5500 & 0xFFFF); // both low bytes arrived
    EXPECT_EQ(record().ammo[0].code, 0);
    EXPECT_STREQ(record().variantName(), "");
}

TEST_F(FileMechTest, BytesAfterTheTrailerChangeNothing)
{
    MekBuilder mek = baselineMek();
    mek.weapons = {5600};
    mek.ammo = {15600};
    ASSERT_EQ(load(mek), 1);
    // A copy, not a reference: the next load writes into the same record, and comparing it with
    // itself would prove nothing.
    const MechRecord plain = record();

    mek.junk = std::vector<uint8_t>(300, 0xA5);
    ASSERT_EQ(load(mek), 1);
    EXPECT_EQ(std::memcmp(&plain, &record(), sizeof plain), 0);
}

// What is not a readable file is refused before a byte is read, each with its reason.
TEST_F(FileMechTest, WhatIsNoFileIsRefusedWithItsReason)
{
    // The folder carries a .mek name, so the refusal has to come from what it is, not from what it
    // is called.
    std::filesystem::create_directory(dir.path() / "atl.mek");
    // The link itself exists but its target does not; the reader must follow it and report the
    // missing file.
    std::filesystem::create_symlink("gone.mek", dir.path() / "dangling.mek");
    struct Case {
        std::string path;
        LoadRefusal::Kind refusal;
        std::string reason;
    };
    std::vector<Case> cases = {
        {(dir.path() / "atl-none.mek").string(), LoadRefusal::Kind::NoSuchFile, "no such file"},
        {(dir.path() / "dangling.mek").string(), LoadRefusal::Kind::NoSuchFile, "no such file"},
        {(dir.path() / "atl.mek").string(), LoadRefusal::Kind::Folder, "it is a folder, not a file"},
        {(dir.path() / "atl-none.mek" / "x.mek").string(), LoadRefusal::Kind::NoSuchFile, "no such file"},
    };
#ifndef _WIN32
    // Opening a pipe for reading normally waits for a writer, so a reader that opened it before
    // looking at its type would hang this test. Mode 0600 keeps permissions from being the cause.
    const std::string fifo = (dir.path() / "fifo.mek").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({fifo, LoadRefusal::Kind::NotPlainFile, "it is not a plain file"});
    const std::string locked = dir.write("locked.mek", baselineMek().bytes());
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (geteuid() != 0) // root reads it all the same
        cases.push_back({locked, LoadRefusal::Kind::CannotOpen, "permission denied"});
#endif
#ifdef __linux__
    // A plain file whose read fails: offset 0 of the process's memory is never mapped.
    cases.push_back({"/proc/self/mem", LoadRefusal::Kind::ReadError, "it could not be read: input/output error"});
#endif
    // One variant goes through all the cases, so a refusal must also replace the kind and reason
    // left by the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(variant.Load(c.path.c_str()), 0);
        // Even a first load that fails leaves a record behind, cleared, which record() can then
        // read.
        ASSERT_NE(variant.m_pRecord, nullptr);
        EXPECT_TRUE(allZero(record()));
        EXPECT_EQ(variant.m_refusal.kind, c.refusal);
        EXPECT_EQ(refusalReason(variant.m_refusal), c.reason);
        // The message uses the name it is given, not the path that was loaded, and adds the reason
        // after a colon.
        EXPECT_EQ(unableToOpenMessage("x.mek", variant.m_refusal), "Unable to open x.mek: " + c.reason);
    }
}

TEST_F(FileMechTest, OpenRefusesANameThatIsNotMekUnread)
{
    // The bytes are those of a good variant, so the name alone can cause the refusal. Both forms
    // of Open are checked, the one that takes a path and the one that takes bytes with a name.
    const std::vector<uint8_t> bytes = baselineMek().bytes();
    const std::string path = dir.write("atl1.txt", bytes);
    ASSERT_EQ(variant.Open(path.c_str()), 0);
    EXPECT_EQ(refusalReason(variant.m_refusal), "not a .mek file");
    EXPECT_TRUE(allZero(record()));
    ASSERT_EQ(variant.Open(bytes, "atl1.txt"), 0);
    EXPECT_EQ(refusalReason(variant.m_refusal), "not a .mek file");

    // A name that passes the rule is read, and a refusal from before is forgotten.
    ASSERT_EQ(variant.Open(dir.write("atl1.MEK", bytes).c_str()), 1);
    // The capital extension is accepted, and success clears the refusal; with none set, the
    // message ends after the name, without colon or reason.
    EXPECT_FALSE(variant.m_refusal.refused());
    EXPECT_EQ(unableToOpenMessage("x.mek", variant.m_refusal), "Unable to open x.mek");
}

TEST_F(FileMechTest, LoadingAgainReusesTheRecordAndStartsFromZero)
{
    MekBuilder full = baselineMek();
    full.weapons = {5600, 5601};
    full.ammo = {15600};
    full.doubleHeatSinks = 1;
    ASSERT_EQ(load(full), 1);
    // Kept as a bare address to compare with later: the same address after further loads shows
    // that the record is reused and not allocated anew. Code that holds a pointer to it therefore
    // sees its contents change.
    const MechRecord* first = variant.m_pRecord.get();

    // The shortest file that loads, all zero.
    ASSERT_EQ(variant.Load(dir.write("zzz.mek", std::vector<uint8_t>(kMekMinimumSize, 0)).c_str()), 1);
    EXPECT_EQ(variant.m_pRecord.get(), first);
    // Not allZero here: a load that succeeds fills in the chassis name, and for this file name
    // that is the placeholder text.
    EXPECT_TRUE(zeroApartFromChassis(record()));
    EXPECT_STREQ(record().chassisName, "(UNKNOWN CHASSIS)");

    ASSERT_EQ(load(full), 1);
    // A failed load after a good one must not leave the earlier variant showing: the record stays
    // in place but is wiped, chassis name included.
    ASSERT_EQ(variant.Load((dir.path() / "gone.mek").string().c_str()), 0);
    EXPECT_EQ(variant.m_pRecord.get(), first);
    EXPECT_TRUE(allZero(record()));
}

struct NameCase {
    const char* label;
    // A std::string and not a plain literal pointer, because one case holds a zero byte in its
    // middle and needs its length given.
    std::string trailerBytes; // written at trailer offset 0; a zero follows unless 50 long
    std::string expected;
};

class NameTrimming : public FileMechTest, public ::testing::WithParamInterface<NameCase> {};

// Trimming happens while loading, so whoever reads variantName() gets the short form.
TEST_P(NameTrimming, StoresTheNameWithoutTrailingWhiteSpace)
{
    MekBuilder mek;
    mek.variantName = GetParam().trailerBytes;
    ASSERT_EQ(load(mek), 1);
    EXPECT_EQ(std::string(record().variantName()), GetParam().expected);
}

// The name ends at its first zero and is trimmed after that: "AB  " before the zero becomes "AB",
// and "CD" is ignored. Just the six ASCII white spaces are cut. 0x80 and 0xA0 stay, and so does
// the space before 0xA0, which is no longer at the end. The last two cases fill all 50 trailer
// bytes, leaving no room for a zero in the file.
INSTANTIATE_TEST_SUITE_P(
    Reader, NameTrimming,
    ::testing::Values(NameCase{"ThreeSpaces", "AS7-D   ", "AS7-D"},
                      NameCase{"TabAndCarriageReturn", "AS7-D\t\r", "AS7-D"},
                      NameCase{"AllSixWhiteSpaces", "AS7-D \t\n\v\f\r", "AS7-D"}, NameCase{"OnlySpaces", "     ", ""},
                      NameCase{"InnerSpacesStay", " Big  Bad Wolf  ", " Big  Bad Wolf"},
                      NameCase{"TextAfterTheZeroIsNotName", std::string("AB  \0CD  ", 9), "AB"},
                      NameCase{"HighByteKept", "Wolf\x80", "Wolf\x80"},
                      NameCase{"NonBreakingSpaceKept", "Wolf \xA0", "Wolf \xA0"},
                      NameCase{"FiftyBytesNoZero", std::string(50, 'N'), std::string(50, 'N')},
                      NameCase{"FiftyBytesEndingInSpaces", std::string(47, 'N') + "   ", std::string(47, 'N')}),
    [](const auto& info) { return std::string(info.param.label); });

// The name may take the whole 50-byte trailer, and the heat sink field at offset 34 lies inside
// it. Both read the same bytes, so two 'A' characters (0x41) come back as 0x4141. The length of 50
// also shows that a zero follows the name in the record.
TEST_F(FileMechTest, FiftyCharacterNameRunsOverTheHeatSinkField)
{
    MekBuilder mek;
    mek.variantName = std::string(50, 'A');
    ASSERT_EQ(load(mek), 1);
    EXPECT_EQ(std::strlen(record().variantName()), 50u);
    EXPECT_EQ(record().doubleHeatSinks(), 0x4141);
}

// The counts are signed 32-bit as in the header, so negative values can be written and must be
// refused as such.
struct CountCase {
    int32_t weaponCount;
    int32_t ammoCount;
    const char* reason; // the weapon list's count is judged first
};

class ListCounts : public FileMechTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ListCounts, OutOfRangeCountFailsAndLeavesTheRecordZero)
{
    MekBuilder mek = baselineMek();
    mek.weapons = {5600};
    // The overrides change the counts in the header and leave the lists alone, so the file claims
    // something other than what it holds.
    mek.weaponCountOverride = GetParam().weaponCount;
    mek.ammoCountOverride = GetParam().ammoCount;
    // Long enough for 33 entries of both lists (2 * 33 * 8 = 528 bytes), so the refusal comes from
    // the count and not from missing data. The bytes are not zero, so any that were copied would
    // fail the check on the record.
    mek.junk = std::vector<uint8_t>(600, 0x01);
    EXPECT_EQ(load(mek), 0);
    EXPECT_TRUE(allZero(record()));
    EXPECT_EQ(refusalReason(variant.m_refusal), GetParam().reason);
}

// Covers both sides of the range 0 to 32 and the extremes of the type: INT_MAX entries of 8 bytes
// would overflow a 32-bit size, so a count has to be judged before it is multiplied. In {32, 33}
// the weapon count passes and the ammunition is named; in {-1, -1} the weapon list is named first.
INSTANTIATE_TEST_SUITE_P(
    Reader, ListCounts,
    ::testing::Values(CountCase{-1, 0, "its weapon list claims -1 entries, at least 0"},
                      CountCase{33, 0, "its weapon list claims 33 entries, at most 32"},
                      CountCase{0, -1, "its ammunition list claims -1 entries, at least 0"},
                      CountCase{0, 33, "its ammunition list claims 33 entries, at most 32"},
                      CountCase{INT_MIN, 0, "its weapon list claims -2147483648 entries, at least 0"},
                      CountCase{0, INT_MAX, "its ammunition list claims 2147483647 entries, at most 32"},
                      CountCase{32, 33, "its ammunition list claims 33 entries, at most 32"},
                      CountCase{-1, -1, "its weapon list claims -1 entries, at least 0"}));

// The file reader and the reader of bytes are one parse: on the same bytes they agree on the
// result, every record byte and the count of bytes taken.
struct BufferCase {
    const char* label;
    // Changes the full variant before its bytes are made, so a case states just its difference
    // from the whole file.
    std::function<void(MekBuilder&)> shape;
    int result;
    // Bytes the parser took, not the file's size: the two part when junk follows the trailer or a
    // count is refused.
    int32_t bytesRead;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the struct as raw bytes.
void PrintTo(const BufferCase& c, std::ostream* os) { *os << c.label; }

class FileAndBuffer : public FileMechTest, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(FileAndBuffer, AgreeOnTheSameBytes)
{
    // The size adds up as 344 + 4 * 8 + 3 * 8 + 50 = 450.
    MekBuilder mek = fullFeaturedMek(); // 4 weapons, 3 bins: 450 bytes
    // White space at the end makes both readers trim, so a difference in that step would show in
    // the comparison.
    mek.variantName = "AS7-D  \t";
    GetParam().shape(mek);
    const std::vector<uint8_t> bytes = mek.bytes();
    const std::string path = dir.write("atl1.mek", bytes);

    ASSERT_EQ(variant.Load(path.c_str()), GetParam().result);
    MechVariant fromBytes;
    // The bytes come with the same path because the chassis is found from the file name:
    // "atl1.mek" gives ATLAS.
    ASSERT_EQ(fromBytes.Load(bytes, path.c_str()), GetParam().result);
    // Compares the whole structure and so needs both records to start from zero; any byte left
    // unset would make equal variants differ.
    EXPECT_EQ(std::memcmp(fromBytes.m_pRecord.get(), variant.m_pRecord.get(), sizeof(MechRecord)), 0);
    EXPECT_EQ(fromBytes.m_refusal.kind, variant.m_refusal.kind);
    EXPECT_EQ(fromBytes.m_refusal.figure, variant.m_refusal.figure);
    EXPECT_EQ(variant.m_nBytesRead, GetParam().bytesRead);
    EXPECT_EQ(fromBytes.m_nBytesRead, GetParam().bytesRead);
    // A refused load leaves the names empty, so they are checked for the successful cases alone.
    if (GetParam().result == 1) {
        EXPECT_STREQ(fromBytes.m_pRecord->chassisName, "ATLAS");
        EXPECT_EQ(fromBytes.m_pRecord->variantName(), std::string(variant.m_pRecord->variantName()));
    }
}

// The byte counts show where parsing stops. With junk after the trailer it stays at 450, and a bad
// list count ends it at 344, after the locations and before either list.
INSTANTIATE_TEST_SUITE_P(
    Reader, FileAndBuffer,
    ::testing::Values(BufferCase{"Whole", [](MekBuilder&) {}, 1, 450},
                      BufferCase{"Empty", [](MekBuilder& m) { m.truncateTo = 0; }, 0, 0},
                      BufferCase{"InsideTheHeader", [](MekBuilder& m) { m.truncateTo = 13; }, 0, 13},
                      BufferCase{"HeaderAndLocationsAlone", [](MekBuilder& m) { m.truncateTo = 344; }, 1, 344},
                      BufferCase{"InsideTheWeaponList", [](MekBuilder& m) { m.truncateTo = 350; }, 1, 350},
                      BufferCase{"InsideTheTrailer", [](MekBuilder& m) { m.truncateTo = 449; }, 1, 449},
                      BufferCase{"BytesAfterTheTrailer", [](MekBuilder& m) { m.junk.assign(900, 0x55); }, 1, 450},
                      BufferCase{"FullLists",
                                 [](MekBuilder& m) {
                                     // Two lists of 32 entries give the longest layout: 344 + 256
                                     // + 256 + 50 = 906 bytes.
                                     m.weapons.assign(32, 5600);
                                     m.ammo.assign(32, 15600);
                                 },
                                 1, 906},
                      BufferCase{"WeaponCountOver32", [](MekBuilder& m) { m.weaponCountOverride = 33; }, 0, 344},
                      BufferCase{"NegativeAmmoCount", [](MekBuilder& m) { m.ammoCountOverride = -1; }, 0, 344},
                      BufferCase{"BadCountInAShortFile",
                                 [](MekBuilder& m) {
                                     // The weapon count lies in bytes 16 to 19, inside the 30 that
                                     // are kept, so this file is both too short and wrongly
                                     // counted. The two readers must settle on the same refusal.
                                     m.weaponCountOverride = 40;
                                     m.truncateTo = 30;
                                 },
                                 0, 30}),
    [](const auto& info) { return std::string(info.param.label); });

// The same promise as for files, through the form that takes bytes: the record is reused, and
// nothing of the full variant survives in it.
TEST_F(FileMechTest, BufferLoadStartsFromAZeroRecordEachTime)
{
    MekBuilder full = fullFeaturedMek();
    const std::vector<uint8_t> bytes = full.bytes();
    ASSERT_EQ(variant.Load(bytes, "atl1.mek"), 1);
    const MechRecord* first = variant.m_pRecord.get();
    const std::vector<unsigned char> zeros(kMekMinimumSize, 0);
    ASSERT_EQ(variant.Load(zeros, "zzz.mek"), 1);
    EXPECT_EQ(variant.m_pRecord.get(), first);
    EXPECT_EQ(variant.m_nBytesRead, 344);
    EXPECT_TRUE(zeroApartFromChassis(record()));
    EXPECT_STREQ(record().chassisName, "(UNKNOWN CHASSIS)");
}

// The height is 16 units a line with one line to spare: (0 + 1) * 16 = 16 before any drawing, and
// (21 + 1) * 16 = 352 after 21 lines. It comes from the count that DrawReport stores, so the
// report must be drawn before its height is asked for.
TEST_F(FileMechTest, ReportHeightFollowsTheLastDrawing)
{
    EXPECT_EQ(variant.ReportHeight(), 16);
    EXPECT_EQ(variant.LineHeight(), 16);

    // Nothing loaded: nothing drawn, and the count (still 0) gives the one-line height.
    RecordingSurface none;
    EXPECT_EQ(variant.DrawReport(none), 0);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(variant.ReportHeight(), 16);

    // 10 structure lines with jump jets, MASC, CASE, 4 weapon groups, 2 ammo groups,
    // TOTAL, over-tonnage and unused criticals: 21 lines.
    MekBuilder mek = baselineMek();
    mek.jumpJets = 2;
    mek.slots(RA, {7000}).slots(LA, {9551});
    mek.weapons = {5600, 5500, 3500, 2300};
    mek.ammo = {15600, 13500};
    // Lowered from the baseline's 50 so that the variant is too heavy and the over-tonnage line is
    // drawn.
    mek.tonnage = 20;
    const auto lines = draw(mek);
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(variant.m_nLineCount, 21);
    EXPECT_EQ(variant.ReportHeight(), 352);
    EXPECT_LT(lines.back().y, variant.ReportHeight());
    // A search limited to position 0 tests for a prefix, leaving the figure after the colon open.
    // Index 19 is the last line but one.
    EXPECT_EQ(lines[19].text.rfind("MECH IS OVER MAX TONNAGE BY:", 0), 0u);
}

TEST_F(FileMechTest, DrawingWithoutARecordKeepsTheOldCount)
{
    // Set by hand to stand for an earlier drawing. With no record DrawReport returns 0 and does
    // not touch the count, so the height stays at (7 + 1) * 16 = 128.
    variant.m_nLineCount = 7;
    RecordingSurface surface;
    EXPECT_EQ(variant.DrawReport(surface), 0);
    EXPECT_EQ(variant.m_nLineCount, 7);
    EXPECT_EQ(variant.ReportHeight(), 128);
}

} // namespace
