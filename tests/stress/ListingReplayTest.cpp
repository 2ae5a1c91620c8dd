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

// Turns each regular file kept for the two fuzz targets into a test case of its own. The paths are
// gathered per target, paired with the target's name and handed to the parameterised test, which
// rebuilds a directory from the file's bytes and runs that target's check. A separate test demands
// inputs for both targets, since a target without files would just add no cases.
std::vector<fs::path> inputs(const std::string& target)
{
    const fs::path data = TALLY_TESTDATA_DIR;
    std::vector<fs::path> paths;
    for (const fs::path& directory : {data / "regressions" / target, data / ".." / ".." / "fuzz" / "corpus" / target}) {
        // Passing an error code makes a directory that cannot be opened an empty loop instead of
        // an exception.
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory, error))
            if (entry.is_regular_file())
                paths.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting keeps the sequence of cases stable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

struct Input {
    std::string target; // the fuzz target the input belongs to
    fs::path path;
};

std::vector<Input> allInputs()
{
    std::vector<Input> all;
    for (const char* target : {"list_variants", "tree_text"})
        for (const fs::path& path : inputs(target))
            all.push_back({target, path});
    return all;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Input.
void PrintTo(const Input& input, std::ostream* out) { *out << input.path; }

class ListingReplay : public ::testing::TestWithParam<Input> {};

TEST_P(ListingReplay, PassesTheFuzzTargetsChecks)
{
    std::ifstream file(GetParam().path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TempDir dir;
    const std::string directory = dir.path().string() + "/";
    const char* fault = nullptr;
    if (GetParam().target == "tree_text") {
        const treetextchecks::PickedFiles files = treetextchecks::writeFiles(directory, bytes.data(), bytes.size());
        fault = treetextchecks::checkTreeText(directory, files);
    } else {
        listingchecks::buildDirectory(directory, bytes.data(), bytes.size());
        fault = listingchecks::checkListing(directory);
    }
    // The message is streamed only on failure, so a null fault is never printed.
    EXPECT_EQ(fault, nullptr) << GetParam().path << ": " << fault;
}

TEST(ListingReplayInputs, ThereAreInputsToReplay)
{
    EXPECT_FALSE(inputs("list_variants").empty());
    EXPECT_FALSE(inputs("tree_text").empty());
}

std::string caseName(const ::testing::TestParamInfo<Input>& info)
{
    // For example, fuzz/corpus/tree_text/a-b becomes tree_text_corpus_a_b. GoogleTest needs unique
    // names, so files of one folder must differ in more than punctuation.
    std::string name = info.param.target + "_" + info.param.path.parent_path().parent_path().filename().string() + "_"
                       + info.param.path.filename().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kept, ListingReplay, ::testing::ValuesIn(allInputs()), caseName);

} // namespace
