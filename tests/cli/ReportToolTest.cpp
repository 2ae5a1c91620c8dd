// tallyscope-report as a Unix citizen: exit status, what goes to stdout and to stderr, and
// how several reports are put together. Run through reportToolMain with string streams.
#include "ReportTool.h"
#include "MekBuilder.h"
#include "MekLink.h"
#include "ToolRun.h"
#include "Version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kSamples = TALLY_SAMPLES_DIR;
const std::string kGolden = TALLY_GOLDEN_DIR;

std::string sample(const std::string& name) { return kSamples + "/" + name; }

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string golden(const std::string& name) { return readFile(kGolden + "/" + name); }

// A folder of this test's own, so that tests run in parallel never share a file.
fs::path workFolder()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    std::replace(name.begin(), name.end(), '/', '.');
    const fs::path folder = fs::path(TALLY_CLI_WORK_DIR) / name;
    fs::create_directories(folder);
    return folder;
}

// A copy of a sample under another file name.
std::string copyOfSample(const std::string& sampleName, const std::string& copyName)
{
    const fs::path copy = workFolder() / copyName;
    fs::copy_file(sample(sampleName), copy, fs::copy_options::overwrite_existing);
    return copy.string();
}

std::string header(const std::string& path) { return "==> " + path + " <==\n"; }

} // namespace

// Usage errors: status 2, nothing on stdout, the complaint naming what was typed on stderr.
struct UsageCase {
    const char* label;
    std::vector<std::string> arguments;
    const char* complaint;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.label; }

