// Faults of the file system around the reader and the listing: entries that change between
// listing and opening, a file that grows while it is read, loops, odd and long names, a very
// full directory, entries that are no plain files. Each must end in a failed load (which the
// viewer shows as "Unable to open") or in a correct result, and nothing may be written.
#include "StressSupport.h"

#include "MechVariant.h"
#include "MekBuilder.h"
#include "RecordingSurface.h"
#include "VariantListing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> variantNamed(const std::string& name)
{
    MekBuilder mek;
    mek.tonnage = 50;
    mek.walkMP = 4;
    mek.weapons = {3501, 5601};
    mek.ammo = {13500};
    mek.variantName = name;
    return mek.bytes();
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string directoryOf(const TempDir& dir) { return dir.path().string() + "/"; }

struct Loaded {
    int result = 0;
    std::string variantName;
};

Loaded load(const std::string& path)
{
    MechVariant variant;
    Loaded loaded;
    loaded.result = variant.Load(path.c_str());
    loaded.variantName = variant.m_pRecord->variantName();
    return loaded;
}

const VariantLeaf* leafNamed(const VariantListing& listing, const std::string& fileName)
{
    for (const ChassisNode& node : listing.nodes)
        for (const VariantLeaf& leaf : node.leaves)
            if (leaf.fileName == fileName)
                return &leaf;
    return nullptr;
}

} // namespace

TEST(ChangedBetweenListingAndOpening, OpeningReadsWhatIsThereNowOrFails)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        int result;
        const char* variantName;
    };
    const Case cases[] = {
        {"deleted", [](const fs::path& p) { fs::remove(p); }, 0, ""},
        {"replaced by another variant",
         [](const fs::path& p) {
             writeFile(p.parent_path() / "other.tmp", variantNamed("Replacement"));
             fs::rename(p.parent_path() / "other.tmp", p);
         },
         1, "Replacement"},
        {"replaced by a directory",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         0, ""},
        {"replaced by a dangling link",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_symlink("gone.mek", p);
         },
         0, ""},
        {"replaced by a link to itself",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_symlink(p.filename(), p);
         },
         0, ""},
        {"cut short of a variant", [](const fs::path& p) { fs::resize_file(p, 30); }, 0, ""},
        {"cut after its locations", [](const fs::path& p) { fs::resize_file(p, kMekMinimumSize); }, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("atl1.mek", variantNamed("AS7-D"));
        dir.write("awe1.mek", variantNamed("AWS-8Q"));
        const VariantListing listing = listVariants(directoryOf(dir));
        const VariantLeaf* leaf = leafNamed(listing, "atl1.mek");
        ASSERT_NE(leaf, nullptr);
        ASSERT_EQ(leaf->text, "AS7-D (atl1.mek)");

        c.change(dir.path() / "atl1.mek");
        const TreeStamp before = TreeStamp::of(dir.path());

        const Loaded loaded = load(listing.rootText + leaf->fileName);
        EXPECT_EQ(loaded.result, c.result);
        EXPECT_EQ(loaded.variantName, c.variantName);
        // The other file is untouched by what happened to its neighbour.
        EXPECT_EQ(load(listing.rootText + "awe1.mek").variantName, "AWS-8Q");
        // A fresh listing still shows the changed entry, if the directory still holds one.
        const VariantListing again = listVariants(directoryOf(dir));
        EXPECT_EQ(again.leafCount(), fs::exists(fs::symlink_status(dir.path() / "atl1.mek")) ? 2u : 1u);
        EXPECT_EQ(TreeStamp::of(dir.path()), before) << TreeStamp::of(dir.path()).firstDifference(before);
    }
}

namespace {

// The record as it stands after Load, to compare two loads byte for byte.
std::vector<uint8_t> recordBytes(const MechVariant& variant)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(variant.m_pRecord.get());
    return std::vector<uint8_t>(bytes, bytes + sizeof(MechRecord));
}

} // namespace

