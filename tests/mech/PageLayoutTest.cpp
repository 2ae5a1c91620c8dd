// The printed pages' decisions: the job's one scale and arrangement, each variant's pages,
// the roster's pages and where each variant starts.
#include "PageLayout.h"

#include "ReportGeometry.h"

#include <gtest/gtest.h>

namespace {

// An A4 page's body with 12 mm margins, and the smallest scale of 12-pixel text.
constexpr PageSize kA4Body{702.6, 983.9};
constexpr double kSmallest = 7.0 / 9.0;

// A sample as the printed page measures it: a 400-unit report of `lines` lines, its sheet
// 562 by 1169 beside it (569 its tallest part) or 847 by 800 below it (389).
VariantMeasure sample(int lines = 18) { return {400, lines, {562, 1169, 569}, {847, 800, 389}}; }

double reportHeight(int lines) { return ReportGeometry::linesHeight(lines); }

TEST(JobScale, ArrangementAndScaleFollowTheLargestVariant)
{
    struct Case {
        const char* name;
        std::vector<VariantMeasure> variants;
        PageSize body;
        PageArrangement arrangement;
        double scale;
    };
    const VariantMeasure narrow{300, 18, {300, 700, 400}, {600, 500, 300}};
    const VariantMeasure tall{300, 18, {300, 1400, 400}, {600, 1000, 300}};
    const PageSize landscape{kA4Body.height + 48, kA4Body.width - 48};
    const Case cases[] = {
        {"BothFitSideBySideAtFullSize", {narrow}, {700, 900}, PageArrangement::SideBySide, 1.0},
        {"SideBySideScaledToTheWidth", {narrow}, {558, 900}, PageArrangement::SideBySide, 558.0 / 616},
        {"SideBySideScaledToTheHeight", {narrow}, {700, 630}, PageArrangement::SideBySide, 0.9},
        {"StackedWhenSideBySideWouldBeTooSmall",
         {sample()},
         kA4Body,
         PageArrangement::Stacked,
         std::min(kA4Body.width / 847, kA4Body.height / (reportHeight(18) + 16 + 800))},
        // One too tall for a page beside its report keeps its sheet whole below it instead.
        {"StackedWhenThatKeepsMoreTogether", {narrow, tall}, {700, 1000}, PageArrangement::Stacked, 1000.0 / 1000},
        {"TheLargestVariantSetsTheScale",
         {narrow, sample(), narrow},
         kA4Body,
         PageArrangement::Stacked,
         kA4Body.width / 847},
        // Beside the report its sheet would go over two pages; below it, whole on the second.
        {"LandscapeKeepsTheSheetWhole", {sample()}, landscape, PageArrangement::Stacked, landscape.height / 800},
        // Wider than the page at the smallest scale: smaller still, rather than cut off.
        {"TooWideForTheSmallestScale",
         {{1500, 10, {1500, 500, 300}, {1500, 500, 300}}},
         {700, 900},
         PageArrangement::Stacked,
         700.0 / 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JobScale job = chooseJobScale(c.variants, c.body, kSmallest);
        EXPECT_EQ(job.arrangement, c.arrangement);
        EXPECT_NEAR(job.scale, c.scale, 1e-9);
    }
}

TEST(JobScale, SheetColumnFillsTheBody)
{
    const JobScale side{PageArrangement::SideBySide, 0.5};
    EXPECT_DOUBLE_EQ(sheetColumnWidth(side, {700, 900}, 400), 1400 - 400 - PageLayout::kGap);
    const JobScale stacked{PageArrangement::Stacked, 0.8};
    EXPECT_DOUBLE_EQ(sheetColumnWidth(stacked, {700, 900}, 400), 875);
}

TEST(VariantPages, SideBySideTheReportAndTheSheetGoOnTogether)
{
    // 100 lines: 56 on a 900-unit page; the sheet goes on at its break at 800.
    const VariantMeasure variant{300, 100, {300, 1200, 800}, {}};
    const std::vector<double> breaks{400, 800};
    const std::vector<VariantPage> pages =
        layOutVariant(variant, breaks, 1200, {PageArrangement::SideBySide, 1.0}, {700, 900});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(pages[0].continued);
    EXPECT_EQ(pages[0].lineCount, ReportGeometry::linesIn(900));
    EXPECT_TRUE(pages[1].continued);
    EXPECT_EQ(pages[1].firstLine, pages[0].lineCount);
    EXPECT_EQ(pages[0].lineCount + pages[1].lineCount, 100);
    ASSERT_TRUE(pages[0].sheet && pages[1].sheet);
    EXPECT_DOUBLE_EQ(pages[0].sheet->x, 300 + PageLayout::kGap);
    EXPECT_DOUBLE_EQ(pages[0].sheet->bottom, 800);
    EXPECT_DOUBLE_EQ(pages[1].sheet->top, 800);
    EXPECT_DOUBLE_EQ(pages[1].sheet->bottom, 1200);
}

TEST(VariantPages, StackedTheSheetGoesBelowTheReportOrOnAPageOfItsOwn)
{
    struct Case {
        const char* name;
        int lines;
        double sheetHeight;
        std::vector<double> breaks;
        // Per page: report lines, and the sheet's stretch and where it goes (none: -1).
        std::vector<std::tuple<int, double, double, double>> pages;
    };
    const double below = reportHeight(10) + PageLayout::kGap;
    const Case cases[] = {
        {"BelowTheReport", 10, 500, {300}, {{10, 0, 500, below}}},
        {"WholeOnTheNextPage", 10, 800, {300}, {{10, -1, -1, -1}, {0, 0, 800, 0}}},
        {"FromBelowTheReportOverPages",
         10,
         1500,
         {300, 1000},
         {{10, 0, 300, below}, {0, 300, 1000, 0}, {0, 1000, 1500, 0}}},
        // Nothing of it fits below the report before a break: it starts on the next page.
        {"FirstPartTooTallForTheRoomLeft", 40, 1500, {700}, {{40, -1, -1, -1}, {0, 0, 700, 0}, {0, 700, 1500, 0}}},
        // A part taller than a page is cut where the page ends.
        {"PartTallerThanAPage", 0, 2000, {}, {{0, 0, 900, 0}, {0, 900, 1800, 0}, {0, 1800, 2000, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VariantMeasure variant{300, c.lines, {}, {600, c.sheetHeight, 0}};
        const std::vector<VariantPage> pages =
            layOutVariant(variant, c.breaks, c.sheetHeight, {PageArrangement::Stacked, 1.0}, {700, 900});
        ASSERT_EQ(pages.size(), c.pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const auto& [lines, top, bottom, y] = c.pages[i];
            EXPECT_EQ(pages[i].lineCount, lines) << i;
            EXPECT_EQ(pages[i].continued, i > 0) << i;
            ASSERT_EQ(pages[i].sheet.has_value(), top >= 0) << i;
            if (pages[i].sheet) {
                EXPECT_DOUBLE_EQ(pages[i].sheet->top, top) << i;
                EXPECT_DOUBLE_EQ(pages[i].sheet->bottom, bottom) << i;
                EXPECT_DOUBLE_EQ(pages[i].sheet->y, y) << i;
                EXPECT_DOUBLE_EQ(pages[i].sheet->x, 0) << i;
            }
        }
    }
}

TEST(VariantPages, AtHalfTheScaleAPageHoldsTwiceTheLines)
{
    const VariantMeasure variant{300, 100, {}, {600, 100, 100}};
    const std::vector<VariantPage> pages = layOutVariant(variant, {}, 100, {PageArrangement::Stacked, 0.5}, {700, 900});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].lineCount, 100);
    EXPECT_TRUE(pages[0].sheet);
}

TEST(Roster, RowsFillPagesAndEachVariantStartsAfterThoseBefore)
{
    const RosterPlan plan = planRoster(1000, 30, 14, {700, 900});
    EXPECT_EQ(plan.rowsPerPage, 62);
    EXPECT_EQ(plan.pageCount, 17);
    EXPECT_EQ(planRoster(0, 30, 14, {700, 900}).pageCount, 1);
    EXPECT_EQ(planRoster(62, 30, 14, {700, 900}).pageCount, 1);
    EXPECT_EQ(planRoster(63, 30, 14, {700, 900}).pageCount, 2);

    const std::vector<int> pages{1, 3, 1};
    EXPECT_EQ(startPages(2, pages), (std::vector<int>{3, 4, 7}));
    EXPECT_FALSE(jobHasRoster(1));
    EXPECT_TRUE(jobHasRoster(2));
}

} // namespace
