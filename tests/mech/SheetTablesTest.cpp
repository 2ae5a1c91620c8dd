// The record sheet's tables and the variant's title, as every surface draws them.
#include "RecordSheet.h"

#include "MechTestSupport.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class SheetTables : public MechTest {
protected:
    // Loads into the fixture's one variant, so each call replaces what the previous one loaded.
    // The load check is an EXPECT because gtest's ASSERT macros need a function that returns void;
    // a failed load is reported and the sheet is still built.
    RecordSheet sheetOf(const MekBuilder& mek)
    {
        EXPECT_EQ(load(mek), 1);
        return buildRecordSheet(variant);
    }
};

// LRM20 over five slots of the left torso with a bin of its ammunition after them, one
// medium laser in each arm.
MekBuilder armedMek()
{
    MekBuilder mek = baselineMek();
    mek.weapons = {3500, 5600, 5601};
    mek.ammo = {13500};
    // Slots fill from the top: the launcher takes rows 0 to 4 of the slots table, its ammunition
    // row 5, and row 6 stays open.
    mek.slots(MekBuilder::LT, {3500, 3500, 3500, 3500, 3500, 13500});
    mek.slots(MekBuilder::RA, {5600});
    mek.slots(MekBuilder::LA, {5601});
    return mek;
}

TEST_F(SheetTables, WeaponsTableGivesEachLineItsCountTonsSlotsAndWhere)
{
    const SheetTable table = weaponsTable(sheetOf(armedMek()));
    std::vector<std::string_view> headings;
    for (const TableColumn& column : table.columns)
        headings.push_back(column.heading);
    EXPECT_EQ(headings, (std::vector<std::string_view>{"Item", "Count", "Tons", "Slots", "Where"}));
    // Ids 5600 and 5601 share the name MLAS and fold into one line: two at 1.0 ton each give 2.0,
    // with both arms under Where.
    EXPECT_EQ(table.rows, (Rows{{"LRM20", "1", "10.0", "5", "LT"},
                                {"MLAS", "2", "2.0", "2", "RA LA"},
                                {"LRM20 Ammo", "1", "1.0", "1", "LT"}}));
}

TEST_F(SheetTables, WeaponsTableOfWeaponsInNoSlotOrNoWeaponsAtAll)
{
    MekBuilder unmounted = baselineMek();
    unmounted.weapons = {5600};
    // A weapon in no slot still counts and weighs; only its slots drop to 0 and its place to a
    // dash.
    EXPECT_EQ(weaponsTable(sheetOf(unmounted)).rows, (Rows{{"MLAS", "1", "1.0", "0", "-"}}));

    const SheetTable none = weaponsTable(sheetOf(baselineMek()));
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.emptyText, "No weapons or ammunition");
}

TEST_F(SheetTables, SlotsTableHasARowASlotAndNothingBelowALocationsLast)
{
    MekBuilder mek = armedMek();
    mek.slotCount(MekBuilder::RL, 6);
    const RecordSheet sheet = sheetOf(mek);
    const SheetTable table = slotsTable(sheet);
    // Fatal checks, since the cells below are indexed directly. One column stands ahead of the
    // locations, hence the 1 + in each index.
    ASSERT_EQ(table.rows.size(), 12u);
    ASSERT_EQ(table.columns.size(), 9u);
    EXPECT_EQ(table.columns[1 + MekBuilder::LT].heading, "LT");
    // Every slot of a run is named, as a table of text has no cell across rows.
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(table.rows[std::size_t(slot)][1 + MekBuilder::LT], "LRM20") << slot;
    EXPECT_EQ(table.rows[5][1 + MekBuilder::LT], "LRM20 Ammo");
    EXPECT_EQ(table.rows[6][1 + MekBuilder::LT], "-");
    // The legs have six slots.
    EXPECT_EQ(table.rows[5][1 + MekBuilder::RL], "-");
    // A dash marks an open slot, an empty cell a row the location doesn't have.
    EXPECT_EQ(table.rows[6][1 + MekBuilder::RL], "");
}

TEST_F(SheetTables, TitleGivesNameChassisAndTonnage)
{
    struct Case {
        const char* name;
        std::string variantName;
        std::string text;
    };
    // \x97 is the Windows-1252 em dash, and the space after it ends the escape, which would
    // otherwise swallow the A of ATLAS as a hex digit. A name that is blank once trimmed loses the
    // dash too.
    const Case cases[] = {
        {"Named", "Atlas AS7-D", "Atlas AS7-D \x97 ATLAS, 50 tons"},
        {"BlanksAroundTheName", "  Spaced  ", "Spaced \x97 ATLAS, 50 tons"},
        {"NoName", "", "ATLAS, 50 tons"},
        {"OnlyBlanks", "   ", "ATLAS, 50 tons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MekBuilder mek = baselineMek();
        mek.variantName = c.variantName;
        EXPECT_EQ(variantTitle(sheetOf(mek)).text(), c.text);
    }
}

} // namespace
