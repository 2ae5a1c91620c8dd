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

TEST(TabbedRuns, TabMovesToTheFirstStopStrictlyBeyondThePen)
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
}

TEST(TabbedRuns, PastTheLastStopTabsGoToMultiplesOfEightCharacters)
{
    EXPECT_EQ(runsOf(350, "\tx", kStops), (Runs{{350, ""}, {384, "x"}})); // 8 x 8 = 64: 384 = 6 x 64
    EXPECT_EQ(runsOf(384, "\tx", kStops), (Runs{{384, ""}, {448, "x"}}));
    EXPECT_EQ(runsOf(0, "\tx\ty", {}), (Runs{{0, ""}, {64, "x"}, {128, "y"}}));
    EXPECT_EQ(runsOf(-10, "\tx", {}), (Runs{{-10, ""}, {0, "x"}}));
    EXPECT_EQ(runsOf(-64, "\tx", {}), (Runs{{-64, ""}, {0, "x"}}));
    EXPECT_EQ(runsOf(3, "\tx", {}, 0, 0), (Runs{{3, ""}, {8, "x"}})); // no width known: steps of 8
}

TEST(TabbedRuns, StopsCountFromTheTabOrigin)
{
    EXPECT_EQ(runsOf(10, "a\tb", kStops, 5), (Runs{{10, "a"}, {35, "b"}}));
    EXPECT_EQ(runsOf(10, "a\tb\tc", kStops, 100), (Runs{{10, "a"}, {130, "b"}, {300, "c"}}));
    EXPECT_EQ(runsOf(10, "\tx", {}, 20), (Runs{{10, ""}, {20, "x"}}));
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

TEST(TerminalLayout, SurfaceWritesOneLaidOutLinePerCall)
{
    std::ostringstream out;
    TerminalSurface surface(out);
    surface.tabbedTextOut(10, 10, "CHASSIS: ATLAS", kStops, 0);
    surface.tabbedTextOut(10, 26, "a\tb", kStops, 0);
    EXPECT_EQ(out.str(), "CHASSIS: ATLAS\na  b\n");
}

} // namespace