TEST(GrowingFile, LoadSeesOneOfTheFilesPrefixesNeverAMixture)
{
    // A writer lays the file down eight bytes at a time, again and again (each time a fresh
    // empty file renamed over the last), while the reader loads it: whatever moment a load
    // meets, it must read as one of the file's prefixes would, and the variant must report.
    // A file that only grows past its trailer must read as the whole file every time.
    MekBuilder mek;
    mek.tonnage = 100;
    mek.walkMP = 3;
    mek.weapons = {3501, 3502, 5601, 5602, 5603};
    mek.ammo = {13500, 13501};
    mek.variantName = "AS7-D";
    const std::vector<uint8_t> full = mek.bytes();

    TempDir dir;
    std::set<std::vector<uint8_t>> prefixRecords;
    for (std::size_t length = 0; length <= full.size(); ++length) {
        MechVariant prefix;
        const std::string path = dir.write("atl-prefix.mek", std::vector<uint8_t>(full.begin(), full.begin() + length));
        // A prefix short of the eight locations holds no variant.
        ASSERT_EQ(prefix.Load(path.c_str()), length >= kMekMinimumSize ? 1 : 0);
        if (length >= kMekMinimumSize)
            prefixRecords.insert(recordBytes(prefix));
    }
    MechVariant whole;
    ASSERT_EQ(whole.Load(dir.write("atl-whole.mek", full).c_str()), 1);
    const std::vector<uint8_t> wholeRecord = recordBytes(whole);

    const std::string path = (dir.path() / "atl1.mek").string();
    const std::string next = (dir.path() / "atl1.mek.next").string();
    for (const bool pastTheTrailer : {false, true}) {
        SCOPED_TRACE(pastTheTrailer ? "grows past its trailer" : "grows from nothing");
        dir.write("atl1.mek", pastTheTrailer ? full : std::vector<uint8_t>{});
        std::atomic<bool> done{false};
        std::thread writer([&] {
            const char junk[8] = {'\x7f', '\x7f', '\x7f', '\x7f', '\x7f', '\x7f', '\x7f', '\x7f'};
            int fd = open(path.c_str(), O_WRONLY | O_APPEND);
            for (int round = 0; round < 2000; ++round) {
                if (pastTheTrailer) {
                    for (int i = 0; i < 8; ++i)
                        write(fd, junk, sizeof junk);
                    continue;
                }
                close(fd);
                fd = open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                rename(next.c_str(), path.c_str());
                for (std::size_t at = 0; at < full.size(); at += 8)
                    write(fd, full.data() + at, std::min<std::size_t>(8, full.size() - at));
            }
            close(fd);
            done = true;
        });
        int loads = 0;
        int mixtures = 0;
        do {
            MechVariant variant;
            ++loads;
            if (variant.Load(path.c_str()) != 1) {
                // Only a prefix short of the locations may be refused, and only for that.
                const LoadRefusal::Kind kind = variant.m_refusal.kind;
                if (pastTheTrailer || (kind != LoadRefusal::Kind::Empty && kind != LoadRefusal::Kind::EndsEarly))
                    ++mixtures;
                continue;
            }
            const std::vector<uint8_t> record = recordBytes(variant);
            if (pastTheTrailer ? record != wholeRecord : prefixRecords.count(record) == 0)
                ++mixtures;
            RecordingSurface surface;
            if (variant.DrawReport(surface) != 1 || int(surface.lines.size()) != variant.m_nLineCount)
                ++mixtures;
        } while (!done);
        writer.join();
        EXPECT_EQ(mixtures, 0) << "of " << loads << " loads";
    }
}

