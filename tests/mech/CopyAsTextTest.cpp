// The text Copy As gives for a forum or a chat: each format's escape of a name, and the whole
// text of a variant whose name is made of the formats' marks.
#include "CopyAsText.h"

#include "MechTestSupport.h"
#include "TerminalSurface.h"

#include <sstream>

namespace {

// U+200B ZERO WIDTH SPACE, after every '[' of a BBCode text.
#define ZW "\xE2\x80\x8B"

// Checks the escapes of a name alone, then the same names inside a whole text. The first tests run
// markdownText, bbcodeText and textFormatNamed over fixed strings. The CopyAs fixture loads a
// built variant and asks copyAsText for its text, then looks in it for the report that
// terminalReport() draws from the same variant. textOf() therefore has to run before
// terminalReport(), as it is what loads the variant.
TEST(CopyAsEscapes, NamesReadAsThemselves)
{
    struct Case {
        const char* name;
        std::string text;
        std::string markdown;
        std::string bbcode;
    };
    // Markdown gets a backslash before its marks, while BBCode changes nothing but '[', which the
    // zero-width space follows. ZW stands as a literal of its own because its last escape, \x8B,
    // would otherwise take in a hex digit after it, such as the b of "[b]".
    const Case cases[] = {
        {"Plain", "Atlas AS7-D", "Atlas AS7-D", "Atlas AS7-D"},
        {"EveryMark", "A*B_C[D]E|F", "A\\*B\\_C\\[D\\]E\\|F", "A*B_C[" ZW "D]E|F"},
        {"Emphasis", "**bold** __too__", "\\*\\*bold\\*\\* \\_\\_too\\_\\_", "**bold** __too__"},
        {"LinkAndImage", "![x](y)", "!\\[x\\](y)", "![" ZW "x](y)"},
        {"TagsOfTheBoard", "[b]x[/b] [url=y]", "\\[b\\]x\\[/b\\] \\[url=y\\]", "[" ZW "b]x[" ZW "/b] [" ZW "url=y]"},
        {"Backslash", "a\\b", "a\\\\b", "a\\b"},
        {"HtmlAndEntity", "<i>&amp;", "\\<i\\>\\&amp;", "<i>&amp;"},
        {"CodeAndStrike", "`x` ~~y~~", "\\`x\\` \\~\\~y\\~\\~", "`x` ~~y~~"},
        {"HeadingHashes", "Mk #2 ##", "Mk \\#2 \\#\\#", "Mk #2 ##"},
        {"NotWestern", "Caf\xC3\xA9 \xE2\x80\x94", "Caf\xC3\xA9 \xE2\x80\x94", "Caf\xC3\xA9 \xE2\x80\x94"},
        {"Empty", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markdownText(c.text), c.markdown);
        EXPECT_EQ(bbcodeText(c.text), c.bbcode);
    }
}

TEST(CopyAsEscapes, FormatsByName)
{
    EXPECT_EQ(textFormatNamed("text"), TextFormat::PlainText);
    EXPECT_EQ(textFormatNamed("markdown"), TextFormat::Markdown);
    EXPECT_EQ(textFormatNamed("bbcode"), TextFormat::BBCode);
    // An unknown name gives no format instead of a default, and case counts.
    EXPECT_EQ(textFormatNamed("html"), std::nullopt);
    EXPECT_EQ(textFormatNamed("Markdown"), std::nullopt);
}

class CopyAs : public MechTest {
protected:
    std::string textOf(const MekBuilder& mek, TextFormat format, const std::string& file = "atl1.mek")
    {
        EXPECT_EQ(load(mek, file), 1);
        return copyAsText(variant, file, format);
    }

    std::string terminalReport()
    {
        std::ostringstream out;
        TerminalSurface surface(out);
        variant.DrawReport(surface);
        return out.str();
    }

