// Replays, through the fuzz targets' own checks, every kept crash input
// (tests/data/regressions/TARGET/) and every committed seed (fuzz/corpus/TARGET/), so the
// ordinary and the sanitizer builds keep proving what the fuzzers once found.
#include "ArgumentChecks.h"
#include "CompareChecks.h"
#include "CriteriaChecks.h"
#include "FuzzChecks.h"
#include "LinkChecks.h"
#include "MekBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Input {
    std::string target; // the fuzz target the input belongs to
    std::string kind;   // "crash" for a kept crash input, "seed" for a corpus seed
    fs::path path;
};

std::vector<Input> inputsOf(const std::string& target)
{
    const fs::path data = TALLY_TESTDATA_DIR;
    std::vector<Input> inputs;
    const std::pair<std::string, fs::path> directories[] = {
        {"crash", data / "regressions" / target},
        {"seed", data / ".." / ".." / "fuzz" / "corpus" / target},
    };
    for (const auto& [kind, directory] : directories) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory, error))
            if (entry.is_regular_file())
                inputs.push_back({target, kind, entry.path()});
    }
    std::sort(inputs.begin(), inputs.end(), [](const Input& a, const Input& b) { return a.path < b.path; });
    return inputs;
}

constexpr const char* kTargets[] = {"load_report", "item_name", "compare", "report_arguments", "read_link", "criteria"};

std::vector<Input> allInputs()
{
    std::vector<Input> inputs;
    for (const char* target : kTargets) {
        const std::vector<Input> more = inputsOf(target);
        inputs.insert(inputs.end(), more.begin(), more.end());
    }
    return inputs;
}

std::vector<uint8_t> readAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void PrintTo(const Input& input, std::ostream* out) { *out << input.path; }

class RegressionReplay : public ::testing::TestWithParam<Input> {};

TEST_P(RegressionReplay, PassesTheFuzzTargetsChecks)
{
    const Input& input = GetParam();
    const char* fault = nullptr;
    const std::vector<uint8_t> bytes = readAll(input.path);
    if (input.target == "load_report") {
        // The fuzz target loads its input under this name, and the name picks the chassis.
        TempDir dir;
        fault = fuzzchecks::checkLoadAndReport(dir.write("atl1.mek", bytes).c_str());
    } else if (input.target == "compare") {
        fault = comparechecks::checkComparison(bytes.data(), bytes.size());
    } else if (input.target == "report_arguments") {
        fault = argumentchecks::checkArguments(bytes.data(), bytes.size());
    } else if (input.target == "criteria") {
        fault = criteriachecks::checkCriteria(bytes.data(), bytes.size());
    } else if (input.target == "read_link") {
        fault = fuzzchecks::checkLink(bytes.data(), bytes.size());
    } else {
        fault = fuzzchecks::checkItemNames(bytes.data(), bytes.size());
    }
    EXPECT_EQ(fault, nullptr) << input.path << ": " << fault;
}

TEST(RegressionReplayInputs, EveryTargetHasInputsToReplay)
{
    // An empty list would let the replay pass without looking at anything.
    for (const char* target : kTargets)
        EXPECT_FALSE(inputsOf(target).empty()) << target;
}

std::string caseName(const ::testing::TestParamInfo<Input>& info)
{
    std::string name = info.param.target + "_" + info.param.kind + "_" + info.param.path.filename().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Kept, RegressionReplay, ::testing::ValuesIn(allInputs()), caseName);

} // namespace
