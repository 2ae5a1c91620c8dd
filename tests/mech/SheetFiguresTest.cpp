// What a surface draws of a record sheet, worked out in the core: each location's runs of
// slots, its box and fill, the facts beside the diagram, the diagram's grid, and the --sheet
// text that draws them.
#include "RecordSheet.h"

#include "ItemCatalogue.h"
#include "MechTestSupport.h"

#include <sstream>

namespace {

class SheetFigures : public MechTest {
protected:
    // Each call loads over the fixture's one variant, but the sheet is returned by value. The load
    // is checked with EXPECT because a gtest ASSERT can only be used in a function returning void.
    RecordSheet sheetOf(const MekBuilder& mek)
    {
        EXPECT_EQ(load(mek), 1);
        return buildRecordSheet(variant);
    }
};

struct RunCase {
    const char* name;
    std::vector<int16_t> slots;
    // How many slots the location shows, set apart from the codes above: it may be larger than
    // their number, which leaves slots as the baseline has them, or smaller, which hides some of
    // them.
    int16_t slotCount;
    std::vector<std::tuple<int, int, SlotRunKind>> runs; // first, length, kind
};

TEST_F(SheetFigures, SlotsFormRunsOfOneItem)
{
    using K = SlotRunKind;
    // Neighbouring slots join only when they hold the same code and the item is of a kind that
    // spans slots. Five slots of 3500 make one run {0, 5}, while 5600 and 5601 differ and stay
    // apart. Heat sinks, ammunition bins and empty slots get a run each even when the codes are
    // equal. Unknown codes do join: 6700 twice gives {1, 2}, and -5 after it starts another run.
    const RunCase cases[] = {
        {"AWeaponOverItsSlots", {3500, 3500, 3500, 3500, 3500}, 6, {{0, 5, K::Named}, {5, 1, K::Empty}}},
        {"TwoInstancesOfOneWeaponAreTwoItems", {5600, 5601}, 2, {{0, 1, K::Named}, {1, 1, K::Named}}},
        {"HeatSinksTakeASlotEach", {9000, 9000, 9000}, 3, {{0, 1, K::Named}, {1, 1, K::Named}, {2, 1, K::Named}}},
        {"AmmunitionTakesASlotABin", {15600, 15600}, 2, {{0, 1, K::Named}, {1, 1, K::Named}}},
        {"EmptySlotsAreRunsOfTheirOwn", {0, 0}, 2, {{0, 1, K::Empty}, {1, 1, K::Empty}}},
        {"ACodeNoItemHas", {0, 6700, 6700, -5}, 4, {{0, 1, K::Empty}, {1, 2, K::Unknown}, {3, 1, K::Unknown}}},
        {"OnlyTheShownSlots", {3500, 3500, 3500}, 2, {{0, 2, K::Named}}},
        {"NoSlots", {3500}, 0, {}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        MekBuilder mek = baselineMek();
        // Only the front of the slot array is overwritten. In the first case the sixth slot keeps
        // the baseline's content and must come out as the empty run {5, 1}.
        std::copy(c.slots.begin(), c.slots.end(), mek.locations[RA].slots);
        mek.slotCount(RA, c.slotCount);
        const RecordSheet sheet = sheetOf(mek);
        const SheetLocation& ra = sheet.locations[RA];
        std::vector<std::tuple<int, int, SlotRunKind>> runs;
        for (const SlotRun& run : ra.runs) {
            runs.emplace_back(run.first, run.length, run.kind);
            // The code in a run's first slot gives the name for the whole run.
            EXPECT_EQ(run.name, slotText(ra.slots[static_cast<std::size_t>(run.first)]));
        }
        EXPECT_EQ(runs, c.runs);
    }
}

struct BoxCase {
    const char* name;
    int32_t tonnage;
    int16_t front;
    int16_t rear;
    // The box's text from top to bottom: location id, front and rear armour, structure, maximum. A
    // dash stands for a figure the tonnage does not give.
    std::array<const char*, 4> lines;
    // Set only when front and rear together exceed the maximum: 24 + 8 = 32 is still within it, 40
    // is not.
    bool overMax;
    // Front plus rear over the maximum, held to 0..1: (12 + 4) / 32 = 0.5, 40 / 32 is cut to 1.0,
    // and -8 is raised to 0.0. With no maximum to divide by, the fill is 0.0.
    double fill;
};

TEST_F(SheetFigures, EachBoxShowsArmourStructureAndMaximum)
{
    // A 50-ton centre torso: structure 16, at most 32 points of armour.
    const BoxCase cases[] = {
        {"Half", 50, 12, 4, {"CT", "12 | 4", "IS 16", "max 32"}, false, 0.5},
        {"AtTheMaximum", 50, 24, 8, {"CT", "24 | 8", "IS 16", "max 32"}, false, 1.0},
        {"OverTheMaximum", 50, 40, 0, {"CT", "40 | 0", "IS 16", "max 32"}, true, 1.0},
        {"Negative", 50, -8, 0, {"CT", "-8 | 0", "IS 16", "max 32"}, false, 0.0},
        {"NoStructureForTheTonnage", 52, 40, 0, {"CT", "40 | 0", "IS -", "max -"}, false, 0.0},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        MekBuilder mek = baselineMek();
        mek.tonnage = c.tonnage;
        mek.armor(CT, c.front, c.rear);
        const RecordSheet sheet = sheetOf(mek);
        const LocationBox box = locationBox(sheet, CT);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(box.lines[i], c.lines[i]);
        EXPECT_EQ(sheet.locations[CT].overMax, c.overMax);
        EXPECT_DOUBLE_EQ(sheet.locations[CT].fill, c.fill);
    }
}

TEST_F(SheetFigures, FactsWarnOfWhatIsOver)
{
    MekBuilder mek = baselineMek();
    mek.armor(CT, 600, 0);           // over 37 tons of armour on 50 tons
    mek.slots(CT, {ItemCode::Masc}); // a sprint figure
    const std::vector<SheetFactSection> facts = sheetFacts(sheetOf(mek));
    // The lines below index into the sections, so a wrong count must stop the test first.
    ASSERT_EQ(facts.size(), 3u);
    // The sprint line comes third, after walking and running; without MASC that section has just
    // three lines.
    EXPECT_EQ(facts[0].facts[2].label, "Sprinting (MASC)");
    const SheetFact& over = facts[2].facts[3];
    EXPECT_EQ(over.label, "Over by");
    EXPECT_TRUE(over.warning);
    EXPECT_TRUE(facts[2].facts[2].warning); // the total

    // The fourth weight line keeps its place whether the mech is over or under its tonnage; its
    // label and warning change.
    const std::vector<SheetFactSection> legal = sheetFacts(sheetOf(baselineMek()));
    EXPECT_EQ(legal[0].facts.size(), 3u); // walking, running, jumping
    EXPECT_EQ(legal[2].facts[3].label, "Free");
    EXPECT_FALSE(legal[2].facts[3].warning);
}

TEST_F(SheetFigures, EachLocationInASentence)
{
    struct SummaryCase {
        const char* name;
        int32_t tonnage;
        int location;
        int16_t front;
        int16_t rear;
        // The excess is front plus rear less the most allowed: 30 + 6 - 32 = 4. At exactly the
        // most, as with 17 + 7 = 24, no excess is mentioned. Negative armour is written as it
        // stands.
        const char* summary;
    };
    // 50 tons: side torsos structure 12, at most 24; the centre 16 and 32.
    const SummaryCase cases[] = {
        {"SideTorso", 50, LT, 17, 7, "Left torso: armour 17 front, 7 rear, structure 12, most 24"},
        {"OverTheMost", 50, CT, 30, 6, "Centre torso: armour 30 front, 6 rear, structure 16, most 32, over it by 4"},
        {"NoStructureForTheTonnage", 52, RA, 10, 0,
         "Right arm: armour 10 front, 0 rear, structure unknown, most unknown"},
        {"Head", 50, HD, -2, 0, "Head: armour -2 front, 0 rear, structure 3, most 9"},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        MekBuilder mek = baselineMek();
        mek.tonnage = c.tonnage;
        mek.armor(c.location, c.front, c.rear);
        EXPECT_EQ(locationSummary(sheetOf(mek), c.location), c.summary);
    }
}

// The arrow keys walk the diagram as it is drawn: to the nearest box that way, staying put
// at an edge.
TEST(ArmourDiagram, ArrowKeysGoToTheNearestBoxThatWay)
{
    using S = DiagramStep;
    struct StepCase {
        int from;
        DiagramStep step;
        int to;
    };
    // A step need not stay in line: up from the right arm goes to the right torso, and left from
    // the head to the left torso. Where no box lies that way, the answer is the starting box.
    const StepCase cases[] = {
        {HD, S::Down, CT}, {HD, S::Left, LT},  {HD, S::Right, RT}, {HD, S::Up, HD},   {CT, S::Up, HD},
        {CT, S::Left, LT}, {LT, S::Left, LA},  {LA, S::Left, LA},  {LA, S::Down, LL}, {LL, S::Right, RL},
        {RL, S::Up, RT},   {RT, S::Right, RA}, {RA, S::Up, RT},    {RL, S::Down, RL}, {LT, S::Down, LL},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::string(kLocationIds[c.from]) + " step " + std::to_string(int(c.step)));
        EXPECT_EQ(diagramNeighbour(kArmourDiagram, c.from, c.step), c.to);
    }
    // Every box can be reached from the head.
    std::vector<char> reached(kLocationCount);
    std::vector<int> queue{HD};
    while (!queue.empty()) {
        const int at = queue.back();
        queue.pop_back();
        // The exchange marks the box and returns the old mark, so a box's neighbours are queued
        // only on its first visit. That ends the loop even though edge steps lead back to the same
        // box. The marks are char because vector<bool> has no real reference to exchange.
        if (std::exchange(reached[static_cast<std::size_t>(at)], char(1)))
            continue;
        for (DiagramStep step : {S::Left, S::Right, S::Up, S::Down})
            queue.push_back(diagramNeighbour(kArmourDiagram, at, step));
    }
    EXPECT_EQ(std::count(reached.begin(), reached.end(), 1), kLocationCount);
}

// The boxes do not overlap, and the mech is seen from behind: its left side on the left.
TEST(ArmourDiagram, BoxesStandApartWithTheLeftSideOnTheLeft)
{
    const DiagramGrid& grid = kArmourDiagram;
    // One entry for each grid square, -1 while free and then the number of the location covering
    // it, so that an overlap can name both boxes.
    std::vector<std::vector<int>> owner(static_cast<std::size_t>(grid.rows),
                                        std::vector<int>(static_cast<std::size_t>(grid.columns), -1));
    for (std::size_t i = 0; i < grid.cells.size(); ++i) {
        const DiagramCell& cell = grid.cells[i];
        // Cells are stored by location number; the column lookup below and the row comparison for
        // the wide table rely on it.
        EXPECT_EQ(cell.location, static_cast<int>(i));
        EXPECT_GE(cell.rowSpan, 5) << "four lines of text and room around them";
        // These bounds are asserted because the loop below writes to owner at the cell's rows and
        // column.
        ASSERT_LE(cell.row + cell.rowSpan, grid.rows);
        ASSERT_LT(cell.column, grid.columns);
        for (int row = cell.row; row < cell.row + cell.rowSpan; ++row) {
            int& at = owner[static_cast<std::size_t>(row)][static_cast<std::size_t>(cell.column)];
            EXPECT_EQ(at, -1) << kLocationIds[i] << " overlaps " << (at >= 0 ? kLocationIds[at] : "");
            at = cell.location;
        }
    }
    const auto column = [&](int location) { return grid.cells[static_cast<std::size_t>(location)].column; };
    EXPECT_LT(column(LA), column(LT));
    EXPECT_LT(column(LT), column(CT));
    EXPECT_LT(column(CT), column(RT));
    EXPECT_LT(column(RT), column(RA));
    EXPECT_LT(column(LL), column(RL));
    EXPECT_EQ(column(HD), column(CT));

    // The slot table has every location once, its left side in the first column.
    std::vector<int> seen;
    // Only the first count entries of a column's array are in use.
    for (const SlotTableColumn& c : kSlotTable)
        seen.insert(seen.end(), c.locations.begin(), c.locations.begin() + c.count);
    std::sort(seen.begin(), seen.end());
    // After sorting, a missing or repeated location breaks the equality. The expected list is in
    // ascending order of location number.
    EXPECT_EQ(seen, (std::vector<int>{HD, RT, CT, LT, RA, LA, RL, LL}));
    EXPECT_EQ(kSlotTable.front().locations[0], LA);

    // The wide one stands under the diagram: each block in its box's column, in the boxes'
    // order down it.
    std::vector<int> wide;
    for (std::size_t c = 0; c < kWideSlotTable.size(); ++c) {
        for (int i = 0; i < kWideSlotTable[c].count; ++i) {
            const int location = kWideSlotTable[c].locations[static_cast<std::size_t>(i)];
            wide.push_back(location);
            // The index of a wide table column is also a diagram column, so the two must change
            // together.
            EXPECT_EQ(column(location), int(c)) << kLocationIds[static_cast<std::size_t>(location)];
            if (i > 0) {
                const int above = kWideSlotTable[c].locations[static_cast<std::size_t>(i - 1)];
                EXPECT_LT(grid.cells[static_cast<std::size_t>(above)].row,
                          grid.cells[static_cast<std::size_t>(location)].row);
            }
        }
    }
    std::sort(wide.begin(), wide.end());
    EXPECT_EQ(wide, (std::vector<int>{HD, RT, CT, LT, RA, LA, RL, LL}));
}

// `--sheet` prints the model's figures: each location's row of the armour table and each
// slot's name are the sheet's own.
TEST(SheetText, EverySamplesTableIsTheModels)
{
    for (const char* name : {"atl1", "tbr1", "jen1", "xyz1"}) {
        SCOPED_TRACE(name);
        MechVariant variant;
        ASSERT_EQ(variant.Load((std::string(TALLY_SAMPLES_DIR) + "/" + name + ".mek").c_str()), 1);
        const RecordSheet sheet = buildRecordSheet(variant);
        std::ostringstream out;
        writeSheetText(sheet, out);
        const std::string text = out.str();
        for (int i = 0; i < kLocationCount; ++i) {
            const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
            // Writes a missing figure as a dash, just as the printed table does.
            const auto figure = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("-"); };
            // Takes the first line that starts with the location's id and a space; the + 1 steps
            // over the newline. If there is none, npos + 1 wraps to 0 and reading starts at the
            // top of the text instead of throwing.
            std::istringstream fields(text.substr(text.find("\n" + std::string(kLocationIds[i]) + " ") + 1));
            std::string id, front, rear, total, max, structure;
            // The order of the table's columns. The id and total are read only to reach the fields
            // after them.
            fields >> id >> front >> rear >> total >> max >> structure;
            EXPECT_EQ(front, std::to_string(location.armorFront));
            EXPECT_EQ(rear, std::to_string(location.armorRear));
            EXPECT_EQ(max, figure(location.maxArmor));
            EXPECT_EQ(structure, figure(location.structure));
            for (const SlotRun& run : location.runs) {
                for (int slot = run.first; slot < run.first + run.length; ++slot) {
                    // Slots are numbered from 1 and padded to two characters, so index 8 is
                    // printed as " 9" and index 9 as "10". The run's name is repeated for every
                    // slot it covers.
                    const std::string cell = (slot < 9 ? " " : "") + std::to_string(slot + 1) + " " + run.name;
                    EXPECT_NE(text.find(cell), std::string::npos) << cell;
                }
            }
        }
    }
}

} // namespace
