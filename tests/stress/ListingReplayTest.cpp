// Replays, through the listing fuzz target's own checks, its kept crash inputs
// (tests/data/regressions/list_variants/) and its committed seeds (fuzz/corpus/list_variants/).
#include "ListingChecks.h"
#include "MekBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Collects the inputs from both directories for the suite's parameters and for the check that
// there are some. Each file then becomes one test, which builds a directory from its bytes and
// checks the listing.
std::vector<fs::path> inputs()
{
    const fs::path data = TALLY_TESTDATA_DIR;
    std::vector<fs::path> paths;
    for (const fs::path& directory :
         {data / "regressions" / "list_variants", data / ".." / ".." / "fuzz" / "corpus" / "list_variants"}) {
        // With an error code, a directory that cannot be opened yields no entries instead of
        // throwing while the tests are being registered.
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory, error))
            if (entry.is_regular_file())
                paths.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting keeps the test order stable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

class ListingReplay : public ::testing::TestWithParam<fs::path> {};

TEST_P(ListingReplay, PassesTheFuzzTargetsChecks)
{
    std::ifstream file(GetParam(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TempDir dir;
    const std::string directory = dir.path().string() + "/";
    listingchecks::buildDirectory(directory, bytes.data(), bytes.size());
    const char* fault = listingchecks::checkListing(directory);
    EXPECT_EQ(fault, nullptr) << GetParam() << ": " << fault;
}

// Fails when both directories are missing or empty, which inputs() itself passes over silently.
TEST(ListingReplayInputs, ThereAreInputsToReplay) { EXPECT_FALSE(inputs().empty()); }

std::string caseName(const ::testing::TestParamInfo<fs::path>& info)
{
    // The grandparent directory keeps equal file names apart: regressions/list_variants/a-1
    // becomes regressions_a_1, its twin corpus_a_1.
    std::string name =
        info.param.parent_path().parent_path().filename().string() + "_" + info.param.filename().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kept, ListingReplay, ::testing::ValuesIn(inputs()), caseName);

} // namespace