TEST(SymbolicLinkLoops, EndTheListingOrTheLoadQuietly)
{
    TempDir dir;
    dir.write("atl1.mek", variantNamed("AS7-D"));
    fs::create_symlink("loop", dir.path() / "loop"); // a directory that is a loop
    fs::create_symlink("b", dir.path() / "a");       // a loop of two
    fs::create_symlink("a", dir.path() / "b");
    fs::create_symlink(".", dir.path() / "here.mek");        // a loop back to its own directory
    fs::create_symlink("self.mek", dir.path() / "self.mek"); // a file that is a loop
    fs::create_symlink("..", dir.path() / "up.mek");
    const TreeStamp before = TreeStamp::of(dir.path());

    for (const char* loop : {"loop", "a", "loop/", "a/x/"}) {
        SCOPED_TRACE(loop);
        const VariantListing listing = listVariants(directoryOf(dir) + loop);
        EXPECT_TRUE(listing.nodes.empty());
        EXPECT_EQ(load(directoryOf(dir) + loop + "/atl1.mek").result, 0);
    }

    const VariantListing listing = listVariants(directoryOf(dir));
    EXPECT_EQ(listing.leafCount(), 4u);
    ASSERT_NE(leafNamed(listing, "atl1.mek"), nullptr);
    EXPECT_EQ(leafNamed(listing, "atl1.mek")->text, "AS7-D (atl1.mek)");
    for (const char* entry : {"here.mek", "self.mek", "up.mek"}) {
        SCOPED_TRACE(entry);
        ASSERT_NE(leafNamed(listing, entry), nullptr);
        EXPECT_EQ(leafNamed(listing, entry)->variantNameLength, 0u);
        EXPECT_EQ(load(listing.rootText + entry).result, 0);
    }
    // Through a loop back to itself the directory's files are still reachable and readable.
    EXPECT_EQ(listVariants(directoryOf(dir) + "here.mek/here.mek/").leafCount(), 4u);
    EXPECT_EQ(TreeStamp::of(dir.path()), before);
}

TEST(OddNames, SpacesUtf8AndLongComponentsListAndOpen)
{
    const std::string longest = "atl" + std::string(NAME_MAX - 7, 'x') + ".mek"; // NAME_MAX bytes
    const struct {
        const char* what;
        std::string directory; // under the temporary directory; "" for itself
        std::string file;
    } cases[] = {
        {"spaces", "with spaces  in it", " atl with  spaces .mek"},
        {"UTF-8",
         "\xc3\x9c"
         "bersicht \xe6\x97\xa5\xe6\x9c\xac",
         "atl-\xc3\x84tlas-\xe2\x82\xac.mek"},
        {"a longest file name", "", longest},
        {"a longest directory name", std::string(NAME_MAX, 'D'), "atl1.mek"},
        {"backslashes and brackets", "a\\b (c) [d]", "x\\atl1 (copy).mek"},
        {"a leading dash", "-d", "-atl1.mek"},
    };
    ASSERT_EQ(longest.size(), std::size_t(NAME_MAX));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path directory = c.directory.empty() ? dir.path() : dir.path() / c.directory;
        fs::create_directories(directory);
        writeFile(directory / c.file, variantNamed("AS7-D"));
        const TreeStamp before = TreeStamp::of(dir.path());

        const VariantListing listing = listVariants(directory.string());
        ASSERT_EQ(listing.leafCount(), 1u);
        EXPECT_EQ(listing.nodes[0].leaves[0].fileName, c.file);
        EXPECT_EQ(listing.nodes[0].leaves[0].variantNameLength, 5u);
        EXPECT_EQ(load(listing.rootText + c.file).variantName, "AS7-D");
        EXPECT_EQ(TreeStamp::of(dir.path()), before);
    }
}

TEST(PathsNearTheLimit, WorkUpToTheLimitAndFailCleanlyPastIt)
{
    // Components of NAME_MAX bytes down to a directory whose path leaves room for a file
    // name of `room` bytes before PATH_MAX (which counts the terminating NUL).
    TempDir dir;
    const std::size_t base = dir.path().string().size();
    const std::size_t depth = (PATH_MAX - base - 64) / (NAME_MAX + 1);
    DeepDirectory deep(dir.path().string(), NAME_MAX, depth);
    ASSERT_TRUE(deep.ok());
    const std::size_t room = PATH_MAX - 1 - deep.path().size() - 1; // less the separator
    ASSERT_GT(room, 8u);
    ASSERT_LT(room, std::size_t(NAME_MAX));

    const std::string fits = "atl" + std::string(room - 7, 'f') + ".mek";    // PATH_MAX - 1 in all
    const std::string tooLong = "awe" + std::string(room - 6, 'g') + ".mek"; // PATH_MAX in all
    ASSERT_TRUE(deep.write(fits, variantNamed("Fits")));
    ASSERT_TRUE(deep.write(tooLong, variantNamed("Too long")));
    ASSERT_EQ(deep.path().size() + 1 + fits.size(), std::size_t(PATH_MAX - 1));

    const VariantListing listing = listVariants(deep.path());
    EXPECT_EQ(listing.leafCount(), 2u);
    ASSERT_NE(leafNamed(listing, fits), nullptr);
    EXPECT_EQ(leafNamed(listing, fits)->text.substr(0, 5), "Fits ");
    // Past the limit the entry is still listed, with no name, and opening it fails.
    ASSERT_NE(leafNamed(listing, tooLong), nullptr);
    EXPECT_EQ(leafNamed(listing, tooLong)->variantNameLength, 0u);
    EXPECT_EQ(load(listing.rootText + fits).result, 1);
    EXPECT_EQ(load(listing.rootText + tooLong).result, 0);

    // A directory whose own path is past the limit gives the root alone, and nothing in it opens.
    ASSERT_TRUE(deep.descend(std::string(NAME_MAX, 'p')));
    ASSERT_TRUE(deep.write("atl1.mek", variantNamed("Beyond")));
    ASSERT_GT(deep.path().size(), std::size_t(PATH_MAX));
    EXPECT_TRUE(listVariants(deep.path()).nodes.empty());
    EXPECT_EQ(load(deep.path() + "/atl1.mek").result, 0);
}