class UsageErrors : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, ExitTwoWithMessageOnStderr)
{
    const UsageCase& c = GetParam();
    const ToolRun result = runTool(c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.complaint), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--help"), std::string::npos) << "should point at --help: " << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    ReportTool, UsageErrors,
    testing::Values(
        UsageCase{"NoArguments", {}, "no file given"},
        UsageCase{"UnknownOption", {"--bogus"}, "unknown option '--bogus'"},
        UsageCase{"UnknownOptionBeforeAFile", {"-x", sample("atl1.mek")}, "unknown option '-x'"},
        UsageCase{"TwoModes", {"--raw", "--tree", kSamples}, "options '--raw' and '--tree' exclude each other"},
        UsageCase{
            "OneModeTwice", {"--raw", sample("atl1.mek"), "--raw"}, "options '--raw' and '--raw' exclude each other"},
        UsageCase{"LinkBaseWithoutLink",
                  {"--link-base", "https://a.example/", sample("atl1.mek")},
                  "'--link-base' goes with '--link'"},
        UsageCase{"LinkBaseWithoutAddress",
                  {"--link", sample("atl1.mek"), "--link-base"},
                  "option '--link-base' needs an address"},
        UsageCase{"LinkBaseWithAFragment",
                  {"--link", "--link-base", "https://a.example/#x", sample("atl1.mek")},
                  "must not hold a '#'"},
        UsageCase{"LinkAndJson", {"--link", "--json", sample("atl1.mek")}, "options '--link' and '--json' exclude"},
        UsageCase{"CsvAndJson", {"--csv", "--json", sample("atl1.mek")}, "options '--csv' and '--json' exclude"},
        UsageCase{"WhereWithoutCriteria", {sample("atl1.mek"), "--where"}, "option '--where' needs criteria"},
        UsageCase{"WhereUnknownField",
                  {"--where", "tonage>75", sample("atl1.mek")},
                  "tallyscope-report: --where: unknown field 'tonage' in 'tonage>75'; the fields are tons, walk,"},
        UsageCase{"WhereEveryFault",
                  {"--csv", "--where", "x<1 has>2", sample("atl1.mek")},
                  "'x<1'; the fields are tons, walk, run, jump, armor, free, slots, heat, engine, has, note, chassis, "
                  "name, file\ntallyscope-report: --where: 'has>2': has takes ':' and a name"},
        UsageCase{"WhereWithDiff",
                  {"--diff", sample("atl1.mek"), sample("atl2.mek"), "--where", "atlas"},
                  "'--where' does not go with '--diff'"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ReportTool, HelpAndVersionGoToStdoutWithStatusZero)
{
    const ToolRun help = runTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: tallyscope-report", 0), 0u) << help.out;
    for (const char* option :
         {"--raw", "--sheet", "--check", "--json", "--tree", "U+FFFD", "--link", "--link-base", "--csv", "--where"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // The criteria in the very words every surface gives them.
    EXPECT_NE(help.out.find(criteriaHelp()), std::string::npos);

    const ToolRun version = runTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, std::string("tallyscope-report (Tallyscope) ") + TALLY_VERSION + "\n");
}

TEST(ReportTool, UpperCaseExtensionIsAccepted)
{
    const std::string path = copyOfSample("atl1.mek", "ATL1.MEK");
    const ToolRun result = runTool({path});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, golden("atl1.txt"));
}

// As head(1): a header per file, a blank line between reports, none before the first.
TEST(ReportTool, SeveralFilesAreHeadedAndSeparated)
{
    const std::string atlas = sample("atl1.mek");
    const std::string jenner = sample("jen1.mek");
    const ToolRun result = runTool({atlas, jenner});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, header(atlas) + golden("atl1.txt") + "\n" + header(jenner) + golden("jen1.txt"));
}

// A file the tool cannot use is named on stderr with the reason and turns the status to 1;
// the reports of the other files still print, headed as usual.
struct OpenFailureCase {
    const char* label;
    std::string (*badPath)();
    bool badFirst;
    const char* reason;
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) { *os << c.label; }

class OpenFailures : public testing::TestWithParam<OpenFailureCase> {};

TEST_P(OpenFailures, ReportedAndTheOtherFileStillPrinted)
{
    const OpenFailureCase& c = GetParam();
    const std::string bad = c.badPath();
    const std::string good = sample("jen1.mek");
    const ToolRun result = c.badFirst ? runTool({bad, good}) : runTool({good, bad});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Unable to open " + bad + ": " + c.reason + "\n");
    EXPECT_EQ(result.out, header(good) + golden("jen1.txt"));
}

std::string missingFile() { return sample("nosuchfile.mek"); }
// A real variant under another name: only the open rule refuses it.
std::string mekUnderATxtName() { return copyOfSample("jen1.mek", "jen1-copy.txt"); }
std::string folderNamedMek()
{
    const fs::path folder = workFolder() / "jen2.mek";
    fs::create_directories(folder);
    return folder.string();
}
// The first bytes of a real variant: no figure after them could be shown.
std::string cutShortOfAVariant()
{
    const std::string path = copyOfSample("jen1.mek", "jen3.mek");
    fs::resize_file(path, 120);
    return path;
}
std::string emptyFile()
{
    const std::string path = copyOfSample("jen1.mek", "jen4.mek");
    fs::resize_file(path, 0);
    return path;
}

INSTANTIATE_TEST_SUITE_P(ReportTool, OpenFailures,
                         testing::Values(OpenFailureCase{"MissingFileFirst", missingFile, true, "no such file"},
                                         OpenFailureCase{"MissingFileLast", missingFile, false, "no such file"},
                                         OpenFailureCase{"TxtName", mekUnderATxtName, true, "not a .mek file"},
                                         OpenFailureCase{"FolderNamedMek", folderNamedMek, true,
                                                         "it is a folder, not a file"},
                                         OpenFailureCase{"CutShortOfAVariant", cutShortOfAVariant, true,
                                                         "it ends after 120 bytes; a variant needs at least 344"},
                                         OpenFailureCase{"EmptyFile", emptyFile, false, "the file is empty"}),
                         [](const auto& info) { return std::string(info.param.label); });

// --check: every note with its location, the head's too; after "--" a name that starts with
// a dash is a file.
TEST(ReportTool, CheckNamesEveryNotesLocationAndTakesDashedNamesAfterTheEndOfOptions)
{
    MekBuilder mek;
    mek.tonnage = 50;
    mek.walkMP = 4;
    mek.heatSinks = 10;
    mek.slotCount(MekBuilder::HD, 6).slotCount(MekBuilder::RL, 6).slotCount(MekBuilder::LL, 6);
    mek.armor(MekBuilder::HD, 10, 0).armor(MekBuilder::RA, 34, -2);
    const fs::path folder = workFolder();
    const std::vector<uint8_t> bytes = mek.bytes();
    std::ofstream(folder / "-x.mek", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const ToolRun result = runTool({"--check", "--", "-x.mek"});
    fs::current_path(before);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "-x.mek: HD: HD armour 10 is over its maximum 9 [armor-over-max]\n"
                          "-x.mek: RA: RA armour is negative (front 34, rear -2); the report adds it as stored "
                          "[armor-negative]\n"
                          "-x.mek: RA: RA armour 32 is over its maximum 16 [armor-over-max]\n");
}

// The open rule goes by the name alone: a real .mek file named .txt is refused as well.
TEST(ReportTool, GoodContentUnderATxtNameIsRefused)
{
    const std::string path = copyOfSample("atl1.mek", "atl1.txt");
    const ToolRun result = runTool({path});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Unable to open " + path + ": not a .mek file\n");
}

// --raw prints each drawn line as the report builds it, tabs kept; the default layout
// resolves every tab into spaces. Checked over every sample.
class EverySample : public testing::TestWithParam<const char*> {};

TEST_P(EverySample, RawKeepsTabsAndDefaultHasNone)
{
    const std::string path = sample(std::string(GetParam()) + ".mek");
    const ToolRun plain = runTool({path});
    const ToolRun raw = runTool({"--raw", path});
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(raw.status, 0);
    EXPECT_EQ(plain.out.find('\t'), std::string::npos);
    EXPECT_NE(raw.out.find('\t'), std::string::npos);

    // Same lines, only laid out differently.
    const auto lineCount = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    EXPECT_EQ(lineCount(plain.out), lineCount(raw.out));
}

INSTANTIATE_TEST_SUITE_P(ReportTool, EverySample,
                         testing::Values("atl1", "atl2", "awe1", "cmd1", "drw1", "hch1", "jen1", "mdg1", "tbr1",
                                         "xyz1"),
                         [](const auto& info) { return std::string(info.param); });

// --link: a line per file, the base given and the fragment that carries the file's bytes under
// its own name (never its folder's). A file that does not open (with the reason every surface
// gives), or ends before its variant does, is named on stderr and turns the status to 1; the
// others are still linked.
TEST(ReportTool, LinksCarryEachFileUnderItsName)
{
    const auto linked = [](const std::string& line, const std::string& path) {
        const MekLinkRead read = readMekLink(line.substr(line.find('#')));
        EXPECT_EQ(read.status, MekLinkStatus::Variant) << line;
        EXPECT_EQ(read.fileName, fs::path(path).filename().string());
        const std::string bytes = readFile(path);
        EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), bytes) << path;
    };
    const std::string atlas = sample("atl1.mek");
    const std::string renamed = copyOfSample("tbr1.mek", "My Timber:Wolf.MEK");
    const ToolRun plain = runTool({"--link", atlas, renamed});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
    const std::string first = plain.out.substr(0, plain.out.find('\n'));
    const std::string second = plain.out.substr(first.size() + 1);
    EXPECT_EQ(first.rfind("#v1:atl1.mek:", 0), 0u) << first;
    EXPECT_EQ(second.rfind("#v1:My%20Timber%3AWolf.MEK:", 0), 0u) << second;
    linked(first, atlas);
    linked(second.substr(0, second.size() - 1), renamed);

    const ToolRun based = runTool({"--link-base", "https://mechs.example/tallyscope/", "--link", atlas});
    EXPECT_EQ(based.status, 0);
    EXPECT_EQ(based.out, "https://mechs.example/tallyscope/" + first + "\n");

    // A file that ends one byte early, one that is not there, one under another name and one
    // that ends inside its locations.
    std::string cut = readFile(atlas);
    cut.pop_back();
    const std::string cutPath = (workFolder() / "atl9.mek").string();
    std::ofstream(cutPath, std::ios::binary) << cut;
    const std::string missing = sample("nosuchfile.mek");
    const std::string misnamed = copyOfSample("atl1.mek", "atl1-link.txt");
    const std::string shortPath = copyOfSample("atl1.mek", "atl8.mek");
    fs::resize_file(shortPath, 120);
    const ToolRun failed = runTool({"--link", cutPath, missing, atlas, misnamed, shortPath});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, first + "\n");
    EXPECT_EQ(failed.err, "tallyscope-report: cannot link " + cutPath
                              + ": it ends after 489 of the 490 bytes its variant takes, and a link carries whole "
                                "variants only\nUnable to open "
                              + missing + ": no such file\nUnable to open " + misnamed
                              + ": not a .mek file\nUnable to open " + shortPath
                              + ": it ends after 120 bytes; a variant needs at least 344\n");
}

