// The letter case fold of every filter's words and names.
#include "TextMatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the fold as bytes, since a folded letter may change its lead byte: \xC5\xB8 becomes
// \xC3\xBF. Malformed input must come through unchanged, such as a lone \xE9 before a blank or a
// \xC3 that ends the text.
TEST(TextMatch, FoldsCapitalsToSmallLettersAndLeavesTheRest)
{
    const struct {
        std::string text;
        std::string folded;
        const char* why;
    } cases[] = {
        {"ATLAS As7-D", "atlas as7-d", "ASCII"},
        {"\xC3\x89T\xC3\x89 \xC3\x97 \xC3\x9F", "\xC3\xA9t\xC3\xA9 \xC3\x97 \xC3\x9F", "É folds; × and ß stay"},
        {"\xC5\xA0\xC5\x92\xC5\xBD\xC5\xB8", "\xC5\xA1\xC5\x93\xC5\xBE\xC3\xBF", "Š Œ Ž Ÿ, Windows-1252's letters"},
        {"\xC4\xB9\xC4\xB0\xC4\x80", "\xC4\xBA\xC4\xB0\xC4\x81", "Ĺ at an odd code point; İ has no simple pair"},
        {"\xCE\xA3\xD0\x81\xD0\xAF", "\xCF\x83\xD1\x91\xD1\x8F", "Σ, Ё and Я"},
        {"Caf\xE9 \xC3", "caf\xE9 \xC3", "bytes that are not UTF-8 stay as they are"},
        {"\xF0\x9F\x98\x80X", "\xF0\x9F\x98\x80x", "four-byte characters are copied"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(foldedForMatch(c.text), c.folded) << c.why;
}

// The first three words each occur in just one of the names, so each name is shown to be searched.
// An empty word is found too, and "d atl" would match only if the names were joined by a blank.
TEST(TextMatch, AWordIsInAnyOfTheThreeNames)
{
    EXPECT_TRUE(namesHoldWord("atlas", "as7-d", "atl1.mek", "las"));
    EXPECT_TRUE(namesHoldWord("atlas", "as7-d", "atl1.mek", "7-d"));
    EXPECT_TRUE(namesHoldWord("atlas", "as7-d", "atl1.mek", "1.mek"));
    EXPECT_TRUE(namesHoldWord("atlas", "as7-d", "atl1.mek", ""));
    EXPECT_FALSE(namesHoldWord("atlas", "as7-d", "atl1.mek", "d atl")); // never across two names
}

} // namespace
