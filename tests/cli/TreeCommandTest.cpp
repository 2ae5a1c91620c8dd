// tallyscope-report --tree: the listing as the terminal shows it.
#include "ReportTool.h"

#include "MekBuilder.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <system_error>

namespace {

// Builds small files in a temporary directory, runs the tool on it and compares status, stdout and
// stderr as whole strings. The prefix of a file's name picks the chassis heading, while the
// variant name stored inside becomes the leaf, so these tests set the two apart from each other.
// Only the bytes from this helper differ between files, and only in that name.
std::vector<uint8_t> variantNamed(const std::string& name)
{
    MekBuilder mek;
    mek.variantName = name;
    return mek.bytes();
}

} // namespace

TEST(TreeCommand, PrintsRootNodesAndLeavesIndented)
{
    TempDir dir;
    dir.write("awe1.mek", variantNamed("AWS-8Q"));
    dir.write("ATL2.MEK", variantNamed("AS7-K"));
    dir.write("atl1.mek", variantNamed("AS7-D"));
    const std::string directory = dir.path().string(); // no separator: the tool adds one

    const ToolRun run = runTool({"--tree", directory});

    EXPECT_EQ(run.status, 0);
    // The files were written in the order awe1, ATL2, atl1, so the sorted result is the tool's own
    // work. ATL2.MEK comes out as atl2.mek: file names are shown in lower case.
    EXPECT_EQ(run.out, directory
                           + "/\n"
                             "  ATLAS\n"
                             "    AS7-D (atl1.mek)\n"
                             "    AS7-K (atl2.mek)\n"
                             "  AWESOME\n"
                             "    AWS-8Q (awe1.mek)\n");
    EXPECT_EQ(run.err, "");
}

TEST(TreeCommand, LeavesFoldToLowerCaseNodesFollowTheUpperCaseWalk)
{
    TempDir dir;
    // The underscore (0x5F) lies between the upper and lower case letters. Leaves compare as lower
    // case, so a_d comes before abc ('b' is 0x62); folded to upper case, 'B' (0x42) would put abc
    // first.
    dir.write("atl1.mek", variantNamed("abc"));
    dir.write("atl2.mek", variantNamed("a_d"));
    dir.write("at_1.mek", variantNamed("V")); // walked after atl*: '_' folds after 'L'
    const ToolRun run = runTool({"--tree", dir.path().string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, dir.path().string()
                           + "/\n"
                             "  ATLAS\n"
                             "    a_d (atl2.mek)\n"
                             "    abc (atl1.mek)\n"
                             "  (UNKNOWN CHASSIS)\n"
                             "    V (at_1.mek)\n");
}

// What cannot be listed is an error, in the system's words; nothing goes to stdout.
TEST(TreeCommand, WhatCannotBeListedIsReportedWithStatusOne)
{
    TempDir dir;
    dir.write("atl1.mek", variantNamed("AS7-D"));
    struct Case {
        std::string directory;
        std::string reason;
    };
    // One path ends in a slash and one does not, yet the message must quote both exactly as
    // passed. The reasons come from the standard library, so the test follows the platform's
    // wording.
    const Case cases[] = {
        {dir.path().string() + "/missing/", std::make_error_code(std::errc::no_such_file_or_directory).message()},
        {dir.path().string() + "/atl1.mek", std::make_error_code(std::errc::not_a_directory).message()},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool({"--tree", c.directory});
        EXPECT_EQ(run.status, 1) << c.directory;
        EXPECT_EQ(run.out, "") << c.directory;
        EXPECT_EQ(run.err, "tallyscope-report: cannot list " + c.directory + ": " + c.reason + "\n");
    }
}

// --where keeps the leaves that meet it and the nodes that keep one; a file that holds no
// variant is a leaf whose name alone can meet it.
TEST(TreeCommand, WhereKeepsTheLeavesThatMeetIt)
{
    TempDir dir;
    MekBuilder heavy;
    heavy.tonnage = 100;
    heavy.walkMP = 3;
    heavy.variantName = "AS7-D";
    dir.write("atl1.mek", heavy.bytes());
    dir.write("atl2.mek", variantNamed("AS7-K")); // the builder's 50 tons
    dir.write("awe1.mek", variantNamed("AWS-8Q"));
    dir.write("awe2.mek", std::vector<uint8_t>(10, 0)); // too short for a variant
    const std::string root = dir.path().string() + "/";
    struct Case {
        std::string where;
        std::string listed;
    };
    const Case cases[] = {
        {"tons>=75", "  ATLAS\n    AS7-D (atl1.mek)\n"},
        {"-tons>=75", "  ATLAS\n    AS7-K (atl2.mek)\n  AWESOME\n     (awe2.mek)\n    AWS-8Q (awe1.mek)\n"},
        {"awe2", "  AWESOME\n     (awe2.mek)\n"},
        {"tons:10-20", ""},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool({"--tree", dir.path().string(), "--where", c.where});
        EXPECT_EQ(run.status, 0) << c.where;
        EXPECT_EQ(run.out, root + "\n" + c.listed) << c.where;
        EXPECT_EQ(run.err, "") << c.where;
    }
}
