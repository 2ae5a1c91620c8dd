// A variant's name in the terminal: the game's code page read into UTF-8 in every text mode,
// the stored bytes with --raw, and never a control character that the terminal would obey.
#include "CodePageVariant.h"
#include "MekBuilder.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A folder holding the variant as atl9.mek, and a copy of it to compare it with.
struct VariantFolder {
    explicit VariantFolder(const MekBuilder& mek)
        : file(dir.write("atl9.mek", mek.bytes())), copy(other.write("atl8.mek", mek.bytes()))
    {
    }
    TempDir dir;
    TempDir other;
    std::string file;
    std::string copy;
};

// What each mode prints of the variant in `folder`.
std::vector<std::string> argumentsFor(const std::string& mode, const VariantFolder& folder)
{
    if (mode == "--tree")
        return {mode, folder.dir.path().string()};
    if (mode == "--diff")
        return {mode, folder.file, folder.copy};
    if (mode.empty())
        return {folder.file};
    return {mode, folder.file};
}

// The first byte a terminal would obey, as "0x.. at N", or "" when there is none. Line ends
// are the output's own; tabs only --raw keeps; C1 controls are two bytes in UTF-8.
std::string firstControl(const std::string& out, bool tabsKept, bool bytesStored)
{
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(out[i]);
        const bool control = (byte < 0x20 && byte != '\n' && !(tabsKept && byte == '\t')) || byte == 0x7F;
        const bool c1 = !bytesStored && byte == 0xC2 && i + 1 < out.size()
                        && static_cast<unsigned char>(out[i + 1]) >= 0x80
                        && static_cast<unsigned char>(out[i + 1]) <= 0x9F;
        if (control || c1) {
            char where[32];
            std::snprintf(where, sizeof where, "0x%02x at %zu", byte, i);
            return where;
        }
    }
    return "";
}

} // namespace

// Every text mode that prints the name prints it in UTF-8; --raw prints the file's bytes.
TEST(TerminalText, CodePageNameInEveryMode)
{
    const VariantFolder folder(codepage::variant());
    const std::string& name = codepage::kTerminalName;
    const struct {
        std::string mode;
        std::string shown;
    } cases[] = {
        {"", name + " (50 TONS):"},
        {"--raw", codepage::storedName() + " (50 TONS):\tTONS"},
        {"--sheet", "ATLAS: " + name + " (50 tons)\n"},
        {"--diff", "A: " + folder.file + "  ATLAS, " + name + "\n"},
        {"--tree", "    " + name + " (atl9.mek)\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(argumentsFor(c.mode, folder));
        EXPECT_EQ(run.status, 0) << c.mode << run.err;
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << c.mode << ":\n" << run.out;
    }
}

// A name made to retitle the terminal, clear it and ring its bell.
TEST(TerminalText, ControlCharactersOfANameShowAsQuestionMarks)
{
    MekBuilder mek = codepage::variant();
    mek.tonnage = 20; // the engine alone is over it: --check has a note to print
    mek.variantName = "X\x1B]0;T\x07\x1B[2J\tY\r\x7F\x9D\x85";
    const VariantFolder folder(mek);
    const std::string decoded = "X?]0;T??[2J?Y???\u2026";
    const struct {
        std::string mode;
        std::string shown; // "" for a mode that does not print the name
        bool tabsKept;
        bool bytesStored;
    } cases[] = {
        {"", decoded + " (20 TONS):", false, false},
        {"--raw", "X?]0;T??[2J?Y??\x9D\x85 (20 TONS):\t", true, true},
        {"--sheet", "ATLAS: " + decoded + " (20 tons)\n", false, false},
        {"--check", "", false, false},
        {"--diff", ", " + decoded + "\n", false, false},
        {"--tree", "    " + decoded + " (atl9.mek)\n", false, false},
        // JSON escapes the name instead; the report's heading replaced its tab.
        {"--json",
         R"("variant":"X\u001b]0;T\u0007\u001b[2J\tY\r\u007f\u009d)"
         "\u2026\"",
         false, false},
        {"--json",
         R"(["CHASSIS: ATLAS","X\u001b]0;T\u0007\u001b[2J?Y\r\u007f\u009d)"
         "\u2026 (20 TONS):\\t",
         false, false},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(argumentsFor(c.mode, folder));
        EXPECT_EQ(run.err, "") << c.mode;
        EXPECT_FALSE(run.out.empty()) << c.mode;
        EXPECT_EQ(firstControl(run.out, c.tabsKept, c.bytesStored), "") << c.mode << ":\n" << run.out;
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << c.mode << ":\n" << run.out;
    }
}

// Every reader of JSON Lines keeps one object a line: no line or paragraph separator, no
// C1 control, even in a path.
TEST(TerminalText, JsonEscapesWhatSomeReadersTakeForALineEnd)
{
    TempDir dir;
    MekBuilder mek = codepage::variant();
    const std::string path = dir.write("atl\u2028\u2029\u0085.mek", mek.bytes());
    const ToolRun run = runTool({"--json", path, dir.path().string() + "/gone\u2028.mek"});
    EXPECT_EQ(run.status, 1);
    const std::string& out = run.out;
    EXPECT_EQ(out.find("\u2028"), std::string::npos) << out;
    EXPECT_EQ(out.find("\u2029"), std::string::npos) << out;
    EXPECT_EQ(firstControl(out, false, false), "") << out;
    EXPECT_NE(out.find(R"(/atl\u2028\u2029\u0085.mek")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"(/gone\u2028.mek")"), std::string::npos) << out;
    // The characters where the code page and Latin-1 disagree stay as they are.
    EXPECT_NE(out.find("\u20AC\\u0081\u201A"), std::string::npos) << out;
}

// A file name made to retitle the terminal, clear it and start a C1 control sequence: every
// mode that prints a path prints it with those bytes as '?'.
TEST(TerminalText, ControlCharactersOfAFileNameShowAsQuestionMarks)
{
    TempDir dir;
    MekBuilder mek = codepage::variant();
    mek.tonnage = 20; // over it: --check prints the path with its note
    const std::string hostile = "atl\x1B]0;T\x07\x1B[2J\u009B.mek";
    const std::string file = dir.write(hostile, mek.bytes());
    const std::string copy = dir.write("atl8.mek", mek.bytes());
    const std::string shown = "atl?]0;T??[2J?.mek";
    const std::string gone = dir.path().string() + "/gone\x1B[2J.mek";
    const struct {
        std::vector<std::string> arguments;
        std::string shown;
        bool onStderr;
    } cases[] = {
        {{file, copy}, "==> " + dir.path().string() + "/" + shown + " <==\n", false},
        {{"--check", file}, shown + ": ", false},
        {{"--diff", file, copy}, "A: " + dir.path().string() + "/" + shown + "  ATLAS", false},
        {{"--tree", dir.path().string()}, "(atl?]0;t??[2j?.mek)\n", false}, // the tree lowercases names
        {{gone}, "Unable to open " + dir.path().string() + "/gone?[2J.mek", true},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.arguments);
        const std::string& text = c.onStderr ? run.err : run.out;
        EXPECT_EQ(firstControl(run.out, false, false), "") << c.arguments[0] << ":\n" << run.out;
        EXPECT_EQ(firstControl(run.err, false, false), "") << c.arguments[0] << ":\n" << run.err;
        EXPECT_NE(text.find(c.shown), std::string::npos) << c.arguments[0] << ":\n" << text;
    }
}