TEST(TenThousandFiles, AreAllListedEachWithItsOwnName)
{
    constexpr int kCount = 10000;
    TempDir dir;
    for (int i = 0; i < kCount; ++i) {
        const char* codes[] = {"atl", "AWE", "cmd", "Jen", "zzz"};
        dir.write(std::string(codes[i % 5]) + std::to_string(i) + ".mek", variantNamed("V" + std::to_string(i)));
    }
    const TreeStamp before = TreeStamp::of(dir.path());

    const VariantListing listing = listVariants(directoryOf(dir));

    EXPECT_EQ(listing.leafCount(), std::size_t(kCount));
    EXPECT_EQ(listing.nodes.size(), 5u);
    std::set<std::string> seen;
    int wrong = 0;
    for (const ChassisNode& node : listing.nodes) {
        for (const VariantLeaf& leaf : node.leaves) {
            seen.insert(leaf.fileName);
            const std::string number = leaf.fileName.substr(3, leaf.fileName.size() - 7);
            if (leaf.text.substr(0, leaf.variantNameLength) != "V" + number)
                ++wrong;
        }
    }
    EXPECT_EQ(seen.size(), std::size_t(kCount));
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(TreeStamp::of(dir.path()), before);
}

namespace {

// Runs `work` and gives its result, or nothing if it was still waiting after a long while:
// then a writer opens and closes `fifo` until the work ends, so that a test never hangs.
template <typename Work>
auto unlessItWaitsOn(const fs::path& fifo, Work work) -> std::optional<decltype(work())>
{
    auto running = std::async(std::launch::async, work);
    if (running.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return running.get();
    while (running.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
    }
    running.get();
    return std::nullopt;
}

} // namespace

TEST(EntriesThatAreNoPlainFiles, FailToLoadAtOnce)
{
    TempDir dir;
    fs::create_directory(dir.path() / "atl1.mek");
    dir.write("atl1.mek/inner.mek", variantNamed("Inside"));
    const fs::path fifo = dir.path() / "awe1.mek";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.path() / "cmd1.mek");
    const TreeStamp before = TreeStamp::of(dir.path());

    // A FIFO would block its open until a writer came: neither the load nor the listing
    // may wait for one.
    for (const char* name : {"atl1.mek", "awe1.mek", "cmd1.mek"}) {
        SCOPED_TRACE(name);
        const std::optional<Loaded> loaded = unlessItWaitsOn(fifo, [&] { return load(directoryOf(dir) + name); });
        ASSERT_TRUE(loaded) << "the load waited";
        EXPECT_EQ(loaded->result, 0);
        EXPECT_EQ(loaded->variantName, "");
    }
    const auto listing = unlessItWaitsOn(fifo, [&] { return listVariants(directoryOf(dir)); });
    ASSERT_TRUE(listing) << "the listing waited";
    EXPECT_EQ(listing->leafCount(), 3u);
    EXPECT_EQ(TreeStamp::of(dir.path()), before);
}
