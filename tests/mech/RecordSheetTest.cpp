// The record sheet: its figures from small fixtures, one fixture per construction note
// showing its fault, the notes of every sample, and the sheet's agreement with the report.
#include "RecordSheet.h"
#include "ItemCatalogue.h"
#include "MechTestSupport.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

// A 50-ton variant that breaks no rule: the baseline with the rules' slot counts.
MekBuilder legalMek()
{
    MekBuilder mek = baselineMek();
    // Cuts the head and both legs from 12 slots to 6, so the eight locations come to 5 x 12 + 3 x
    // 6 = 78, the figure free slots are counted from. Left at 12, these three would each raise
    // slot-count-odd, as the SlotsOver case shows.
    mek.slotCount(HD, 6).slotCount(RL, 6).slotCount(LL, 6);
    return mek;
}

// Loads a built variant into the fixture's own variant and builds the sheet from that. A second
// load replaces what the first put there, so a test that reads variant directly sees the mek it
// loaded last.
class SheetTest : public MechTest {
protected:
    // The file name matters beyond the disk: the chassis is picked by it, so a test that needs
    // another chassis passes another name.
    RecordSheet sheetOf(const MekBuilder& mek, const std::string& fileName = "atl1.mek")
    {
        // EXPECT, not ASSERT: a failing ASSERT returns without a value, so it compiles only in a
        // function returning void. After a failed load the sheet is still built, and the failure
        // stays on record.
        EXPECT_EQ(load(mek, fileName), 1);
        return buildRecordSheet(variant);
    }
};

// Keeps the order and the repeats of the notes, so comparing with a list of ids checks how many
// notes fire and in which order, not just which kinds.
std::vector<std::string> noteIds(const RecordSheet& sheet)
{
    std::vector<std::string> ids;
    for (const ConstructionNote& note : sheet.notes)
        ids.emplace_back(note.id);
    return ids;
}

TEST_F(SheetTest, LegalVariantHasNoNotes)
{
    const RecordSheet sheet = sheetOf(legalMek());
    // GoogleTest evaluates the text after << only when the check fails, which here means there is
    // a note, so front() is not called on an empty vector.
    EXPECT_TRUE(sheet.notes.empty()) << sheet.notes.front().text;
}

TEST_F(SheetTest, NothingLoadedGivesAnEmptySheet)
{
    // No load comes before this, so the sheet is built from the variant as the fixture constructs
    // it, and its figures must come out as zero and its lists empty.
    const RecordSheet sheet = buildRecordSheet(variant);
    EXPECT_EQ(sheet.tonnage, 0);
    EXPECT_TRUE(sheet.notes.empty());
    EXPECT_TRUE(sheet.weapons.empty());
}

// One fixture per note: a legal variant with one fault.
struct NoteCase {
    const char* label;
    // Changes a fresh legalMek(), which raises no note by itself, so the notes that come out are
    // due to this change alone.
    std::function<void(MekBuilder&)> fault;
    std::vector<std::string> ids; // every note that fires, in order
    // -1 stands for a note tied to no single location, such as those on tonnage, engine, movement,
    // heat sinks or an entry of the weapon list.
    int location;                 // of the first note
    // Compared in full, so rewording a note in the sheet means changing its case here too.
    const char* text;             // the first note's text
};

// GoogleTest finds this overload through the argument's type and prints the label for a failing
// case; without it the parameter would be shown as raw bytes.
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.label; }

class Notes : public SheetTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(Notes, FireOnTheirFault)
{
    MekBuilder mek = legalMek();
    GetParam().fault(mek);
    const RecordSheet sheet = sheetOf(mek);
    // ASSERT ends the test when the ids differ. Each case expects at least one id, so front()
    // below is reached only with a note present.
    ASSERT_EQ(noteIds(sheet), GetParam().ids);
    EXPECT_EQ(sheet.notes.front().location, GetParam().location);
    EXPECT_EQ(sheet.notes.front().text, GetParam().text);
}

