// Two variants compared: rows matched by label and group name, differences marked and
// spelled out, armour and slots per location, and names alone never a difference.
#include "Compare.h"

#include "MechTestSupport.h"

#include <sstream>

namespace {

// Builds small variants with MekBuilder and checks the rows, armour, slots and text that comparing
// them gives. The fixture loads one variant into left and one into right, makes a source of each
// and hands both to compareVariants; a further call overwrites both. Tests then pick rows by label
// through row() or take the marked ones through differingRows(). Towards the end compareSeveral is
// held against the two-way result on sample files, then checked with three variants, the first of
// them being the base.
class CompareTest : public ::testing::Test {
protected:
    // A failed load is recorded by EXPECT and the comparison still runs, so one cause can show up
    // as several failures. The file names matter too, as the chassis follows from them.
    VariantComparison compare(const MekBuilder& a, const MekBuilder& b, const std::string& nameA = "atl1.mek",
                              const std::string& nameB = "atl2.mek")
    {
        EXPECT_EQ(loadInto(left, a, nameA), 1);
        EXPECT_EQ(loadInto(right, b, nameB), 1);
        return compareVariants(compareSourceOf(left, nameA), compareSourceOf(right, nameB));
    }

    // Gives the first row with that label, so it cannot tell same-named groups apart. The
    // reference points into c, which must outlive it; a missing label fails the test and gives a
    // static empty row, so the caller's next checks still read a valid object.
    static const CompareRow& row(const VariantComparison& c, const std::string& label)
    {
        for (const CompareRow& r : c.rows)
            if (r.label == label)
                return r;
        ADD_FAILURE() << "no row " << label;
        static const CompareRow none;
        return none;
    }

    static std::vector<std::string> differingRows(const VariantComparison& c)
    {
        std::vector<std::string> labels;
        for (const CompareRow& r : c.rows)
            if (r.differs())
                labels.push_back(r.label);
        return labels;
    }

    // The span handed to Load only points at the bytes, so the vector has to live until Load
    // returns.
    static int loadInto(MechVariant& variant, const MekBuilder& mek, const std::string& name)
    {
        const std::vector<uint8_t> bytes = mek.bytes();
        return variant.Load(std::span<const unsigned char>(bytes.data(), bytes.size()), name.c_str());
    }

