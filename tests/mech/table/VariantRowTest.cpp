// A variant's row: its cells from the record sheet, the order of a sorted table and the CSV.
#include "SampleRows.h"
#include "VariantCsv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct CellCase {
    const char* sample;
    VariantColumn column;
    std::string text;
};

// atl2 is the Atlas refitted with a Gauss rifle, a ton over; tbr1 a Clan design with double
// heat sinks, an XL engine, endo steel and ferro-fibrous armour; jen1 jumps.
const CellCase kCellCases[] = {
    {"atl2", VariantColumn::File, "atl2.mek"},
    {"atl2", VariantColumn::Chassis, "ATLAS"},
    {"atl2", VariantColumn::Variant, "Atlas AS7-D Gauss refit"},
    {"atl2", VariantColumn::Tonnage, "100"},
    {"atl2", VariantColumn::TotalTons, "101.0"},
    {"atl2", VariantColumn::FreeTons, "-1.0"},
    {"atl2", VariantColumn::FreeSlots, "14"},
    {"atl2", VariantColumn::Walk, "3"},
    {"atl2", VariantColumn::Run, "5"},
    {"atl2", VariantColumn::Jump, "0"},
    {"atl2", VariantColumn::Armor, "304"},
    {"atl2", VariantColumn::ArmorShare, "99.0"}, // 304 of 307, rounded down
    {"atl2", VariantColumn::HeatSinks, "20"},
    {"atl2", VariantColumn::HeatSinkType, "single"},
    {"atl2", VariantColumn::Dissipation, "20"},
    {"atl2", VariantColumn::EngineRating, "300"},
    {"atl2", VariantColumn::EngineType, "standard"},
    {"atl2", VariantColumn::Weapons, "GAUSS, LRM20, SRM6, 4\u00D7MLAS"},
    {"atl2", VariantColumn::Notes, "1"},
    {"atl2", VariantColumn::WorstNote, "breaks-rule"},
    {"atl2", VariantColumn::Verdict, "over the tonnage by 1.0 tons, 14 criticals unused"},
    {"atl2", VariantColumn::Reason, ""},
    {"tbr1", VariantColumn::ArmorShare, "99.5"},
    {"tbr1", VariantColumn::HeatSinkType, "double"},
    {"tbr1", VariantColumn::Dissipation, "34"},
    {"tbr1", VariantColumn::EngineRating, "375"},
    {"tbr1", VariantColumn::EngineType, "xl"},
    {"tbr1", VariantColumn::Weapons, "2\u00D7cerLLAS, 2\u00D7cerMLAS, cMPLAS, 2\u00D7cLRM20, 2\u00D7cMGun"},
    {"atl1", VariantColumn::Notes, "0"},
    {"atl1", VariantColumn::WorstNote, ""},
    {"atl1", VariantColumn::Verdict, "11 criticals unused"},
    {"jen1", VariantColumn::Jump, "5"},
    {"jen1", VariantColumn::Run, "11"},
    {"xyz1", VariantColumn::Chassis, "(UNKNOWN CHASSIS)"},
    // No such file: the chassis its name gives, the reason, and no figure at all.
    {"atl9", VariantColumn::Chassis, "ATLAS"},
    {"atl9", VariantColumn::Reason, "no such file"},
    {"atl9", VariantColumn::Tonnage, ""},
    {"atl9", VariantColumn::FreeTons, ""},
    {"atl9", VariantColumn::Notes, ""},
    {"atl9", VariantColumn::EngineType, ""},
    {"atl9", VariantColumn::Verdict, ""},
};

TEST(VariantRow, CellsShowTheSheetsFigures)
{
    for (const CellCase& c : kCellCases)
        EXPECT_EQ(cellText(sampleRow(c.sample), c.column), c.text) << c.sample << " " << columnSpec(c.column).id;
}

TEST(VariantRow, AnUnreadableFileHasNoFigures)
{
    const VariantRow& row = sampleRow("atl9");
    EXPECT_FALSE(row.readable);
    for (const ColumnSpec& described : kVariantColumns)
        EXPECT_FALSE(cellNumber(row, described.column)) << described.id;
}

TEST(VariantRow, ARowIsNamedByItsVariantElseByItsFile)
{
    EXPECT_EQ(rowHeading(sampleRow("atl2")), "Atlas AS7-D Gauss refit");
    EXPECT_EQ(rowHeading(sampleRow("atl9")), "atl9.mek"); // unreadable
    VariantRow row;
    row.file = "folder/grn1.mek";
    row.readable = true;
    EXPECT_EQ(rowHeading(row), "grn1.mek"); // a variant without a name
    row.variant = "Gr\xFCn";                // the file's single-byte text
    EXPECT_EQ(rowHeading(row), "Gr\u00FCn");
}

// The rows sorted by one column, as file names.
std::vector<std::string> sortedBy(VariantColumn column, std::vector<const VariantRow*> rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [column](const VariantRow* a, const VariantRow* b) { return compareRows(*a, *b, column) < 0; });
    std::vector<std::string> files;
    for (const VariantRow* row : rows)
        files.push_back(row->file);
    return files;
}