// A fault that breaks two rules lists both ids. RA armour of 34 front and -2 rear is negative and,
// at 32 in all, also over the maximum of 16; a tonnage of 37 is no step of 5 and has no structure
// row either.
INSTANTIATE_TEST_SUITE_P(
    RecordSheet, Notes,
    ::testing::Values(
        NoteCase{"OverTonnage",
                 [](MekBuilder& m) {
                     m.tonnage = 20; // 8.5 tons bare
                     m.weapons = {4400};
                     // The seven slots mount the list entry, so weapon-not-mounted stays silent
                     // and the weight is the one fault: 8.5 + 15 = 23.5 tons, which is 3.5 over
                     // 20.
                     fillSlots(m, RT, 0, 7, 4400); // a Gauss rifle, 15 tons
                 },
                 {"over-tonnage"},
                 -1,
                 "Total weight 23.5 tons is over the 20-ton limit by 3.5 tons"},
        NoteCase{"ArmorOverMax",
                 [](MekBuilder& m) { m.armor(CT, 25, 8); },
                 {"armor-over-max"},
                 CT,
                 "CT armour 33 is over its maximum 32"},
        NoteCase{"HeadArmorOverNine",
                 [](MekBuilder& m) { m.armor(HD, 10, 0); },
                 {"armor-over-max"},
                 HD,
                 "HD armour 10 is over its maximum 9"},
        NoteCase{"RearArmorCounts",
                 [](MekBuilder& m) { m.armor(RA, 10, 7); },
                 {"armor-over-max"},
                 RA,
                 "RA armour 17 is over its maximum 16"},
        NoteCase{"NegativeArmor",
                 [](MekBuilder& m) { m.armor(LL, -4, 0); },
                 {"armor-negative"},
                 LL,
                 "LL armour is negative (front -4, rear 0); the report adds it as stored"},
        NoteCase{"NegativeRearArmor",
                 [](MekBuilder& m) { m.armor(RA, 34, -2); },
                 {"armor-negative", "armor-over-max"},
                 RA,
                 "RA armour is negative (front 34, rear -2); the report adds it as stored"},
        NoteCase{"TonnageNotAStep",
                 [](MekBuilder& m) { m.tonnage = 37; },
                 {"tonnage-odd", "structure-unknown"},
                 -1,
                 "Tonnage 37 is not a multiple of 5"},
        NoteCase{"TonnageOutsideTheTable",
                 [](MekBuilder& m) {
                     m.tonnage = 105;
                     // With the baseline's walk of 4 the rating would be 105 x 4 = 420, past the
                     // engine table's 400, and engine-odd would fire as well. 105 x 3 = 315 stays
                     // inside it.
                     m.walkMP = 3;
                 },
                 {"tonnage-odd", "structure-unknown"},
                 -1,
                 "Tonnage 105 is outside 10 to 100"},
        NoteCase{"TonnageBoth",
                 [](MekBuilder& m) { m.tonnage = 7; },
                 {"tonnage-odd", "structure-unknown"},
                 -1,
                 "Tonnage 7 is outside 10 to 100 and not a multiple of 5"},
        NoteCase{"WeaponNotMounted",
                 [](MekBuilder& m) { m.weapons = {5601}; },
                 {"weapon-not-mounted"},
                 -1,
                 "Weapon list entry 1, MLAS #1, is in no slot"},
        NoteCase{"AmmoNotMounted",
                 [](MekBuilder& m) { m.ammo = {15600}; },
                 {"weapon-not-mounted"},
                 -1,
                 "Ammunition list entry 1, MLAS Ammo, is in no slot"},
        NoteCase{"WeaponInAnotherInstance",
                 [](MekBuilder& m) {
                     m.weapons = {5601};
                     // The same weapon under another instance number does not match, since entries
                     // and slots are compared by their whole code. Both sides complain: 5601 is in
                     // no slot, and 5602 is in no list entry.
                     m.slots(RA, {5602});
                 },
                 {"weapon-not-mounted", "weapon-not-listed"},
                 -1,
                 "Weapon list entry 1, MLAS #1, is in no slot"},
        NoteCase{"WeaponNotListed",
                 [](MekBuilder& m) {
                     // Two slots with the same unlisted code, even with an empty one between them,
                     // give a single note for the location.
                     m.slots(LA, {5600, 0, 5600});
                 },
                 {"weapon-not-listed"},
                 LA,
                 "LA holds MLAS, which no weapon list entry has"},
        NoteCase{"UnknownSlotAndListCode",
                 [](MekBuilder& m) {
                     m.slots(RA, {6700, 6700});
                     // The code stands in both places, so the list entry counts as mounted and the
                     // slot as listed; what remains is one note for the two RA slots together and
                     // one for the list entry.
                     m.weapons = {6700};
                 },
                 {"unknown-item", "unknown-item"},
                 RA,
                 "RA slot 1 (and 1 more) holds code 6700, which names no item"},
        NoteCase{"NegativeCodeIsUnknown",
                 [](MekBuilder& m) {
                     // Slots are numbered from 1 in the text, so the code at index 1 is reported
                     // as slot 2. The 0 before it is an empty slot and raises nothing.
                     m.slots(CT, {0, -5});
                 },
                 {"unknown-item"},
                 CT,
                 "CT slot 2 holds code -5, which names no item"},
        NoteCase{"TooFewHeatSinks",
                 [](MekBuilder& m) { m.heatSinks = 8; },
                 {"too-few-heat-sinks"},
                 -1,
                 "8 heat sinks, fewer than the 10 an engine has; the report takes a ton off for each missing one"},
        NoteCase{
            "TooFewDoubleHeatSinks",
            [](MekBuilder& m) {
                m.heatSinks = 18; // nine doubles
                // The flag is what makes this a fault: with it set the stored 18 is halved to 9,
                // below 10, while 18 single heat sinks would be enough.
                m.doubleHeatSinks = 1;
            },
            {"too-few-heat-sinks"},
            -1,
            "9 double heat sinks, fewer than the 10 an engine has; the report takes a ton off for each missing one"},
        NoteCase{"JumpOverWalk",
                 [](MekBuilder& m) { m.jumpJets = 5; },
                 {"jump-over-walk"},
                 -1,
                 "5 jump jets, more than the walking MP 4"},
        NoteCase{"SlotCountShort",
                 [](MekBuilder& m) { m.slotCount(RA, 10); },
                 {"slot-count-odd"},
                 RA,
                 "RA has 10 slots where the rules give 12"},
        NoteCase{"SlotCountOverTwelve",
                 [](MekBuilder& m) { m.slotCount(HD, 20); },
                 {"slot-count-odd"},
                 HD,
                 "HD has 20 slots where the rules give 6; only the 12 a location can hold are read"},
        NoteCase{"SlotCountNegative",
                 [](MekBuilder& m) { m.slotCount(LT, -3); },
                 {"slot-count-odd"},
                 LT,
                 "LT has -3 slots where the rules give 12; none of its slots are read"},
        NoteCase{"SlotsOver",
                 [](MekBuilder& m) {
                     // Twelve slots everywhere make room for 96, more than the 78 the rules give.
                     // The price is three slot-count-odd notes, for the head and the two legs,
                     // ahead of slots-over.
                     for (int i = 0; i < 8; ++i)
                         m.slotCount(i, 12);
                     // 79 is one more than the rules' 78, the smallest number that goes over. It
                     // is also more than the head's own 12, so the run continues into the
                     // locations after it.
                     fillSlots(m, HD, 0, 79, 8001); // heat sinks
                 },
                 {"slot-count-odd", "slot-count-odd", "slot-count-odd", "slots-over"},
                 HD,
                 "HD has 12 slots where the rules give 6"},
        NoteCase{"FileShort",
                 [](MekBuilder& m) { m.truncateTo = 384; },
                 {"file-short"},
                 -1,
                 "The file ends after 384 of its 394 bytes, so every figure after that point reads as zero"},
        NoteCase{"EngineOverTheTable",
                 [](MekBuilder& m) {
                     m.tonnage = 100;
                     // At 100 tons the baseline's walk of 4 gives a rating of exactly 400, the
                     // last one in the table; a walk of 5 is the first step beyond it.
                     m.walkMP = 5;
                 },
                 {"engine-odd"},
                 -1,
                 "Engine rating 100 x 5 = 500 is outside the engine table's 0 to 400; the report weighs it as the "
                 "nearest end"},
        NoteCase{"NegativeWalk",
                 [](MekBuilder& m) { m.walkMP = -3; },
                 {"engine-odd", "movement-odd"},
                 -1,
                 "Engine rating 50 x -3 = -150 is outside the engine table's 0 to 400; the report weighs it as the "
                 "nearest end"},
        NoteCase{"NegativeJumpJets",
                 [](MekBuilder& m) { m.jumpJets = -2; },
                 {"movement-odd"},
                 -1,
                 "Walking MP 4 and jump jets -2 are out of range (walking 0 to 100, jump jets 0 or more)"}),
    [](const auto& info) { return std::string(info.param.label); });

