// The roster of a printed job: the table's main columns and the page each variant starts on.
#include "RosterTable.h"

#include "SampleRows.h"

#include <gtest/gtest.h>

namespace {

TEST(RosterTable, ARowAVariantInTheJobsOrderWithItsPage)
{
    const std::vector<VariantRow> rows{sampleRow("tbr1"), sampleRow("atl2")};
    const std::vector<int> starts{2, 3};
    const RosterTable roster = rosterTable(rows, starts);
    EXPECT_EQ(roster.title, "2 variants");
    std::vector<std::string_view> headings;
    for (const TableColumn& column : roster.columns)
        headings.push_back(column.heading);
    EXPECT_EQ(headings, (std::vector<std::string_view>{"Chassis", "Variant", "Tons", "Total", "Free tons", "Free slots",
                                                       "Walk", "Jump", "Armour", "Notes", "File", "Page"}));
    // Figures to the right, texts to the left.
    EXPECT_EQ(roster.columns[1].align, CellAlign::Left);
    EXPECT_EQ(roster.columns[2].align, CellAlign::Right);
    EXPECT_EQ(roster.columns.back().align, CellAlign::Right);
    using Cells = std::vector<std::string>;
    EXPECT_EQ(
        roster.rows,
        (std::vector<Cells>{
            {"TIMBER WOLF", "Timber Wolf Prime", "75", "75.5", "-0.5", "9", "5", "0", "230", "1", "tbr1.mek", "2"},
            {"ATLAS", "Atlas AS7-D Gauss refit", "100", "101.0", "-1.0", "14", "3", "0", "304", "1", "atl2.mek", "3"},
        }));
}

} // namespace
