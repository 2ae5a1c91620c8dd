// The directory listing: order of nodes and leaves, what is listed, and what survives odd
// directories and entries.
#include "VariantListing.h"

#include "MechVariant.h"
#include "MekBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> variantNamed(const std::string& name)
{
    MekBuilder mek;
    mek.variantName = name;
    return mek.bytes();
}

std::string directoryOf(const TempDir& dir) { return dir.path().string() + "/"; }

// The listing without its root, one line per node and per leaf, leaves indented.
std::vector<std::string> outline(const VariantListing& listing)
{
    std::vector<std::string> lines;
    for (const ChassisNode& node : listing.nodes) {
        lines.push_back(node.text);
        for (const VariantLeaf& leaf : node.leaves)
            lines.push_back("  " + leaf.text);
    }
    return lines;
}

std::vector<std::string> fileNames(const VariantListing& listing)
{
    std::vector<std::string> names;
    for (const ChassisNode& node : listing.nodes) {
        for (const VariantLeaf& leaf : node.leaves)
            names.push_back(leaf.fileName);
    }
    return names;
}

bool makeSymlink(const fs::path& target, const fs::path& link)
{
    std::error_code error;
    fs::create_symlink(target, link, error);
    return !error;
}

} // namespace

TEST(VariantListing, NodesStandInTheOrderTheirChassisWereFirstMet)
{
    TempDir dir;
    dir.write("atl1.mek", variantNamed("AS7-D"));
    dir.write("awe1.mek", variantNamed("AWS-8Q"));
    dir.write("atl2.mek", variantNamed("AS7-K"));

    const VariantListing listing = listVariants(directoryOf(dir));

    EXPECT_EQ(listing.rootText, directoryOf(dir));
    EXPECT_EQ(outline(listing), (std::vector<std::string>{"ATLAS", "  AS7-D (atl1.mek)", "  AS7-K (atl2.mek)",
                                                          "AWESOME", "  AWS-8Q (awe1.mek)"}));
}

TEST(VariantListing, EntriesAreVisitedByNameIgnoringCase)
{
    // Byte order would meet ATL, Bhk, then awe; table order would put Corsair before CRAB. The
    // unknown chassis, met first (aaa1), stands last all the same.
    TempDir dir;
    for (const char* name : {"Bhk1.mek", "awe1.mek", "ATL1.mek", "csr1.mek", "crb1.mek", "aaa1.mek"})
        dir.write(name, variantNamed("V"));

    const VariantListing listing = listVariants(directoryOf(dir));

    std::vector<std::string> nodes;
    for (const ChassisNode& node : listing.nodes)
        nodes.push_back(node.text);
    EXPECT_EQ(nodes, (std::vector<std::string>{"ATLAS", "AWESOME", "BATTLE HAWK", "CRAB",
                                               "Corsair Aerotech (CENTURION)", "(UNKNOWN CHASSIS)"}));
}

TEST(VariantListing, LeavesAreSortedByTheirWholeTextIgnoringCase)
{
    TempDir dir;
    dir.write("atl1.mek", variantNamed("zeta"));
    dir.write("atl2.mek", variantNamed("Alpha"));
    dir.write("ATL4.MEK", variantNamed("Beta"));
    dir.write("atl3.mek", variantNamed("beta"));
    // Equal but for letter case: byte order decides, whatever order the files were met in.
    dir.write("ATL5.MEK", variantNamed("aB"));
    dir.write("atl5.mek", variantNamed("Ab"));

    const VariantListing listing = listVariants(directoryOf(dir));

    EXPECT_EQ(outline(listing),
              (std::vector<std::string>{"ATLAS", "  Ab (atl5.mek)", "  aB (atl5.mek)", "  Alpha (atl2.mek)",
                                        "  beta (atl3.mek)", "  Beta (atl4.mek)", "  zeta (atl1.mek)"}));
    EXPECT_EQ(fileNames(listing)[0], "atl5.mek");
    EXPECT_EQ(fileNames(listing)[1], "ATL5.MEK");
}