// Figures the report holds in 16 or 32 bits wrap; the notes say so instead of quoting a limit
// or an armour total the report did not use.
TEST_F(SheetTest, FiguresTheReportWrapsAreSaidInTheNotes)
{
    // Gives the text of the first note with this id. A missing note comes back as "(none)", so the
    // comparisons below can show its absence, and the last one can expect it.
    const auto textOf = [](const RecordSheet& sheet, std::string_view id) {
        const auto note = std::find_if(sheet.notes.begin(), sheet.notes.end(),
                                       [id](const ConstructionNote& n) { return n.id == id; });
        return note == sheet.notes.end() ? std::string("(none)") : note->text;
    };
    MekBuilder huge = legalMek();
    // The product is 21474836470, which is 5 x 2^32 - 10, so 32 bits keep -10 tenths and the limit
    // reads -1.0 tons.
    huge.tonnage = 2147483647; // ten times that wraps to -10 tenths
    const RecordSheet hugeSheet = sheetOf(huge);
    // Only the limit is a fixed figure here; the weight and the excess are taken from the sheet
    // itself. Multiplying by -1LL negates freeTons in 64 bits, so even the lowest 32-bit value
    // could be turned positive without overflow.
    EXPECT_EQ(textOf(hugeSheet, "over-tonnage"), "Total weight " + tonsText(hugeSheet.totalTons)
                                                     + " tons is over the report's limit of -1.0 tons "
                                                       "(tonnage 2147483647 is more than its figures hold) by "
                                                     + tonsText(-1LL * hugeSheet.freeTons) + " tons");
    // Total and free tons must add up to the limit in tenths, here the wrapped -10, so the sheet
    // measures its free tons from the report's limit and not from the stored tonnage.
    EXPECT_EQ(hugeSheet.totalTons + hugeSheet.freeTons, -10);

    MekBuilder armoured = legalMek();
    // These figures alone come to 32767 + 14 + 200 = 32981, past the 32767 a signed 16-bit total
    // can hold.
    armoured.armor(CT, 32767, 14).armor(LT, 200, 0);
    const RecordSheet armouredSheet = sheetOf(armoured);
    // Summed in an int, which does not wrap at this size, and from the sheet's locations, so
    // armour the baseline may have elsewhere is counted too.
    int points = 0;
    for (const SheetLocation& location : armouredSheet.locations)
        points += location.armorFront + location.armorRear;
    // The text expected below subtracts 65536, which is right only for a sum that really leaves
    // the 16-bit range: 32981 would be counted as -32555.
    ASSERT_GT(points, 32767);
    EXPECT_EQ(textOf(armouredSheet, "armor-total-wraps"),
              "Armour " + std::to_string(points) + " points in all is more than the report's figure holds; it counts "
                  + std::to_string(points - 65536) + " and weighs that");
    // A total that fits is no note.
    EXPECT_EQ(textOf(sheetOf(legalMek()), "armor-total-wraps"), "(none)");
}

