// Replays the link fuzz target's kept crash inputs (tests/data/regressions/read_link/) and its
// committed seeds (fuzz/corpus/read_link/) through the target's own check.
#include "LinkChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

// Hands the bytes of each file in both directories to checkLink, which answers null for a pass or
// the text of a fault, and counts the files replayed.
TEST(LinkReplay, KeptInputsPassTheFuzzTargetsCheck)
{
    const fs::path data = TALLY_TESTDATA_DIR;
    std::size_t replayed = 0;
    for (const fs::path& directory :
         {data / "regressions" / "read_link", data / ".." / ".." / "fuzz" / "corpus" / "read_link"}) {
        std::error_code error;
        // Given an error code, a missing directory makes an empty range instead of throwing; the
        // count at the end fails the test if both give nothing.
        for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
            std::ifstream file(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            const char* fault = fuzzchecks::checkLink(bytes.data(), bytes.size());
            EXPECT_EQ(fault, nullptr) << entry.path() << ": " << fault;
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0u) << "nothing to replay";
}
