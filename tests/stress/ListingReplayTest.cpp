// Replays, through the listing and the tree text fuzz targets' own checks, their kept crash
// inputs (tests/data/regressions/TARGET/) and their committed seeds (fuzz/corpus/TARGET/).
#include "ListingChecks.h"
#include "MekBuilder.h"
#include "TreeTextChecks.h"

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

std::vector<fs::path> inputs(const std::string& target)
{
    const fs::path data = TALLY_TESTDATA_DIR;
    std::vector<fs::path> paths;
    for (const fs::path& directory : {data / "regressions" / target, data / ".." / ".." / "fuzz" / "corpus" / target}) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory, error))
            if (entry.is_regular_file())
                paths.push_back(entry.path());
    }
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

class TreeTextReplay : public ::testing::TestWithParam<fs::path> {};

TEST_P(TreeTextReplay, PassesTheFuzzTargetsChecks)
{
    std::ifstream file(GetParam(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TempDir dir;
    const std::string directory = dir.path().string() + "/";
    const treetextchecks::PickedFiles files = treetextchecks::writeFiles(directory, bytes.data(), bytes.size());
    const char* fault = treetextchecks::checkTreeText(directory, files);
    EXPECT_EQ(fault, nullptr) << GetParam() << ": " << fault;
}

TEST(ListingReplayInputs, ThereAreInputsToReplay)
{
    EXPECT_FALSE(inputs("list_variants").empty());
    EXPECT_FALSE(inputs("tree_text").empty());
}

std::string caseName(const ::testing::TestParamInfo<fs::path>& info)
{
    std::string name =
        info.param.parent_path().parent_path().filename().string() + "_" + info.param.filename().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kept, ListingReplay, ::testing::ValuesIn(inputs("list_variants")), caseName);
INSTANTIATE_TEST_SUITE_P(Kept, TreeTextReplay, ::testing::ValuesIn(inputs("tree_text")), caseName);

} // namespace