// unknown-item goes by the catalogue's tests; ItemName shows exactly those codes as numbers.
TEST(RecordSheet, UnknownCodesAreTheOnesItemNameGivesAsNumbers)
{
    // The counter is an int because an int16_t could not get past 32767, and the loop would not
    // end.
    for (int code = -32768; code <= 32767; ++code) {
        const auto code16 = static_cast<int16_t>(code);
        // A code without a name comes back as its own decimal digits, so comparing with to_string
        // tells the two apart.
        const bool number = std::string(MechVariant::ItemName(code16, 0)) == std::to_string(code);
        // Zero is an empty slot and must not count as named, whatever ItemName gives for it.
        // ASSERT stops at the first code that disagrees instead of reporting up to 65536 of them.
        ASSERT_EQ(ItemCode::isNamed(code), code != 0 && !number) << code;
    }
}

TEST_F(SheetTest, SlotsOverCountsOnlyTheSlotsRead)
{
    // 78 filled slots in the rules' counts and more codes beyond each location's count.
    MekBuilder mek = legalMek();
    // Writes 8 x 12 = 96 codes, of which 18 lie past the six slots of the head and legs. The 78
    // left equal the limit exactly, so counting even one of the 18 would raise slots-over.
    for (int i = 0; i < 8; ++i)
        fillSlots(mek, i, 0, 12, 8001);
    const RecordSheet sheet = sheetOf(mek);
    EXPECT_TRUE(sheet.notes.empty()) << sheet.notes.front().text;
}