TEST(VariantRow, SortsFiguresAsNumbersTextsNaturallyTiesByChassisThenName)
{
    const std::vector<const VariantRow*> rows{&sampleRow("tbr1"), &sampleRow("atl9"), &sampleRow("cmd1"),
                                              &sampleRow("atl2"), &sampleRow("atl1"), &sampleRow("jen1")};
    // -1.0 < -0.5 < 0.0 = 0.0 < 1.0, the file without figures first; atl1 and jen1 both have
    // 0.0 free, ATLAS before IS JENNER.
    EXPECT_EQ(sortedBy(VariantColumn::FreeTons, rows),
              (std::vector<std::string>{"atl9.mek", "atl2.mek", "tbr1.mek", "atl1.mek", "jen1.mek", "cmd1.mek"}));
    // Chassis names: the two Atlas rows by their variant's name, the unreadable one (no name) first.
    EXPECT_EQ(sortedBy(VariantColumn::Chassis, rows),
              (std::vector<std::string>{"atl9.mek", "atl1.mek", "atl2.mek", "cmd1.mek", "jen1.mek", "tbr1.mek"}));

    // The worst note by how grave it is, not by its name's letters.
    VariantRow caution = sampleRow("jen1");
    caution.worstNote = NoteSeverity::Caution;
    VariantRow damaged = sampleRow("cmd1");
    damaged.worstNote = NoteSeverity::DamagedFile;
    EXPECT_EQ(sortedBy(VariantColumn::WorstNote, {&sampleRow("atl2"), &damaged, &sampleRow("atl1"), &caution}),
              (std::vector<std::string>{"atl1.mek", "jen1.mek", "cmd1.mek", "atl2.mek"}));

    VariantRow mk10 = sampleRow("atl1");
    mk10.variant = "Atlas Mk 10";
    VariantRow mk2 = sampleRow("atl1");
    mk2.variant = "atlas mk 2";
    EXPECT_LT(compareRows(mk2, mk10, VariantColumn::Variant), 0);
    EXPECT_GT(compareRows(mk10, mk2, VariantColumn::Variant), 0);
}

TEST(VariantCsv, HeaderNamesEveryColumnByItsPinnedId)
{
    std::string out;
    appendCsvHeader(out, allColumns(), {});
    EXPECT_EQ(out, "file,chassis,variant,tonnage,totalTons,freeTons,freeSlots,walk,run,jump,armor,armorShare,"
                   "heatSinks,heatSinkType,dissipation,engineRating,engineType,weapons,notes,worstNote,verdict,"
                   "reason\n");
    for (const ColumnSpec& described : kVariantColumns)
        EXPECT_EQ(columnNamed(described.id), described.column) << described.id;
    EXPECT_FALSE(columnNamed("Tonnage"));
}

TEST(VariantCsv, RowsAreQuotedWhereTheyMustBe)
{
    std::string out;
    appendCsvRow(out, sampleRow("atl2"), allColumns(), {});
    EXPECT_EQ(out, "atl2.mek,ATLAS,Atlas AS7-D Gauss refit,100,101.0,-1.0,14,3,5,0,304,99.0,20,single,20,300,"
                   "standard,\"GAUSS, LRM20, SRM6, 4\u00D7MLAS\",1,breaks-rule,"
                   "\"over the tonnage by 1.0 tons, 14 criticals unused\",\n");

    out.clear();
    appendCsvRow(out, sampleRow("atl9"), allColumns(), {"\r\n"});
    EXPECT_EQ(out, "atl9.mek,ATLAS,,,,,,,,,,,,,,,,,,,,no such file\r\n");

    VariantRow row = sampleRow("atl1");
    const ColumnSpec columns[] = {columnSpec(VariantColumn::Variant), columnSpec(VariantColumn::File)};
    const struct {
        std::string variant;
        std::string file;
        std::string line;
    } cases[] = {
        {"Say \"hi\", all", "a,b.mek", "\"Say \"\"hi\"\", all\",\"a,b.mek\"\n"},
        {"Caf\xE9\tTab", "new\nline.mek",
         "Caf\xC3\xA9?Tab,\"new\nline.mek\"\n"}, // a name's tab as the terminal shows it
        {"=1+2", "-x.mek", "=1+2,-x.mek\n"},     // as stored: no guard
    };
    for (const auto& c : cases) {
        row.variant = c.variant;
        row.file = c.file;
        out.clear();
        appendCsvRow(out, row, columns, {});
        EXPECT_EQ(out, c.line) << c.variant;
    }
}

TEST(VariantCsv, ASpreadsheetsExportGuardsTextThatReadsAsAFormula)
{
    const ColumnSpec columns[] = {columnSpec(VariantColumn::Variant), columnSpec(VariantColumn::File),
                                  columnSpec(VariantColumn::FreeTons)};
    VariantRow row = sampleRow("atl2"); // free tons -1.0: a figure, never guarded
    const struct {
        std::string variant;
        std::string file;
        std::string line;
    } cases[] = {
        {"=HYPERLINK(\"x\")", "atl2.mek", "\"'=HYPERLINK(\"\"x\"\")\",atl2.mek,-1.0\r\n"},
        {"+1", "@x.mek", "'+1,'@x.mek,-1.0\r\n"},
        {"-2", "\tx.mek", "'-2,'\tx.mek,-1.0\r\n"},
        {"a=b", "x-.mek", "a=b,x-.mek,-1.0\r\n"}, // only the first character counts
    };
    for (const auto& c : cases) {
        row.variant = c.variant;
        row.file = c.file;
        std::string out;
        appendCsvRow(out, row, columns, {"\r\n", true});
        EXPECT_EQ(out, c.line) << c.variant;
    }
}

} // namespace
