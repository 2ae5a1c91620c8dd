// The edits a view makes as it follows a directory, against a fresh listing of that directory:
// whatever files come, go, are renamed or rewritten, in bursts of any size, the edited listing
// is the one listVariants gives.
#include "ListingEdits.h"

#include "MechVariant.h"
#include "MekBuilder.h"
#include "RandomMek.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// File names that meet in every way the order knows: one chassis and several, names equal
// but for letter case, and names the walk (upper case) and the leaves (lower case) order
// differently ('_' stands between the upper- and the lower-case letters).
const char* const kFileNames[] = {"atl1.mek", "ATL1.MEK", "atl2.mek", "Atl10.mek", "awe1.mek", "AWE1.mek",
                                  "zeu1.mek", "a.mek",    "_1.mek",   "XYZ.MEK",   "xyz.mek"};
// Variant names alike in the same ways, and the empty one.
const char* const kVariantNames[] = {"AS7-D", "as7-d", "AS7", "AS7-K", "", "Custom (B)", "a_d", "abc"};

std::vector<uint8_t> randomContents(randommek::Random& random)
{
    if (random.chance(10))
        return randommek::randomBytes(random); // mostly unreadable: an empty variant name
    if (random.chance(10))
        return randommek::randomMek(random).bytes();
    MekBuilder mek;
    mek.variantName = random.pick(kVariantNames);
    return mek.bytes();
}

// Every fact of the listing that its order and its texts decide, one line each.
std::vector<std::string> outline(const VariantListing& listing)
{
    std::vector<std::string> lines{listing.rootText};
    for (const ChassisNode& node : listing.nodes) {
        lines.push_back(std::to_string(node.chassisIndex) + " " + node.text);
        for (const VariantLeaf& leaf : node.leaves)
            lines.push_back("  " + leaf.text + " | " + leaf.fileName + " | " + std::to_string(leaf.variantNameLength));
    }
    return lines;
}

// A directory and the listing that follows it by edits, as the pane keeps one.
class FollowedDirectory {
public:
    FollowedDirectory() : m_directory(m_dir.path().string() + "/"), m_listing(listVariants(m_directory)) {}

    const std::string& directory() const { return m_directory; }
    const VariantListing& listing() const { return m_listing; }
    const std::set<std::string>& present() const { return m_present; }

    void write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        m_dir.write(name, bytes);
        m_present.insert(name);
        m_changed.insert(name);
    }
    void remove(const std::string& name)
    {
        fs::remove(m_dir.path() / name);
        m_present.erase(name);
        m_removed.insert(name);
    }
    // Over `to` when it is there: `to` is then rewritten, as the directory's events tell it.
    void rename(const std::string& from, const std::string& to)
    {
        fs::rename(m_dir.path() / from, m_dir.path() / to);
        m_present.erase(from);
        m_present.insert(to);
        m_removed.insert(from);
        m_changed.insert(to);
    }

    // What a view does with one burst of changes: the files that went are taken out, the ones
    // that came or changed read again and put in their places, then the nodes are ordered.
    void applyBurst()
    {
        for (const std::string& name : m_removed) {
            if (m_present.count(name))
                continue; // came back within the burst: read again below
            if (const std::optional<LeafPlace> place = findLeaf(m_listing, name))
                removeLeaf(m_listing, *place);
        }
        MechVariant variant;
        for (const std::string& name : m_changed) {
            if (!m_present.count(name))
                continue;
            if (const std::optional<LeafPlace> place = findLeaf(m_listing, name))
                removeLeaf(m_listing, *place);
            const int loaded = variant.Load((m_directory + name).c_str());
            insertLeaf(m_listing, makeLeaf(name, variant, loaded, false));
        }
        m_removed.clear();
        m_changed.clear();
        sortNodes(m_listing);
    }

private:
    TempDir m_dir;
    std::string m_directory;
    VariantListing m_listing;
    std::set<std::string> m_present;
    std::set<std::string> m_removed;
    std::set<std::string> m_changed;
};