TEST(VariantListing, OrderIgnoresLetterCaseAsUpperCaseAndBreaksTiesByBytes)
{
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"a", "B", true},        {"B", "a", false},      {"ATL", "atl", true}, // equal ignoring case: byte order
        {"atl", "ATL", false},   {"atl", "atl", false},  {"at", "atl", true},
        {"atlz", "atl_", true},                          // compared as upper case, 'Z' stands before '_'
        {"atl_", "atlz", false}, {"a\xff", "ab", false}, // bytes of 0x80 and above after every letter
    };
    for (const Case& c : cases)
        EXPECT_EQ(lessIgnoringCase(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(VariantListing, GroupingAListOfNamesGivesWhatTheDirectoryGives)
{
    // The same files as a directory and as (name, bytes) pairs in another order, with names
    // that are no variants among them: one listing, and only the variants are loaded, into
    // one variant object.
    TempDir dir;
    const std::vector<std::string> names = {"readme.txt", "awe1.mek", "ATL2.MEK", "xyz.mek",
                                            "atl1.mek",   "bhk.mekx", "Awe3.Mek", "atl(2).mek"};
    std::vector<std::vector<uint8_t>> bytes;
    for (const std::string& name : names) {
        bytes.push_back(variantNamed("V " + name));
        dir.write(name, bytes.back());
    }
    bytes[4].resize(10); // short: a partial record, as from the file
    dir.write(names[4], bytes[4]);
    dir.write("awe3.mek.bak", {}); // in the directory only; not listed either way

    std::vector<std::string> loaded;
    std::vector<const MechVariant*> variants;
    const VariantListing grouped = groupVariants(directoryOf(dir), names, [&](MechVariant& variant, std::size_t entry) {
        loaded.push_back(names[entry]);
        variants.push_back(&variant);
        return variant.Load(std::span<const unsigned char>(bytes[entry]), names[entry].c_str());
    });
    const VariantListing listed = listVariants(directoryOf(dir));

    EXPECT_EQ(grouped.rootText, listed.rootText);
    EXPECT_EQ(outline(grouped), outline(listed));
    EXPECT_EQ(fileNames(grouped), fileNames(listed));
    EXPECT_EQ(loaded,
              (std::vector<std::string>{"atl(2).mek", "atl1.mek", "ATL2.MEK", "awe1.mek", "Awe3.Mek", "xyz.mek"}));
    EXPECT_TRUE(std::all_of(variants.begin(), variants.end(), [&](const MechVariant* v) { return v == variants[0]; }));
}

TEST(VariantListing, AListingShownAsItFillsIsAtEachStepTheListingOfWhatWasAdded)
{
    // Files added one at a time in walk order, the changed nodes sorted after each: every step
    // shows what listing the files so far would give, and names the one node it touched. Two
    // leaves of one text (names equal but for case) keep their walk order through the resorts.
    const std::vector<std::string> names = {"atl2.mek", "ATL1.MEK", "atl1.mek", "awe1.mek",
                                            "atl3.mek", "hch1.mek", "awe0.mek"};
    const std::vector<std::string> variantNames = {"Same", "Same", "Same", "V", "A", "V", "V"};
    const auto bytesOf = [&](std::size_t entry) { return variantNamed(variantNames[entry]); };
    const auto load = [&](MechVariant& variant, std::size_t entry) {
        const std::vector<uint8_t> bytes = bytesOf(entry);
        return variant.Load(std::span<const unsigned char>(bytes), names[entry].c_str());
    };
    const std::vector<std::size_t> order = walkOrder(names);
    VariantListingBuilder builder("/v/");
    MechVariant variant;
    for (std::size_t step = 0; step < order.size(); ++step) {
        const std::size_t entry = order[step];
        builder.add(names[entry], variant, load(variant, entry));
        const std::vector<std::size_t> changed = builder.sortChangedNodes();
        ASSERT_EQ(changed.size(), 1u) << names[entry];
        EXPECT_EQ(builder.listing().nodes[changed[0]].chassisIndex, listedChassisOf(names[entry])) << names[entry];

        std::vector<std::string> sofar;
        for (std::size_t i = 0; i <= step; ++i)
            sofar.push_back(names[order[i]]);
        const VariantListing expected = groupVariants("/v/", sofar, [&](MechVariant& v, std::size_t i) {
            const std::size_t original = order[i];
            const std::vector<uint8_t> bytes = bytesOf(original);
            return v.Load(std::span<const unsigned char>(bytes), names[original].c_str());
        });
        EXPECT_EQ(outline(builder.listing()), outline(expected)) << "after " << names[entry];
        EXPECT_EQ(fileNames(builder.listing()), fileNames(expected)) << "after " << names[entry];
    }
    EXPECT_TRUE(builder.sortChangedNodes().empty());
    EXPECT_EQ(
        fileNames(std::move(builder).finish()),
        (std::vector<std::string>{"atl3.mek", "ATL1.MEK", "atl1.mek", "atl2.mek", "awe0.mek", "awe1.mek", "hch1.mek"}));
}

TEST(VariantListing, GroupingKeepsTheOrderWhenLoadsFail)
{
    // Nothing on disk: every load fails, so the nodes are named from the table and the leaves
    // have empty names; the order is still the walk's.
    const std::vector<std::string> names = {"awe1.mek", "ATL2.MEK", "atl1.mek"};
    const VariantListing listing = groupVariants(
        "/nowhere/", names, [](MechVariant& variant, std::size_t) { return variant.Load("/nowhere/x.mek"); });
    EXPECT_EQ(outline(listing),
              (std::vector<std::string>{"ATLAS", "   (atl1.mek)", "   (atl2.mek)", "AWESOME", "   (awe1.mek)"}));
    EXPECT_EQ(groupVariants("", names, [](MechVariant&, std::size_t) { return 0; }).rootText, "(no directory set)");
}

TEST(VariantListing, LeavesInNaturalOrderTheWalkFoldedToUpperCase)
{
    // The walk (which orders the nodes) folds to upper case; the leaves stand in natural
    // order, which folds to lower case, so '_', '[', '\\', ']', '^' and '`' stand before the
    // letters there, and runs of digits compare by value. Ties by bytes in both.
    struct Case {
        const char* a;
        const char* b;
        bool walkLess;
        bool leafLess;
    };
    const Case cases[] = {
        {"a_d", "abc", false, true},    {"abc", "a_d", true, false},
        {"A_D", "abc", false, true},    {"[x", "a", false, true},
        {"a`", "aB", false, true},      {"a^", "a]", false, false},
        {"a]", "a^", true, true},                                   // no letters: byte order either way
        {"a", "B", true, true},         {"ATL", "atl", true, true}, // equal ignoring case: byte order
        {"atl", "ATL", false, false},   {"at", "atl", true, true},
        {"a\xff", "ab", false, false},                                  // bytes of 0x80 and above after every letter
        {"Mk 2", "Mk 10", false, true}, {"#119", "#1099", false, true}, // digits: by value among leaves
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lessIgnoringCase(c.a, c.b), c.walkLess) << c.a << " < " << c.b << " (walk)";
        EXPECT_EQ(lessLeafText(c.a, c.b), c.leafLess) << c.a << " < " << c.b << " (leaves)";
    }

    TempDir dir;
    dir.write("at_1.mek", variantNamed("V")); // unknown chassis "at_"
    dir.write("atl1.mek", variantNamed("abc"));
    dir.write("atl2.mek", variantNamed("a_d"));
    dir.write("atl3.mek", variantNamed("A[1"));
    dir.write("atl4.mek", variantNamed("abc 10"));
    dir.write("atl5.mek", variantNamed("abc 9"));
    EXPECT_EQ(
        outline(listVariants(directoryOf(dir))),
        (std::vector<std::string>{"ATLAS", "  A[1 (atl3.mek)", "  a_d (atl2.mek)", "  abc (atl1.mek)",
                                  "  abc 9 (atl5.mek)", "  abc 10 (atl4.mek)", "(UNKNOWN CHASSIS)", "  V (at_1.mek)"}));
}

TEST(VariantListing, LeavesCarryTheRowsOfTheirRecordSheet)
{
    struct Case {
        const char* sample;
        int32_t tonnage, walk, jump;
        int totalTons, freeTons, freeSlots;
        std::size_t notes;
        bool warns;
    };
    const Case cases[] = {
        {"atl1.mek", 100, 3, 0, 1000, 0, 11, 0, false},
        {"atl2.mek", 100, 3, 0, 1010, -10, 14, 1, true}, // over the tonnage
        {"tbr1.mek", 75, 5, 0, 755, -5, 9, 1, true},
        {"cmd1.mek", 25, 6, 0, 240, 10, 41, 0, false},
    };
    TempDir dir;
    for (const Case& c : cases)
        fs::copy_file(fs::path(TALLY_SAMPLES_DIR) / c.sample, dir.path() / c.sample);
    dir.write("jen1.mek", std::vector<uint8_t>(3, 0)); // short of a variant: refused by its length
    fs::create_directory(dir.path() / "x.mek");        // cannot be read at all

    const VariantListing listing = listVariants(directoryOf(dir), true);
    const auto leafOf = [&](const std::string& name) -> const VariantLeaf* {
        for (const ChassisNode& node : listing.nodes)
            for (const VariantLeaf& leaf : node.leaves)
                if (leaf.fileName == name)
                    return &leaf;
        return nullptr;
    };
    for (const Case& c : cases) {
        const VariantLeaf* leaf = leafOf(c.sample);
        ASSERT_TRUE(leaf) << c.sample;
        ASSERT_TRUE(leaf->row) << c.sample;
        const VariantRow& f = *leaf->row;
        EXPECT_TRUE(f.readable) << c.sample;
        EXPECT_EQ(f.file, c.sample);
        EXPECT_EQ(std::make_tuple(f.tonnage, f.walk, f.jump), std::make_tuple(c.tonnage, c.walk, c.jump)) << c.sample;
        EXPECT_EQ(std::make_tuple(f.totalTons, f.freeTons, f.freeSlots),
                  std::make_tuple(c.totalTons, c.freeTons, c.freeSlots))
            << c.sample;
        EXPECT_EQ(f.notes.size(), c.notes) << c.sample;
        EXPECT_EQ(f.overTonnage(), c.freeTons < 0) << c.sample;
        EXPECT_EQ(f.warns(), c.warns) << c.sample;
    }
    ASSERT_TRUE(leafOf("jen1.mek") && leafOf("x.mek"));
    ASSERT_TRUE(leafOf("jen1.mek")->row && leafOf("x.mek")->row);
    EXPECT_FALSE(leafOf("jen1.mek")->row->readable);
    EXPECT_EQ(leafOf("jen1.mek")->row->reason, "it ends after 3 bytes; a variant needs at least 344");
    EXPECT_TRUE(leafOf("jen1.mek")->row->warns());
    EXPECT_FALSE(leafOf("x.mek")->row->readable);
    EXPECT_EQ(leafOf("x.mek")->row->reason, "it is a folder, not a file");
    EXPECT_TRUE(leafOf("x.mek")->row->warns());

    // Without rows (as the terminal lists) no file is read twice.
    for (const ChassisNode& node : listVariants(directoryOf(dir)).nodes)
        for (const VariantLeaf& leaf : node.leaves)
            EXPECT_FALSE(leaf.row) << leaf.fileName;
}

TEST(VariantListing, UnknownPrefixesShareOneNode)
{
    TempDir dir;
    for (const char* name : {"xyz1.mek", "q.mek", "12.mek", "(x).mek"})
        dir.write(name, variantNamed("V"));

    const VariantListing listing = listVariants(directoryOf(dir));

    ASSERT_EQ(listing.nodes.size(), 1u);
    EXPECT_EQ(listing.nodes[0].chassisIndex, 65);
    EXPECT_EQ(listing.nodes[0].text, "(UNKNOWN CHASSIS)");
    EXPECT_EQ(listing.nodes[0].leaves.size(), 4u);
}

TEST(VariantListing, EntriesThatCannotBeReadAreListedWithAnEmptyName)
{
    TempDir dir;
    fs::create_directory(dir.path() / "x.mek");
    dir.write("atl5.mek", {});
    if (!makeSymlink(dir.path() / "nowhere.mek.gone", dir.path() / "atl6.mek")
        || !makeSymlink(dir.path() / "awe1.mek", dir.path() / "awe1.mek"))
        GTEST_SKIP() << "no symbolic links here";

    const VariantListing listing = listVariants(directoryOf(dir));

    // awe1.mek is a link to itself, so AWESOME comes from the table, not from a record.
    EXPECT_EQ(outline(listing), (std::vector<std::string>{"ATLAS", "   (atl5.mek)", "   (atl6.mek)", "AWESOME",
                                                          "   (awe1.mek)", "(UNKNOWN CHASSIS)", "   (x.mek)"}));
}

TEST(VariantListing, LeavesKeepTheRealFileNameForOpening)
{
    TempDir dir;
    dir.write("ATL3.MEK", variantNamed("AS7-D"));
    dir.write("awe(2).mek", variantNamed("Custom (B)"));

    const VariantListing listing = listVariants(directoryOf(dir));

    EXPECT_EQ(outline(listing),
              (std::vector<std::string>{"ATLAS", "  AS7-D (atl3.mek)", "AWESOME", "  Custom (B) (awe(2).mek)"}));
    for (const std::string& name : fileNames(listing))
        EXPECT_TRUE(fs::is_regular_file(listing.rootText + name)) << name;
}

TEST(VariantListing, LongLeafTextIsKeptWhole)
{
    TempDir dir;
    const std::string variantName(50, 'N'); // fills the trailer's name with no terminator
    const std::string fileName = "atl" + std::string(243, 'x') + ".MEK";
    dir.write(fileName, variantNamed(variantName));

    const VariantListing listing = listVariants(directoryOf(dir));

    ASSERT_EQ(listing.leafCount(), 1u);
    EXPECT_EQ(listing.nodes[0].leaves[0].text, variantName + " (atl" + std::string(243, 'x') + ".mek)");
}

TEST(VariantListing, OnlyNamesMatchingStarDotMekAreListed)
{
    TempDir dir;
    for (const char* name : {"a.MeK", "b.mek", ".mek", "atl\xff.mek", "c.mekx", "d.mek.bak", "emek", "f.txt"})
        dir.write(name, variantNamed("V"));
    fs::create_directories(dir.path() / "sub" / "inner.mek");

    const VariantListing listing = listVariants(directoryOf(dir));

    std::vector<std::string> names = fileNames(listing);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".mek", "a.MeK", "atl\xff.mek", "b.mek"}));
}