TEST_F(SheetTest, ShortestFileThatLoadsSaysSoAmongItsNotes)
{
    // The header and the eight locations, all zero, and nothing after them.
    MekBuilder mek;
    // Cuts the file to the least that loads, 344 bytes as the note's text says, so the last 50 of
    // the 394 are missing.
    mek.truncateTo = kMekMinimumSize;
    const RecordSheet sheet = sheetOf(mek);
    const std::vector<std::string> ids = noteIds(sheet);
    ASSERT_FALSE(ids.empty());
    // file-short has to lead the list, because it explains the zero figures that the notes after
    // it complain about.
    EXPECT_EQ(ids.front(), "file-short");
    EXPECT_EQ(sheet.notes.front().text,
              "The file ends after 344 of its 394 bytes, so every figure after that point reads as zero");
    // Searched for anywhere in the list: a variant of zeros may raise further notes, and this test
    // does not fix which ones.
    EXPECT_NE(std::find(ids.begin(), ids.end(), "structure-unknown"), ids.end());
}

TEST_F(SheetTest, ArmorAtItsMaximumIsLegal)
{
    MekBuilder mek = legalMek();
    // At 50 tons the maximum applies to front and rear together: 24 + 8 = 32 for CT, 12 + 12 = 24
    // for RT, 16 for RA, 24 for RL and 9 for HD. One point more would raise armor-over-max, as 25
    // + 8 does in the ArmorOverMax case.
    mek.armor(HD, 9, 0).armor(CT, 24, 8).armor(RT, 12, 12).armor(RA, 16, 0).armor(RL, 24, 0);
    const RecordSheet sheet = sheetOf(mek);
    EXPECT_TRUE(sheet.notes.empty()) << sheet.notes.front().text;
    // The limit looks at the sum, but the sheet keeps front and rear apart.
    EXPECT_EQ(sheet.locations[CT].armorFront, 24);
    EXPECT_EQ(sheet.locations[CT].armorRear, 8);
}

// Structure by tonnage, spot rows of the table; the head always 3 with a maximum of 9.
struct StructureCase {
    int32_t tons;
    // One figure serves both sides, one both arms and one both legs, as left and right do not
    // differ.
    int centre, side, arm, leg;
};

class StructureTable : public SheetTest, public ::testing::WithParamInterface<StructureCase> {};

TEST_P(StructureTable, FollowsTheTable)
{
    MekBuilder mek = legalMek();
    mek.tonnage = GetParam().tons;
    const RecordSheet sheet = sheetOf(mek);
    // In the order of the location indices, where the centre torso stands between the two sides
    // and the arms come before the legs.
    const int expected[8] = {3,
                             GetParam().side,
                             GetParam().centre,
                             GetParam().side,
                             GetParam().arm,
                             GetParam().arm,
                             GetParam().leg,
                             GetParam().leg};
    for (int i = 0; i < 8; ++i) {
        // Reading an empty optional is undefined, so the test ends here if the tonnage found no
        // row.
        ASSERT_TRUE(sheet.locations[i].structure.has_value()) << i;
        EXPECT_EQ(*sheet.locations[i].structure, expected[i]) << kLocationIds[i];
        // Twice the structure, except for the head, whose 3 points would give 6 while its maximum
        // is 9.
        EXPECT_EQ(*sheet.locations[i].maxArmor, i == HD ? 9 : 2 * expected[i]) << kLocationIds[i];
    }
}

// The tonnage is the whole case name, so two rows may not share one: GoogleTest rejects duplicate
// test names.
INSTANTIATE_TEST_SUITE_P(RecordSheet, StructureTable,
                         ::testing::Values(StructureCase{10, 4, 3, 1, 2}, StructureCase{25, 8, 6, 4, 6},
                                           StructureCase{40, 12, 10, 6, 10}, StructureCase{55, 18, 13, 9, 13},
                                           StructureCase{60, 20, 14, 10, 14}, StructureCase{75, 23, 16, 12, 16},
                                           StructureCase{95, 30, 20, 16, 20}, StructureCase{100, 31, 21, 17, 21}),
                         [](const auto& info) { return std::to_string(info.param.tons) + "Tons"; });

TEST_F(SheetTest, TonnageOutsideTheTableHasNoStructureAnywhere)
{
    MekBuilder mek = legalMek();
    // A proper step of 5 but below the table's first row of 10. Even the head, which has 3 points
    // in the rows tested above, must then have neither structure nor maximum.
    mek.tonnage = 5;
    const RecordSheet sheet = sheetOf(mek);
    for (const SheetLocation& location : sheet.locations) {
        EXPECT_FALSE(location.structure.has_value());
        EXPECT_FALSE(location.maxArmor.has_value());
    }
}

