// The path rules: the file name, the extension test that opening uses and the pattern that
// the listing uses, which differ for a name without a full stop.
#include "MekPaths.h"

#include <gtest/gtest.h>

namespace {

// Checks the path and letter-case helpers on plain strings, without touching the disk. File names
// are cut out of paths with either separator, a table sets the extension test beside the listing
// pattern, and the case helpers are run over all byte values.
TEST(MekPaths, FileNameFollowsTheLastSeparatorOfEitherKind)
{
    EXPECT_EQ(fileNameOf("dir/sub\\atl1.mek"), "atl1.mek");
    EXPECT_EQ(fileNameOf("C:\\mek\\dir/atl1.mek"), "atl1.mek");
    EXPECT_EQ(fileNameOf("atl1.mek"), "atl1.mek");
    EXPECT_EQ(fileNameOf("dir/"), "");
}

struct NameCase {
    const char* name;
    bool opens;  // hasMekExtension
    bool listed; // matchesMekPattern
};

TEST(MekPaths, OpeningAndListingAgreeButForANameWithoutAFullStop)
{
    // A bare "mek" passes the extension test but lacks the full stop the pattern wants. In
    // "dir.mek/atl1" the full stop belongs to the directory and must not count.
    const NameCase cases[] = {
        {"atl1.mek", true, true},
        {"ATL1.MEK", true, true},
        {"Awe3.mEk", true, true},
        {".mek", true, true},
        {"a.b.mek", true, true},
        {"mek", true, false},
        {"dir.mek/atl1", false, false},
        {"atl1.mekx", false, false},
        {"atl1.me", false, false},
        {"atl1mek", false, false},
        {"", false, false},
        {"atl1.m\xc3\xab"
         "k",
         false, false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(hasMekExtension(c.name), c.opens) << c.name;
        EXPECT_EQ(matchesMekPattern(c.name), c.listed) << c.name;
    }
}

TEST(AsciiCase, FoldsOnlyTheTwentySixLetters)
{
    // An int counter reaches bytes above 127, where char may be negative.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool upper = byte >= 'A' && byte <= 'Z';
        const bool lower = byte >= 'a' && byte <= 'z';
        EXPECT_EQ(lowerAscii(c), upper ? static_cast<char>(byte + 32) : c) << byte;
        EXPECT_EQ(upperAscii(c), lower ? static_cast<char>(byte - 32) : c) << byte;
    }
    std::string text = "ATL1.MEK";
    lowerAsciiInPlace(text, 4);
    EXPECT_EQ(text, "ATL1.mek");
    EXPECT_TRUE(equalIgnoringAsciiCase("Atlas", "aTLAS"));
    EXPECT_FALSE(equalIgnoringAsciiCase("Atlas", "Atla"));
    // The second bytes differ by 32, just like ASCII cases, so careless folding would make them
    // equal.
    EXPECT_FALSE(equalIgnoringAsciiCase("\xc3\x89", "\xc3\xa9")); // not ASCII: left alone
}

} // namespace