TEST(VariantListing, DirectoriesThatListNothingGiveTheRootAlone)
{
    TempDir dir;
    const std::string base = dir.path().string();
    fs::create_directory(dir.path() / "empty");
    dir.write("plain.mek", variantNamed("V"));
    const bool linked = makeSymlink(dir.path() / "loop", dir.path() / "loop");

    struct Case {
        std::string directory;
        std::string rootText;
    };
    std::vector<Case> cases = {
        {base + "/empty/", base + "/empty/"},
        {base + "/empty", base + "/empty/"}, // a separator is added
        {base + "/missing", base + "/missing/"},
        {base + "/plain.mek", base + "/plain.mek/"}, // a file, not a directory
        {"", "(no directory set)"},
        {"(no directory set)", "(no directory set)"},
    };
    if (linked)
        cases.push_back({base + "/loop/", base + "/loop/"});

    for (const Case& c : cases) {
        const VariantListing listing = listVariants(c.directory);
        EXPECT_EQ(listing.rootText, c.rootText) << c.directory;
        EXPECT_TRUE(listing.nodes.empty()) << c.directory;
    }
}

TEST(VariantListing, BackslashCountsAsTheTrailingSeparator)
{
    EXPECT_EQ(withTrailingSeparator("C:\\mechs\\"), "C:\\mechs\\");
    EXPECT_EQ(withTrailingSeparator("mechs/"), "mechs/");
}