struct MovementCase {
    int32_t walk;
    bool masc;
    // Empty when the walk is outside 0 to 100. A walk of 0 is inside, and its run is 0, not empty.
    std::optional<int> run;
    // Also empty for a walk in range when the variant has no MASC.
    std::optional<int> sprint;
};

class Movement : public SheetTest, public ::testing::WithParamInterface<MovementCase> {};

TEST_P(Movement, RunRoundsUpAndSprintNeedsMasc)
{
    MekBuilder mek = legalMek();
    mek.tonnage = 20;
    mek.walkMP = GetParam().walk;
    // MASC is recognised by its code in the slots; there is no separate flag for it to set.
    if (GetParam().masc)
        mek.slots(RT, {7000, 7000});
    const RecordSheet sheet = sheetOf(mek);
    // The walk is shown as stored even at 101 or -1, where run and sprint are left empty.
    EXPECT_EQ(sheet.walk, GetParam().walk);
    // Half as much again, rounded up: 3 gives 4.5 and so 5, 5 gives 7.5 and so 8. Sprint doubles
    // the walk, so 5 gives 10.
    EXPECT_EQ(sheet.run, GetParam().run);
    EXPECT_EQ(sheet.sprint, GetParam().sprint);
}

// 100 and 101 lie on either side of the upper bound. Both have MASC, so the missing sprint at 101
// comes from the range alone.
INSTANTIATE_TEST_SUITE_P(RecordSheet, Movement,
                         ::testing::Values(MovementCase{0, false, 0, std::nullopt},
                                           MovementCase{3, false, 5, std::nullopt},
                                           MovementCase{4, false, 6, std::nullopt}, MovementCase{5, true, 8, 10},
                                           MovementCase{100, true, 150, 200},
                                           MovementCase{101, true, std::nullopt, std::nullopt},
                                           MovementCase{-1, false, std::nullopt, std::nullopt}));

TEST_F(SheetTest, HeatSinksAreCountedAsTheReportCountsThem)
{
    MekBuilder mek = legalMek();
    // The stored figure stays at 30 for both halves of the test and only the flag changes: as
    // doubles it is 15 sinks, as singles 30, and the heat dissipated is 30 either way.
    mek.heatSinks = 30;
    mek.doubleHeatSinks = 1;
    const RecordSheet doubles = sheetOf(mek);
    EXPECT_EQ(doubles.heatSinkCount, 15);
    EXPECT_TRUE(doubles.doubleHeatSinks);
    EXPECT_EQ(doubles.heatDissipation, 30);

    mek.doubleHeatSinks = 0;
    const RecordSheet singles = sheetOf(mek);
    EXPECT_EQ(singles.heatSinkCount, 30);
    EXPECT_FALSE(singles.doubleHeatSinks);
    EXPECT_EQ(singles.heatDissipation, 30);
}

