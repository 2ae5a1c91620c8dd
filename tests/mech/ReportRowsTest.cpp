// The report's rows: one for each printed line, carrying the figures the line prints, made
// at load and made again when the record is changed by hand; and the one way a weight is
// written.
#include "ReportRows.h"

#include "MechTestSupport.h"
#include "Tons.h"

#include <climits>

namespace {

// Reduces the rows to their kinds, so that one comparison checks both the order and the number of
// rows.
std::vector<ReportRowKind> kindsOf(const ReportRows& rows)
{
    std::vector<ReportRowKind> kinds;
    for (const ReportRow& row : rows)
        kinds.push_back(row.kind);
    return kinds;
}

TEST_F(MechTest, EveryPrintedLineIsARowWithItsFigures)
{
    const std::vector<std::string> lines = texts(fullFeaturedMek());
    const ReportRows& rows = variant.report().rows;
    // The loop below uses one index for rows and lines, so a mismatch has to stop the test here.
    ASSERT_EQ(rows.count, static_cast<int>(lines.size()));
    using K = ReportRowKind;
    EXPECT_EQ(kindsOf(rows), (std::vector<K>{K::Chassis, K::Heading, K::Cockpit, K::Actuators, K::Structure, K::Engine,
                                             K::Gyro, K::Armor, K::JumpJets, K::HeatSinks, K::Masc, K::Case, K::Weapon,
                                             K::Weapon, K::Weapon, K::Ammo, K::Ammo, K::Total, K::Unused}));
    // Each row's figures are the ones its line prints.
    for (int i = 0; i < rows.count; ++i) {
        const ReportRow& row = rows.rows[i];
        const std::string& line = lines[static_cast<std::size_t>(i)];
        SCOPED_TRACE(line);
        if (row.kind == K::Chassis || row.kind == K::Heading) {
            EXPECT_NE(line.find(row.labelText()), std::string::npos);
            continue;
        }
        // Total and verdict rows are not held to printing their label, but any detail, weight or
        // slots they carry are still checked.
        if (row.kind != K::Total && sectionOf(row.kind) != ReportSection::Verdict) {
            EXPECT_NE(line.find(row.labelText()), std::string::npos);
        }
        if (!row.detailText().empty()) {
            EXPECT_NE(line.find(row.detailText()), std::string::npos);
        }
        // An optional weight of 0 still counts as present, so a printed 0.0 is checked too.
        if (row.tons) {
            EXPECT_NE(line.find(tonsText(*row.tons)), std::string::npos);
        }
        if (row.slots) {
            EXPECT_TRUE(line.ends_with(std::to_string(*row.slots)));
        }
    }
    // Index 5 is the engine in the order asserted above. Its weight is in tenths, so 190 stands
    // for 19.0 tons.
    const ReportRow& engine = rows.rows[5];
    EXPECT_EQ(engine.detailText(), "300");
    EXPECT_EQ(engine.tons, 190);
    EXPECT_EQ(engine.slots, 6);
}

TEST_F(MechTest, ARecordChangedByHandIsReportedAsItIsNow)
{
    ASSERT_EQ(load(baselineMek()), 1);
    // Reading the rows before the change proves they were already made for 50 tons, so stale rows
    // would show up below.
    EXPECT_EQ(variant.report().rows.rows[1].tonnage, 50);
    variant.m_pRecord->header.tonnage = 80;
    RecordingSurface surface;
    variant.DrawReport(surface);
    EXPECT_EQ(variant.report().rows.rows[1].tonnage, 80);
    EXPECT_EQ(surface.lines[1].text, "TEST (80 TONS):\t\tTONS\tCRITS");
}

TEST(Tons, WrittenWithTheSignOnce)
{
    struct Case {
        long long tenths;
        // The least width, filled with spaces on the left. A longer text is not cut: 12345 at
        // width 5 gives the six characters of 1234.5.
        int width;
        bool plus;
        const char* text;
    };
    // Minus five tenths has a whole part of 0, which cannot carry the sign, so the sign must be
    // written separately. LLONG_MIN has no positive counterpart in long long, so plain negation
    // would overflow. With plus set, zero still gets no sign.
    const Case cases[] = {
        {0, 0, false, "0.0"},      {125, 0, false, "12.5"},     {-5, 0, false, "-0.5"},
        {-125, 0, false, "-12.5"}, {10, 0, true, "+1.0"},       {0, 0, true, "0.0"},
        {-5, 0, true, "-0.5"},     {30, 5, false, "  3.0"},     {-60, 5, false, " -6.0"},
        {-5, 5, false, " -0.5"},   {12345, 5, false, "1234.5"}, {LLONG_MIN, 0, false, "-922337203685477580.8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writeTons(c.tenths, c.width, c.plus).view(), c.text) << c.tenths;
}

} // namespace
