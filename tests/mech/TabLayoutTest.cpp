// The tab rule shared by every surface, and the terminal layout built on it.
#include "MechTestSupport.h"
#include "TerminalSurface.h"

#include <sstream>
#include <utility>

namespace {

using Runs = std::vector<std::pair<int, std::string>>;

// Runs of `text` at `x`, every character `width` units wide.
Runs runsOf(int x, std::string_view text, std::vector<int> stops, int origin = 0, int width = 8)
{
    Runs runs;
    forEachTabbedRun(
        x, text, stops, origin, width, [&](std::string_view run) { return static_cast<int>(run.size()) * width; },
        [&](int pen, std::string_view run) { runs.emplace_back(pen, std::string(run)); });
    return runs;
}

const std::vector<int> kStops{30, 200, 295, 350};

TEST(TabbedRuns, TabMovesToTheFirstStopBeyondThePenThatLeavesASpace)
{
    EXPECT_EQ(runsOf(10, "a\tb", kStops), (Runs{{10, "a"}, {30, "b"}}));
    EXPECT_EQ(runsOf(10, "\tb\tc", kStops), (Runs{{10, ""}, {30, "b"}, {200, "c"}}));
    // A pen standing on a stop goes on to the next one.
    EXPECT_EQ(runsOf(30, "\tb", kStops), (Runs{{30, ""}, {200, "b"}}));
    EXPECT_EQ(runsOf(10, "\t\t\t\tx", kStops), (Runs{{10, ""}, {30, ""}, {200, ""}, {295, ""}, {350, "x"}}));
    EXPECT_EQ(runsOf(10, "a\t", kStops), (Runs{{10, "a"}, {30, ""}}));
    EXPECT_EQ(runsOf(10, "plain", kStops), (Runs{{10, "plain"}}));
    // Text running past a stop goes to the next stop beyond it.
    EXPECT_EQ(runsOf(10, "abcdefghijklmnopqrstuvwxy\tz", kStops),
              (Runs{{10, "abcdefghijklmnopqrstuvwxy"}, {295, "z"}}));
    // Text ending less than a space before a stop goes to the next one: 35 characters end at
    // 290, and 295 would leave 5 units.
    EXPECT_EQ(runsOf(10, std::string(35, 'n') + "\tz", kStops), (Runs{{10, std::string(35, 'n')}, {350, "z"}}));
    EXPECT_EQ(runsOf(10, std::string(34, 'n') + "\tz", kStops), (Runs{{10, std::string(34, 'n')}, {295, "z"}}));
    // Only text needs the space: a tab before an empty run goes to the next stop, the one
    // before the text on to the first that leaves a space after the last text.
    EXPECT_EQ(runsOf(10, std::string(23, 'n') + "\t\tz", kStops),
              (Runs{{10, std::string(23, 'n')}, {200, ""}, {295, "z"}}));
    // Spaces that pad a run are the space: its column is kept.
    EXPECT_EQ(runsOf(30, "Heat Sinks:" + std::string(10, ' ') + "\t10", kStops),
              (Runs{{30, "Heat Sinks:" + std::string(10, ' ')}, {200, "10"}}));
}

TEST(TabbedRuns, PastTheLastStopATabIsOneSpace)
{
    EXPECT_EQ(runsOf(350, "\tx", kStops), (Runs{{350, ""}, {358, "x"}}));
    EXPECT_EQ(runsOf(10, std::string(43, 'n') + "\tx\ty", kStops),
              (Runs{{10, std::string(43, 'n')}, {362, "x"}, {378, "y"}}));
    EXPECT_EQ(runsOf(0, "\tx\ty", {}), (Runs{{0, ""}, {8, "x"}, {24, "y"}}));
    EXPECT_EQ(runsOf(3, "\tx", {}, 0, 0), (Runs{{3, ""}, {4, "x"}})); // no width known: one unit
    // A run padded past the last stop is followed after its spaces.
    EXPECT_EQ(runsOf(350, "ab  \tx", kStops), (Runs{{350, "ab  "}, {390, "x"}}));
}

TEST(TabbedRuns, StopsCountFromTheTabOrigin)
{
    EXPECT_EQ(runsOf(10, "a\tb", kStops, 5), (Runs{{10, "a"}, {35, "b"}}));
    EXPECT_EQ(runsOf(10, "a\tb\tc", kStops, 100), (Runs{{10, "a"}, {130, "b"}, {300, "c"}}));
    EXPECT_EQ(runsOf(10, "\tx", {}, 20), (Runs{{10, ""}, {18, "x"}}));
}

TEST(TerminalLayout, PlacesRunsAtTheirColumnsAndDropsTrailingSpaces)
{
    // Columns (x - 10 + 7) / 8: stop 30 is column 3, 200 is 24, 295 is 36, 350 is 43.
    EXPECT_EQ(TerminalSurface::layoutLine(10, "\tArmor:\t0   \t  0.0", kStops, 0),
              "   Armor:" + std::string(15, ' ') + "0   " + std::string(8, ' ') + "  0.0");
    EXPECT_EQ(TerminalSurface::layoutLine(10, "TOTAL:\t\t 18.5\t-18", kStops, 0),
              "TOTAL:" + std::string(30, ' ') + " 18.5" + std::string(2, ' ') + "-18");
    EXPECT_EQ(TerminalSurface::layoutLine(10, "\t" + pad("Heat Sinks:", 21) + "\t" + pad("10", 7), kStops, 0),
              "   Heat Sinks:" + std::string(10, ' ') + "10");
    EXPECT_EQ(TerminalSurface::layoutLine(10, "", kStops, 0), "");
}

TEST(TerminalLayout, LongRunsPushLaterRunsToLaterStops)
{
    // "UNUSED TONNAGE AND CRITICALS:" ends past stop 200, so its figures go to 295 and 350.
    EXPECT_EQ(TerminalSurface::layoutLine(10, "UNUSED TONNAGE AND CRITICALS:\t 31.5\t 96", kStops, 0),
              "UNUSED TONNAGE AND CRITICALS:" + std::string(7, ' ') + " 31.5" + std::string(2, ' ') + " 96");
    // The weapon marker, then a 30-wide name that ends past 200: its weight goes to 295.
    EXPECT_EQ(TerminalSurface::layoutLine(10, "*\t" + pad("MLAS (x2)", 30) + "\t  2.0\t  2", kStops, 0),
              "*  " + pad("MLAS (x2)", 30) + std::string(3, ' ') + "  2.0" + std::string(2, ' ') + "  2");
}

// Headings of every length around the two forms (two tabs below 24 characters, one from 24
// on) and around the stops: "TONS" and "CRITS" each stand a space at least after what comes
// before them, at a stop when one leaves that space.
struct HeadingCase {
    int length;       // of the heading "NAME (100 TONS):"
    std::size_t tons; // the terminal's column of TONS
    std::size_t crits;
};

void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.length << " characters"; }