TEST_F(SheetTest, SlotsAndGroupsSayWhereEverythingSits)
{
    const RecordSheet sheet = sheetOf(fullFeaturedMek());
    EXPECT_EQ(sheet.engineRating, 300);
    EXPECT_FALSE(sheet.engineXl);
    EXPECT_EQ(sheet.locations[HD].slotCount, 6);
    // Equal to slotCount while that lies within 0 to 12; a stored 40 shows 12 slots and a negative
    // count shows none.
    EXPECT_EQ(sheet.locations[HD].shownSlots, 6);
    EXPECT_EQ(slotText(sheet.locations[RA].slots[0]), "Shoulder");
    EXPECT_EQ(slotText(sheet.locations[LL].slots[0]), "L. Hip");
    EXPECT_EQ(slotText(sheet.locations[RA].slots[7]), "-");
    EXPECT_EQ(slotText(sheet.locations[LT].slots[1]), "MLAS #1");

    // The report's groups: LLAS (5500), MLAS x2 (5601, 5602), LRM20 (3500).
    ASSERT_EQ(sheet.weapons.size(), 3u);
    EXPECT_EQ(sheet.weapons[0].name, "LLAS");
    // The mask has one bit for each location, placed by the location's index, and it is filled
    // from the slots that hold the group's codes.
    EXPECT_EQ(sheet.weapons[0].locationMask, 1u << RT);
    EXPECT_EQ(sheet.weapons[2].name, "LRM20");
    EXPECT_EQ(sheet.weapons[2].slots, 5);
    EXPECT_EQ(sheet.weapons[2].locationMask, 1u << LT);
    EXPECT_EQ(sheet.weapons[1].name, "MLAS");
    EXPECT_EQ(sheet.weapons[1].count, 2);
    // Weights are whole tenths of a ton, so 20 is 2.0 tons: two MLAS at one ton each. The
    // ammunition below uses the same unit.
    EXPECT_EQ(sheet.weapons[1].tons, 20);
    EXPECT_EQ(sheet.weapons[1].locationMask, 1u << LT);
    ASSERT_EQ(sheet.ammo.size(), 2u);
    EXPECT_EQ(sheet.ammo[0].name, "MLAS Ammo");
    EXPECT_EQ(sheet.ammo[0].tons, 20);
    EXPECT_EQ(sheet.ammo[0].count, 2);
    EXPECT_EQ(sheet.ammo[0].locationMask, 1u << RT);
    EXPECT_EQ(sheet.ammo[1].locationMask, 0u); // 13500 is in no slot
    // Its legs have 12 slots; its LT slot 0 holds an MLAS of no list entry, list MLAS #2
    // is in no slot, and neither is the LRM20 ammunition.
    EXPECT_EQ(noteIds(sheet), (std::vector<std::string>{"slot-count-odd", "slot-count-odd", "weapon-not-mounted",
                                                        "weapon-not-mounted", "weapon-not-listed"}));
}

TEST_F(SheetTest, GroupSpreadOverLocationsListsEachOnce)
{
    MekBuilder mek = legalMek();
    mek.weapons = {5601, 5602, 5603};
    // CT holds 5603 and also a second 5601, so two slots of one location belong to the group, and
    // 5601 sits in two locations.
    mek.slots(LA, {5601}).slots(RA, {5602}).slots(CT, {0, 5603, 5601});
    const RecordSheet sheet = sheetOf(mek);
    ASSERT_EQ(sheet.weapons.size(), 1u);
    // Setting a bit twice changes nothing, so CT appears once despite its two slots.
    EXPECT_EQ(sheet.weapons[0].locationMask, (1u << CT) | (1u << RA) | (1u << LA));
    EXPECT_TRUE(sheet.notes.empty()) << sheet.notes.front().text;
}

// The sheet's totals are the report's: parse the report's TOTAL and verdict lines.
TEST_F(SheetTest, TotalsAreTheReportsOnEverySample)
{
    for (const char* name : {"atl1", "atl2", "awe1", "cmd1", "drw1", "hch1", "jen1", "mdg1", "tbr1", "xyz1"}) {
        const std::string path = std::string(TALLY_SAMPLES_DIR) + "/" + name + ".mek";
        ASSERT_EQ(variant.Load(path.c_str()), 1) << name;
        const RecordSheet sheet = buildRecordSheet(variant);
        RecordingSurface surface;
        variant.DrawReport(surface);
        int whole = 0, tenth = 0, slots = 0;
        bool found = false;
        // Once found is true, || skips sscanf, so later lines cannot overwrite the figures. The
        // result is 3 only if the whole pattern matched, and a blank or tab in the pattern accepts
        // a run of white space, which takes care of the padding.
        for (const RecordedLine& line : surface.lines)
            found = found || std::sscanf(line.text.c_str(), "TOTAL:\t\t %d.%d\t %d", &whole, &tenth, &slots) == 3;
        ASSERT_TRUE(found) << name;
        // The report prints tons with one decimal and the sheet holds tenths, so a printed 68.0
        // must equal 680.
        EXPECT_EQ(sheet.totalTons, 10 * whole + tenth) << name;
        EXPECT_EQ(sheet.totalSlots, slots) << name;
        EXPECT_EQ(sheet.freeTons, 10 * sheet.tonnage - sheet.totalTons) << name;
        EXPECT_EQ(sheet.freeSlots, 78 - slots) << name;
    }
}

// Every sample: the notes it should raise and no other. atl2 and tbr1 are over their
// tonnage by design (see their descriptions); the rest are legal.
struct SampleCase {
    const char* name;
    std::vector<std::string> ids;
};