std::string randomName(randommek::Random& random) { return random.pick(kFileNames); }

std::string anyPresent(randommek::Random& random, const std::set<std::string>& present)
{
    auto it = present.begin();
    std::advance(it, random.below(uint32_t(present.size())));
    return *it;
}

} // namespace

TEST(ListingEdits, AnySequenceOfChangesGivesTheListingAFreshReadGives)
{
    constexpr int kSequences = 40;
    constexpr int kBursts = 25;
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        randommek::Random random(0x11571u + uint32_t(sequence));
        FollowedDirectory folder;
        std::vector<std::string> history; // what happened, to tell a failure's story
        for (int burst = 0; burst < kBursts; ++burst) {
            for (uint32_t change = 1 + random.below(3); change > 0; --change) {
                const uint32_t kind = folder.present().empty() ? 0 : random.below(4);
                if (kind == 0 || kind == 3) {
                    // Added, or rewritten in place when the name is there.
                    const std::string name = kind == 0 ? randomName(random) : anyPresent(random, folder.present());
                    folder.write(name, randomContents(random));
                    history.push_back("write " + name);
                } else if (kind == 1) {
                    const std::string name = anyPresent(random, folder.present());
                    folder.remove(name);
                    history.push_back("remove " + name);
                } else {
                    const std::string from = anyPresent(random, folder.present());
                    const std::string to = randomName(random);
                    if (to == from)
                        continue;
                    folder.rename(from, to);
                    history.push_back("rename " + from + " " + to);
                }
            }
            history.push_back("--");
            folder.applyBurst();

            ASSERT_EQ(outline(folder.listing()), outline(listVariants(folder.directory())))
                << "sequence " << sequence << ", burst " << burst << ", after:\n"
                << testing::PrintToString(history);
        }
    }
}

TEST(ListingEdits, EachEditSaysWhereItTookOrPutTheLeaf)
{
    TempDir dir;
    const std::string directory = dir.path().string() + "/";
    MekBuilder mek;
    mek.variantName = "AS7-D";
    dir.write("atl1.mek", mek.bytes());
    VariantListing listing = listVariants(directory);

    MechVariant variant;
    mek.variantName = "AS7-A";
    const std::string atl2 = dir.write("atl2.mek", mek.bytes());
    const LeafInsertion before = insertLeaf(listing, makeLeaf("atl2.mek", variant, variant.Load(atl2.c_str()), false));
    EXPECT_EQ(before.place, (LeafPlace{0, 0}));
    EXPECT_FALSE(before.nodeAdded);

    // A new chassis: its node at the end until sortNodes, which tells where each node was.
    const std::string asa = dir.write("asa1.mek", mek.bytes());
    const LeafInsertion added = insertLeaf(listing, makeLeaf("asa1.mek", variant, variant.Load(asa.c_str()), false));
    EXPECT_EQ(added.place, (LeafPlace{1, 0}));
    EXPECT_TRUE(added.nodeAdded);
    EXPECT_EQ(sortNodes(listing), (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(sortNodes(listing), std::vector<std::size_t>{}); // in order: nothing moved

    EXPECT_EQ(findLeaf(listing, "atl1.mek"), (LeafPlace{1, 1}));
    EXPECT_EQ(findLeaf(listing, "ATL1.MEK"), std::nullopt); // the directory's own bytes
    EXPECT_EQ(findLeaf(listing, "atl3.mek"), std::nullopt);

    const LeafRemoval last = removeLeaf(listing, LeafPlace{0, 0});
    EXPECT_EQ(last.leaf.fileName, "asa1.mek");
    EXPECT_TRUE(last.nodeRemoved);
    const LeafRemoval first = removeLeaf(listing, LeafPlace{0, 0});
    EXPECT_EQ(first.leaf.fileName, "atl2.mek");
    EXPECT_FALSE(first.nodeRemoved);
    ASSERT_EQ(listing.nodes.size(), 1u);
    EXPECT_EQ(listing.nodes[0].leaves.size(), 1u);
}