// --where keeps the variants that meet it in every mode that prints files; a file that cannot
// be opened is reported all the same. Here only tbr1 meets it: atl1 has no note, atl2 a Gauss.
struct WhereCase {
    const char* label;
    std::vector<std::string> mode;
    std::vector<std::string> shown;
    bool failureOnStderr; // false: the mode reports it on stdout
};

void PrintTo(const WhereCase& c, std::ostream* os) { *os << c.label; }

class WhereInEveryMode : public testing::TestWithParam<WhereCase> {};

TEST_P(WhereInEveryMode, KeepsTheVariantsThatMeetIt)
{
    const WhereCase& c = GetParam();
    const std::string gone = sample("gone.mek");
    std::vector<std::string> arguments = c.mode;
    for (const std::string& argument : {std::string("--where"), std::string("note:any -gauss"), sample("atl1.mek"),
                                        sample("atl2.mek"), sample("tbr1.mek"), gone})
        arguments.push_back(argument);
    const ToolRun result = runTool(arguments);
    EXPECT_EQ(result.status, 1);
    for (const std::string& shown : c.shown)
        EXPECT_NE(result.out.find(shown), std::string::npos) << shown << " in\n" << result.out;
    EXPECT_EQ(result.out.find("ATLAS"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("atl1.mek"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("atl2.mek"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, c.failureOnStderr ? "Unable to open " + gone + ": no such file\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    ReportTool, WhereInEveryMode,
    testing::Values(WhereCase{"Report", {}, {header(sample("tbr1.mek")), "CHASSIS: TIMBER WOLF"}, true},
                    WhereCase{"Raw", {"--raw"}, {"CHASSIS: TIMBER WOLF"}, true},
                    WhereCase{"Sheet", {"--sheet"}, {"TIMBER WOLF: Timber Wolf Prime (75 tons)"}, true},
                    WhereCase{"Check", {"--check"}, {sample("tbr1.mek") + ": Total weight 75.5 tons"}, true},
                    WhereCase{"Json",
                              {"--json"},
                              {"{\"file\":\"" + sample("tbr1.mek") + "\",\"chassis\":\"TIMBER WOLF\"",
                               "{\"file\":\"" + sample("gone.mek") + "\",\"error\":"},
                              false},
                    WhereCase{"Csv",
                              {"--csv"},
                              {"file,chassis,variant,",
                               "\n" + sample("tbr1.mek") + ",TIMBER WOLF,Timber Wolf Prime,75,",
                               "\n" + sample("gone.mek") + ",(UNKNOWN CHASSIS),,", ",no such file\n"},
                              false},
                    WhereCase{"Link", {"--link"}, {"#v1:tbr1.mek:"}, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ReportTool, CsvWritesTheHeaderAndARowPerFile)
{
    const std::string atlas = sample("atl2.mek");
    const ToolRun result = runTool({"--csv", atlas});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "file,chassis,variant,tonnage,totalTons,freeTons,freeSlots,walk,run,jump,armor,armorShare,heatSinks,"
              "heatSinkType,dissipation,engineRating,engineType,weapons,notes,worstNote,verdict,reason\n"
                  + atlas
                  + ",ATLAS,Atlas AS7-D Gauss refit,100,101.0,-1.0,14,3,5,0,304,99.0,20,single,20,300,standard,"
                    "\"GAUSS, LRM20, SRM6, 4\u00D7MLAS\",1,breaks-rule,\"over the tonnage by 1.0 tons, 14 criticals "
                    "unused\",\n");
}

// The README gives the criteria in the words of --help, line for line.
TEST(ReportTool, ReadmeGivesTheCriteriaAsHelpDoes)
{
    std::string indented;
    std::istringstream help{std::string(criteriaHelp())};
    for (std::string line; std::getline(help, line);)
        indented += "    " + line + "\n";
    EXPECT_NE(readFile(kSamples + "/../README.md").find(indented), std::string::npos) << indented;
}