    static std::vector<std::string> linesOf(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

// One MLAS in the right arm gives the weapons table a single known row, so the tests can spell the
// table out whole.
MekBuilder markedMek(const std::string& name)
{
    MekBuilder mek = baselineMek();
    mek.variantName = name;
    mek.weapons = {5600};
    mek.slots(MekBuilder::RA, {5600});
    return mek;
}

TEST_F(CopyAs, MarkdownHoldsTitleFencedReportTablesAndNotes)
{
    const std::string text = textOf(markedMek("A*B_[C]|D"), TextFormat::Markdown, "my_file.mek");
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_GE(lines.size(), 4u);
    // No chassis goes by that file name.
    EXPECT_EQ(lines[0], "### A\\*B\\_\\[C\\]\\|D \xE2\x80\x94 (UNKNOWN CHASSIS), 50 tons");
    EXPECT_EQ(lines[2], "my\\_file.mek");
    // The report as the terminal lays it out, the name as it stands inside the fence.
    EXPECT_NE(text.find("```\n" + terminalReport() + "```\n"), std::string::npos) << text;
    EXPECT_NE(terminalReport().find("A*B_[C]|D"), std::string::npos);
    EXPECT_NE(text.find("**Weapons and ammunition**\n\n| Item | Count | Tons | Slots | Where |\n"
                        "| :--- | ---: | ---: | ---: | :--- |\n| MLAS | 1 | 1.0 | 1 | RA |\n"),
              std::string::npos)
        << text;
    // Every row of a table has the columns of its heading.
    for (const std::string& line : lines) {
        if (line.rfind("| Slot |", 0) == 0) {
            // Ten bars enclose nine columns: the slot number and the eight locations.
            EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 10) << line;
        }
    }
    EXPECT_NE(text.find("| Head | 0 | 0 | 9 | 3 |\n"), std::string::npos) << text;
    EXPECT_NE(text.find("**Construction notes**\n\n- HD: HD has 12 slots where the rules give 6 `slot-count-odd`\n"),
              std::string::npos)
        << text;
}

TEST_F(CopyAs, BBCodeHoldsTitleCodeBlockTablesAndNotes)
{
    const std::string text = textOf(markedMek("A*B_[C]|D"), TextFormat::BBCode);
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[b]A*B_[" ZW "C]|D \xE2\x80\x94 ATLAS, 50 tons[/b]");
    EXPECT_EQ(lines[1], "atl1.mek");
    // Inside the code block the report goes through the escape, unlike in the Markdown fence,
    // which holds it as drawn.
    EXPECT_NE(text.find("[code]\n" + bbcodeText(terminalReport()) + "[/code]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[b]Weapons and ammunition[/b]\n[table]\n[tr][th]Item[/th][th]Count[/th][th]Tons[/th]"
                        "[th]Slots[/th][th]Where[/th][/tr]\n[tr][td]MLAS[/td][td]1[/td][td]1.0[/td][td]1[/td]"
                        "[td]RA[/td][/tr]\n[/table]\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[b]Construction notes[/b]\n[list]\n[*]"), std::string::npos) << text;
}

TEST_F(CopyAs, ANameCannotEndTheReportsBlock)
{
    // Backticks in the name: the fence is longer than any run of them.
    const std::string markdown = textOf(markedMek("```` x"), TextFormat::Markdown);
    // Four backticks in the name call for a fence of five, since Markdown ends a block at a fence
    // at least as long as the opening one.
    EXPECT_NE(markdown.find("\n`````\n" + terminalReport() + "`````\n"), std::string::npos) << markdown;

    // The closing tag in the name is no tag: the block's own is the only one.
    const std::string bbcode = textOf(markedMek("[/code][url=x]"), TextFormat::BBCode);
    std::size_t closings = 0;
    for (std::size_t at = bbcode.find("[/code]"); at != std::string::npos; at = bbcode.find("[/code]", at + 1))
        ++closings;
    // The name's tag now has the zero-width space between '[' and "/code]", so the search passes
    // over it.
    EXPECT_EQ(closings, 1u) << bbcode;
    EXPECT_EQ(bbcode.find("[url"), std::string::npos) << bbcode;
}

TEST_F(CopyAs, ControlBytesOfAFileNameStayOnTheLine)
{
    const std::string text = textOf(markedMek("X"), TextFormat::Markdown, "a\nb\x1B.mek");
    // The newline and the escape byte each become one '?'; a newline let through would split the
    // name over two lines.
    EXPECT_EQ(linesOf(text)[2], "a?b?.mek");
}

} // namespace