class TerminalHeadings : public MechTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(TerminalHeadings, LeaveASpaceBeforeEachColumnTitle)
{
    MekBuilder mek = baselineMek();
    mek.tonnage = 100;
    mek.variantName = std::string(static_cast<std::size_t>(GetParam().length) - 12, 'N');
    ASSERT_EQ(load(mek), 1);
    std::ostringstream out;
    TerminalSurface surface(out);
    variant.DrawReport(surface);
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    ASSERT_EQ(line.rfind(mek.variantName + " (100 TONS):", 0), 0u) << line;
    EXPECT_EQ(line.find("TONS", static_cast<std::size_t>(GetParam().length)), GetParam().tons) << line;
    EXPECT_EQ(line.find("CRITS"), GetParam().crits) << line;
    EXPECT_EQ(line.size(), GetParam().crits + 5) << line;
}

INSTANTIATE_TEST_SUITE_P(TabLayout, TerminalHeadings,
                         ::testing::Values(HeadingCase{22, 36, 43}, HeadingCase{23, 36, 43}, HeadingCase{24, 36, 43},
                                           HeadingCase{35, 36, 43}, HeadingCase{36, 43, 48}, HeadingCase{39, 43, 48},
                                           HeadingCase{42, 43, 48}, HeadingCase{43, 44, 49}, HeadingCase{50, 51, 56}),
                         [](const auto& info) { return "Length" + std::to_string(info.param.length); });

TEST(TerminalLayout, SurfaceWritesOneLaidOutLinePerCall)
{
    std::ostringstream out;
    TerminalSurface surface(out);
    surface.tabbedTextOut(10, 10, "CHASSIS: ATLAS", kStops, 0);
    surface.tabbedTextOut(10, 26, "a\tb", kStops, 0);
    EXPECT_EQ(out.str(), "CHASSIS: ATLAS\na  b\n");
}

} // namespace