class SampleNotes : public SheetTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SampleNotes, AreTheExpectedOnes)
{
    const std::string path = std::string(TALLY_SAMPLES_DIR) + "/" + GetParam().name + ".mek";
    ASSERT_EQ(variant.Load(path.c_str()), 1);
    EXPECT_EQ(noteIds(buildRecordSheet(variant)), GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(RecordSheet, SampleNotes,
                         ::testing::Values(SampleCase{"atl1", {}}, SampleCase{"atl2", {"over-tonnage"}},
                                           SampleCase{"awe1", {}}, SampleCase{"cmd1", {}}, SampleCase{"drw1", {}},
                                           SampleCase{"hch1", {}}, SampleCase{"jen1", {}}, SampleCase{"mdg1", {}},
                                           SampleCase{"tbr1", {"over-tonnage"}}, SampleCase{"xyz1", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetTest, TextStaysWithinOneHundredColumns)
{
    // Long names, odd slot counts, every group kind and notes.
    MekBuilder mek = fullFeaturedMek();
    mek.variantName = std::string(33, 'W');
    // One count above the 12 slots a location can hold and one below zero, for the headings "12 of
    // 40 slots" and "no slots" checked below.
    mek.slotCount(RA, 40).slotCount(LA, -2);
    mek.slots(LL, {7652, 7652, 7652, 7652, 7652, 7652, 7652, 7652, 7652, 7652, 7652, 7652}).slotCount(LL, 12);
    std::ostringstream out;
    writeSheetText(sheetOf(mek), out);
    std::istringstream lines(out.str());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_LE(line.size(), 100u) << line;
        // Checks for an empty line first, because back() on an empty string is undefined.
        EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
    }
    // Without this an empty or cut-off text would pass, since the loop would have few or no lines
    // to check.
    EXPECT_GT(count, 40);
    EXPECT_NE(out.str().find("RA (12 of 40 slots)"), std::string::npos);
    EXPECT_NE(out.str().find("LA (no slots)"), std::string::npos);
    EXPECT_NE(out.str().find("12 L. Foot Actuator"), std::string::npos);
    EXPECT_NE(out.str().find("[slot-count-odd]"), std::string::npos);
}

TEST_F(SheetTest, TextCountsOneSlotAsOne)
{
    RecordSheet sheet = sheetOf(legalMek());
    // Edits the finished sheet instead of the variant: the writer prints the fields it is given
    // and does not work them out again, so they need not agree with one another.
    sheet.locations[HD].slotCount = 1;
    sheet.locations[HD].shownSlots = 1;
    sheet.totalSlots = 1;
    sheet.freeSlots = 1;
    std::ostringstream free;
    writeSheetText(sheet, free);
    EXPECT_NE(free.str().find("HD (1 slot) "), std::string::npos) << free.str();
    EXPECT_NE(free.str().find("Total: " + tonsText(sheet.totalTons) + " tons, 1 slot\n"), std::string::npos);
    EXPECT_NE(free.str().find("Free: " + tonsText(sheet.freeTons) + " tons, 1 slot\n"), std::string::npos);
    // Tenths again, so half a ton over. The negative sign replaces the "Free:" line with "Over the
    // tonnage by", which prints the amount without its sign.
    sheet.freeTons = -5;
    std::ostringstream over;
    writeSheetText(sheet, over);
    EXPECT_NE(over.str().find("Over the tonnage by 0.5 tons; 1 slot free\n"), std::string::npos) << over.str();

    // Every slot filled: none free, in the plural.
    MekBuilder full = legalMek();
    for (int i = 0; i < 8; ++i)
        fillSlots(full, i, 0, 12, 8001);
    const RecordSheet fullSheet = sheetOf(full);
    ASSERT_EQ(fullSheet.freeSlots, 0);
    std::ostringstream none;
    writeSheetText(fullSheet, none);
    // 50.0 tons less the baseline's 18.5. The heat sink codes in the slots weigh nothing here, as
    // the weight follows the stored number of heat sinks.
    EXPECT_NE(none.str().find("Free: 31.5 tons, 0 slots\n"), std::string::npos) << none.str();
}

TEST_F(SheetTest, TextSaysWhenThereAreNoNotes)
{
    std::ostringstream out;
    writeSheetText(sheetOf(legalMek()), out);
    const std::string text = out.str();
    // Compares the end of the text, so nothing may follow the sentence. substr throws if the text
    // is shorter than the sentence, which also fails the test.
    EXPECT_EQ(text.substr(text.size() - std::string("No construction notes\n").size()), "No construction notes\n");
}

} // namespace