    MechVariant left;
    MechVariant right;
};

TEST_F(CompareTest, NamesAloneAreNoDifference)
{
    MekBuilder a = baselineMek();
    a.weapons = {3501};
    a.slots(MekBuilder::RT, {3501, 3501, 3501});
    MekBuilder b = a;
    b.variantName = "SOMETHING ELSE";
    const VariantComparison c = compare(a, b, "atl1.mek", "xyz9.mek");
    EXPECT_TRUE(c.same());
    EXPECT_NE(c.chassis[0], c.chassis[1]);
    EXPECT_EQ(c.variants[0], "TEST");
    EXPECT_EQ(c.variants[1], "SOMETHING ELSE");
    EXPECT_TRUE(differingRows(c).empty());
    EXPECT_TRUE(c.slots.empty());
    std::ostringstream text;
    writeComparisonText(c, text);
    EXPECT_NE(text.str().find("Same: every figure"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("\n> "), std::string::npos) << text.str();
}

TEST_F(CompareTest, EveryDifferingFigureMarkedWithItsDifference)
{
    MekBuilder a = baselineMek();
    a.weapons = {3501, 3502};
    a.slots(MekBuilder::RT, {3501, 3501, 3501}).slots(MekBuilder::LT, {3502, 3502});
    a.armor(MekBuilder::CT, 10, 5);
    MekBuilder b = baselineMek();
    b.weapons = {3501};
    b.slots(MekBuilder::RT, {7850, 3501, 3501, 3501}); // an XL engine starts in the right torso
    b.armor(MekBuilder::CT, 10, 7);
    b.jumpJets = 2;
    // 20 with the double flag set means ten double sinks, shown as 10 (20). They weigh what the
    // baseline's ten singles do, so the detail alone differs.
    b.heatSinks = 20;
    b.doubleHeatSinks = 1;
    b.slotCount(MekBuilder::HD, 6);

    const VariantComparison c = compare(a, b);
    EXPECT_FALSE(c.same());

    struct Expected {
        const char* label;
        bool detail, tons, slots;
        const char* difference;
    };
    // The engine goes from 8.5 to 4.5 tons, the jets add 1.0 and one LRM20 takes 10.0 away, so the
    // total moves by -4.0 + 1.0 - 10.0 = -13.0. Armour goes from 10 + 5 = 15 points to 10 + 7 = 17
    // at the same weight, which marks its detail alone.
    const Expected expected[] = {
        {"Cockpit and Sensors", false, false, false, ""},
        {"Engine", true, true, true, "200 → 200XL, -4.0, +1 slot"},
        {"Armor", true, false, false, "15 → 17"},
        {"Jump Jets", true, true, true, "only in B, +1.0, +2 slots"},
        {"Heat Sinks", true, false, false, "10 → 10 (20)"},
        {"LRM20", true, true, true, "LRM20 x2 → x1, -10.0, -3 slots"},
        {"Total", false, true, true, "-13.0"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.label);
        const CompareRow& r = row(c, e.label);
        EXPECT_EQ(r.detailDiffers, e.detail);
        EXPECT_EQ(r.tonsDiffers, e.tons);
        EXPECT_EQ(r.slotsDiffers, e.slots);
        // Total's text goes on with its slots, so it is checked by its beginning, the tons.
        if (std::string(e.label) != "Total")
            EXPECT_EQ(r.difference, e.difference);
        else
            EXPECT_TRUE(r.difference.starts_with(e.difference)) << r.difference;
    }
    // Jump jets only in B sit where B has them, between armour and heat sinks.
    std::vector<std::string> order;
    for (const CompareRow& r : c.rows)
        order.push_back(r.label);
    const auto at = [&](const char* label) { return std::find(order.begin(), order.end(), label) - order.begin(); };
    EXPECT_EQ(at("Jump Jets"), at("Armor") + 1);
    EXPECT_EQ(at("Heat Sinks"), at("Jump Jets") + 1);
    // Without jets A has no figures at all in this row, not figures of zero.
    EXPECT_FALSE(row(c, "Jump Jets").sides[0].has_value());

    const CompareArmour& ct = c.armour[CT];
    EXPECT_FALSE(ct.frontDiffers);
    EXPECT_TRUE(ct.rearDiffers);
    EXPECT_EQ(ct.difference, "+2 rear");
    EXPECT_FALSE(c.armour[HD].differs());

    // RT slot 1 went from the first LRM20 to the engine, LT lost the second LRM20.
    // The head's slot count comes first, then RT slot 1, which went from the first LRM20 to
    // the engine.
    ASSERT_GE(c.slots.size(), 2u);
    EXPECT_EQ(c.slots[0].location, HD);
    // A slot of -1 stands for the location's slot count; real slots count from 0, so the slot 0
    // below is RT slot 1.
    EXPECT_EQ(c.slots[0].slot, -1);
    EXPECT_EQ(c.slots[0].text[1], "6 slots");
    EXPECT_EQ(c.slots[1].location, RT);
    EXPECT_EQ(c.slots[1].slot, 0);
    EXPECT_EQ(c.slots[1].text[1], slotText(7850));
}

// The lists hold laser and launcher in opposite order, and B has one more laser and one more lot
// of ammunition. Codes 5600 and 5601 fall into one MLAS group, 13500 and 13501 into one LRM20 Ammo
// group, so the second of each raises a count and adds no row.
TEST_F(CompareTest, GroupsMatchedByNameWhateverTheirOrder)
{
    MekBuilder a = baselineMek();
    a.weapons = {5600, 3500};
    a.ammo = {13500};
    MekBuilder b = baselineMek();
    b.weapons = {3500, 5600, 5601};
    b.ammo = {13500, 13501};
    const VariantComparison c = compare(a, b);
    EXPECT_EQ(differingRows(c), (std::vector<std::string>{"MLAS", "LRM20 Ammo", "Total", "Unused tons, crits"}));
    EXPECT_EQ(row(c, "MLAS").difference, "MLAS x1 → x2, +1.0");
    EXPECT_EQ(row(c, "LRM20").difference, "");
    EXPECT_EQ(row(c, "LRM20 Ammo").kind, CompareRowKind::Ammo);
}

TEST_F(CompareTest, SameNamedGroupsPairInTheirOrder)
{
    // An entry whose 32-bit code is negative starts a group of its low 16 bits but joins
    // none: MLAS x2 then a second MLAS on A, MLAS then a second MLAS on B.
    constexpr int32_t kLoneMlas = static_cast<int32_t>(0xFFFF0000u | 5600u);
    MekBuilder a = baselineMek();
    a.weapons = {kLoneMlas, 5600, 5601, kLoneMlas};
    MekBuilder b = baselineMek();
    b.weapons = {kLoneMlas, 5600, kLoneMlas};
    const VariantComparison c = compare(a, b);
    std::vector<std::string> differences;
    // Both rows are labelled MLAS and row() would find just the first, so the weapon rows are
    // gathered in order. Nothing after the colon means a pair without a difference.
    for (const CompareRow& r : c.rows)
        if (r.kind == CompareRowKind::Weapon)
            differences.push_back(r.label + ": " + r.difference);
    EXPECT_EQ(differences, (std::vector<std::string>{"MLAS: MLAS x2 → x1, -1.0", "MLAS: "}));
}

TEST_F(CompareTest, AWeaponMovedToAnotherLocationIsADifferenceInTheSlotsAlone)
{
    MekBuilder a = baselineMek();
    a.weapons = {5600};
    a.slots(MekBuilder::RA, {5600});
    MekBuilder b = a;
    // Code 0 empties the slot b copied from a. The same laser then goes into the left arm, so the
    // weapon lists stay equal and no row has anything to mark.
    b.locations[MekBuilder::RA].slots[0] = 0;
    b.slots(MekBuilder::LA, {5600});
    const VariantComparison c = compare(a, b);
    EXPECT_TRUE(differingRows(c).empty());
    EXPECT_FALSE(c.same());
    ASSERT_EQ(c.slots.size(), 2u);
    EXPECT_EQ(c.slots[0].location, RA);
    EXPECT_EQ(c.slots[0].text[0], slotText(5600));
    EXPECT_EQ(c.slots[0].text[1], "-");
    EXPECT_EQ(c.slots[1].location, LA);
}

TEST_F(CompareTest, DifferencesOfFiguresNearTheEndsOf32BitsAreExact)
{
    // Tonnages whose tenths sit near either end of 32 bits: one side's unused weight wraps
    // over its limit, the other's under, and their difference is past what 32 bits hold.
    MekBuilder a = baselineMek();
    a.tonnage = 214748364;
    // The engine rating is tonnage times walk, 50 x 4 = 200 in the baseline; a walk of 0 keeps it
    // at 0 for a tonnage this large.
    a.walkMP = 0;
    MekBuilder b = a;
    b.tonnage = -214748364;
    const VariantComparison c = compare(a, b);
    const CompareRow& unused = row(c, "Unused tons, crits");
    ASSERT_TRUE(unused.sides[0] && unused.sides[1]);
    // A's unused weight before wrapping is 2147483640 + 13078 = 2147496718 tenths, and less 2^32
    // that is -2147470578. B's is -2147483640 - 13138 = -2147496778, and 2^32 more gives
    // 2147470518. The totals behind them, -13078 and 13138, lie 26216 tenths apart, the +2621.6 of
    // the Total row.
    EXPECT_EQ(unused.sides[0]->tons, -2147470578);
    EXPECT_EQ(unused.sides[1]->tons, 2147470518);
    EXPECT_EQ(unused.difference, "+429494109.6");
    EXPECT_EQ(row(c, "Total").difference, "+2621.6");
}

// Arguments are tenths of a ton. The sign cannot come from the whole part, since -5 has a whole
// part of 0 and must still read -0.5; zero takes no sign. The last value is -2^32, which 32 bits
// would cut to 0.
TEST(CompareText, TonsDifference)
{
    EXPECT_EQ(tonsDifferenceText(10), "+1.0");
    EXPECT_EQ(tonsDifferenceText(-5), "-0.5");
    EXPECT_EQ(tonsDifferenceText(-125), "-12.5");
    EXPECT_EQ(tonsDifferenceText(0), "0.0");
    EXPECT_EQ(tonsDifferenceText(-4294967296), "-429496729.6");
}

} // namespace

TEST(CompareSeveral, TwoAreComparedAsCompareVariantsDoes)
{
    std::vector<CompareSource> samples;
    for (const char* name : {"atl1", "atl2", "awe1", "jen1", "tbr1", "drw1"}) {
        MechVariant variant;
        ASSERT_EQ(variant.Load((std::string(TALLY_SAMPLES_DIR) + "/" + name + ".mek").c_str()), 1) << name;
        // The variant dies with this turn of the loop while its source stays in samples, so a
        // source has to hold by itself what the comparison needs.
        samples.push_back(compareSourceOf(variant, name));
    }
    // Each sample also meets itself and every pair is run both ways round, so equal variants and
    // swapped sides are covered.
    for (const CompareSource& a : samples) {
        for (const CompareSource& b : samples) {
            SCOPED_TRACE(a.title + " against " + b.title);
            const VariantComparison two = compareVariants(a, b);
            const SeveralComparison several = compareSeveral({a, b});
            EXPECT_EQ(several.same(), two.same());
            ASSERT_EQ(several.rows.size(), two.rows.size());
            for (std::size_t i = 0; i < two.rows.size(); ++i) {
                const CompareRow& r = two.rows[i];
                const SeveralRow& s = several.rows[i];
                EXPECT_EQ(s.label, r.label);
                EXPECT_EQ(s.cells[0].figures.has_value(), r.sides[0].has_value());
                EXPECT_EQ(s.cells[1].figures.has_value(), r.sides[1].has_value());
                // The first variant is the base, so its cell stays unmarked even where the two
                // differ.
                EXPECT_FALSE(s.cells[0].differs());
                EXPECT_EQ(std::make_tuple(s.cells[1].detailDiffers, s.cells[1].tonsDiffers, s.cells[1].slotsDiffers),
                          std::make_tuple(r.detailDiffers, r.tonsDiffers, r.slotsDiffers))
                    << r.label;
            }
            for (std::size_t l = 0; l < two.armour.size(); ++l) {
                EXPECT_EQ(bool(several.armour[l].frontDiffers[1]), two.armour[l].frontDiffers);
                EXPECT_EQ(bool(several.armour[l].rearDiffers[1]), two.armour[l].rearDiffers);
                EXPECT_EQ(several.armour[l].difference[1], two.armour[l].difference);
                EXPECT_EQ(several.armour[l].difference[0], "");
            }
            ASSERT_EQ(several.slots.size(), two.slots.size());
            for (std::size_t i = 0; i < two.slots.size(); ++i) {
                EXPECT_EQ(std::make_pair(several.slots[i].location, several.slots[i].slot),
                          std::make_pair(two.slots[i].location, two.slots[i].slot));
                EXPECT_EQ(several.slots[i].text,
                          (std::vector<std::string>{two.slots[i].text[0], two.slots[i].text[1]}));
            }
        }
    }
}

TEST_F(CompareTest, SeveralAreEachMarkedAgainstTheFirst)
{
    const MekBuilder first = baselineMek();
    MekBuilder jumping = baselineMek();
    jumping.jumpJets = 2;
    MekBuilder armoured = baselineMek();
    armoured.armor(MekBuilder::CT, 10, 7);
    MechVariant third;
    ASSERT_EQ(loadInto(left, first, "a.mek"), 1);
    ASSERT_EQ(loadInto(right, jumping, "b.mek"), 1);
    ASSERT_EQ(loadInto(third, armoured, "c.mek"), 1);
    const SeveralComparison c = compareSeveral(
        {compareSourceOf(left, "a.mek"), compareSourceOf(right, "b.mek"), compareSourceOf(third, "c.mek")});
    ASSERT_EQ(c.count(), 3u);
    EXPECT_FALSE(c.same());

    const auto rowNamed = [&c](const std::string& label) -> const SeveralRow& {
        for (const SeveralRow& r : c.rows)
            if (r.label == label)
                return r;
        ADD_FAILURE() << "no row " << label;
        static const SeveralRow none;
        return none;
    };
    // Only the second has jump jets: its cell is marked, the third's (as the first, none) not.
    const SeveralRow& jets = rowNamed("Jump Jets");
    ASSERT_EQ(jets.cells.size(), 3u);
    EXPECT_FALSE(jets.cells[0].figures || jets.cells[2].figures);
    EXPECT_TRUE(jets.cells[1].figures && jets.cells[1].differs());
    // The text names the base by its title where the two-way form says "only in B".
    EXPECT_EQ(jets.cells[1].difference, "not in a.mek, +1.0, +2 slots");
    EXPECT_FALSE(jets.cells[2].differs());
    // The third's armour differs from the first's, the second's not.
    const SeveralRow& armour = rowNamed("Armor");
    EXPECT_EQ(std::make_tuple(armour.cells[1].differs(), armour.cells[2].differs()), std::make_tuple(false, true));
    EXPECT_EQ(armour.cells[2].difference, "0 → 17, +1.0");
    EXPECT_EQ(c.armour[CT].rearDiffers, (std::vector<char>{0, 0, 1}));
    EXPECT_EQ(c.armour[CT].difference, (std::vector<std::string>{"", "", "+10 front, +7 rear"}));
}
