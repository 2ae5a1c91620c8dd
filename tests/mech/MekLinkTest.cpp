// Variants carried in a link's fragment: made from a file's bytes and read back, the version
// and the damage a link can come to (cut short, a character changed or added).
#include "MekLink.h"
#include "MekBuilder.h"
#include "MekFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> sampleBytes(const std::string& name)
{
    std::ifstream in(std::string(TALLY_SAMPLES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A whole variant with `weapons` list entries: 394 + 8 x weapons bytes.
std::vector<unsigned char> variantWithWeapons(int weapons)
{
    MekBuilder mek;
    mek.tonnage = 50;
    mek.variantName = "Test";
    mek.weapons.assign(static_cast<std::size_t>(weapons), 2000);
    return mek.bytes();
}

std::string linkOf(const std::string& name, const std::vector<unsigned char>& bytes)
{
    const MekLinkMade made = makeMekLink(name, bytes);
    EXPECT_EQ(made.refusal, "") << name;
    return made.fragment;
}

} // namespace

TEST(MekLink, SamplesGoThereAndBackByteForByte)
{
    for (const char* name : {"atl1.mek", "awe1.mek", "tbr1.mek", "xyz1.mek"}) {
        const std::vector<unsigned char> bytes = sampleBytes(name);
        const std::string fragment = linkOf(name, bytes);
        EXPECT_EQ(fragment.rfind(std::string("v1:") + name + ":", 0), 0u) << fragment;
        // Base64url without padding: four characters for every three bytes.
        EXPECT_EQ(fragment.size(), 4 + std::string(name).size() + (bytes.size() * 4 + 2) / 3) << name;
        const MekLinkRead read = readMekLink("#" + fragment);
        EXPECT_EQ(read.status, MekLinkStatus::Variant) << read.reason;
        EXPECT_EQ(read.fileName, name);
        EXPECT_EQ(read.bytes, bytes) << name;
    }
}

TEST(MekLink, KnownBytesGiveKnownText)
{
    // Every base64url digit with its own value, the two of 62 and 63 above all, and the
    // tail lengths of one and two bytes.
    std::vector<unsigned char> bytes = variantWithWeapons(0);
    bytes[24] = 0xFB; // first armour count of the head: "-" "_" in the alphabet's tail
    bytes[25] = 0xFF;
    bytes.push_back(0x01); // 395 bytes: 131 groups and two bytes over
    const std::string fragment = linkOf("a.mek", bytes);
    EXPECT_EQ(fragment.substr(fragment.size() - 3), "AAE"); // the last two bytes, 0x00 0x01
    EXPECT_NE(fragment.find("-_8"), std::string::npos) << fragment;
    EXPECT_EQ(readMekLink(fragment).bytes, bytes);
}

TEST(MekLink, NamesArePercentEncodedSoTheyNeverHoldTheSeparator)
{
    const std::vector<unsigned char> bytes = variantWithWeapons(1);
    struct Case {
        std::string name;
        std::string encoded;
    };
    const Case cases[] = {
        {"atl1.mek", "atl1.mek"},
        {"A_b-c~d.MEK", "A_b-c~d.MEK"},
        {"my atlas:v2.mek", "my%20atlas%3Av2.mek"},
        {"100%.mek", "100%25.mek"},
        {"atl\xe9.mek", "atl%E9.mek"},                // a Latin-1 name from an old game folder, kept as bytes
        {"atl\xc3\xa9#?.mek", "atl%C3%A9%23%3F.mek"}, // UTF-8, and what an address would cut at
    };
    for (const Case& c : cases) {
        const std::string fragment = linkOf(c.name, bytes);
        EXPECT_EQ(fragment.substr(3, c.encoded.size() + 1), c.encoded + ":") << c.name;
        EXPECT_EQ(readMekLink(fragment).fileName, c.name);
    }
    // Lower-case escapes and characters a browser may have decoded are read too.
    const std::string data = linkOf("x.mek", bytes).substr(std::string("v1:x.mek:").size());
    EXPECT_EQ(readMekLink("v1:my%3aatlas 2.mek:" + data).fileName, "my:atlas 2.mek");
}

TEST(MekLink, CarriesTheFirstBytesTheReaderUsesAtMost)
{
    // A file longer than the reader takes: the link carries its first 906 bytes.
    std::vector<unsigned char> bytes = variantWithWeapons(32);
    bytes.resize(2000, 0x5A);
    const MekLinkRead read = readMekLink(linkOf("big.mek", bytes));
    ASSERT_EQ(read.status, MekLinkStatus::Variant);
    EXPECT_EQ(read.bytes, std::vector<unsigned char>(bytes.begin(), bytes.begin() + kMekMaxUsedSize));
    EXPECT_LE(linkOf("big.mek", bytes).size(), std::size_t(1220));

    // Bytes after a variant's end travel with it, as the file holds them.
    std::vector<unsigned char> padded = variantWithWeapons(2);
    padded.resize(padded.size() + 5, 0xEE);
    EXPECT_EQ(readMekLink(linkOf("pad.mek", padded)).bytes, padded);
}

TEST(MekLink, RefusesToLinkWhatIsNoWholeVariant)
{
    std::vector<unsigned char> shortFile = variantWithWeapons(4);
    shortFile.resize(shortFile.size() - 1);
    std::vector<unsigned char> badCount = variantWithWeapons(0);
    badCount[16] = 33; // weaponCount
    struct Case {
        const char* label;
        std::vector<unsigned char> bytes;
        const char* refusal;
    };
    const Case cases[] = {
        {"empty", {}, "it ends after 0 bytes, inside its header"},
        {"header cut", std::vector<unsigned char>(23, 0), "it ends after 23 bytes, inside its header"},
        {"trailer cut", shortFile,
         "it ends after 425 of the 426 bytes its variant takes, and a link carries whole "
         "variants only"},
        {"list count beyond 32", badCount, "it holds no variant Tallyscope opens"},
    };
    for (const Case& c : cases) {
        const MekLinkMade made = makeMekLink("x.mek", c.bytes);
        EXPECT_EQ(made.fragment, "") << c.label;
        EXPECT_EQ(made.refusal, c.refusal) << c.label;
    }
}

TEST(MekLink, FragmentsThatAreNoLinkAreLeftAlone)
{
    for (const char* fragment : {"", "#", "#report", "verbose", "#v", "#V1:x.mek:AAAA", "x#v1:a.mek:AA"})
        EXPECT_EQ(readMekLink(fragment).status, MekLinkStatus::NotALink) << fragment;
}

TEST(MekLink, OtherVersionsSayANewerTallyscopeMadeThem)
{
    for (const auto& [fragment, version] :
         {std::pair{"v2:x.mek:AAAA", 2}, {"#v10", 10}, {"v999999999:whatever", 999999999}}) {
        const MekLinkRead read = readMekLink(fragment);
        EXPECT_EQ(read.status, MekLinkStatus::Newer) << fragment;
        EXPECT_EQ(read.reason, "it was made by a newer Tallyscope (link version " + std::to_string(version)
                                   + "; this one reads version 1)");
        EXPECT_TRUE(read.bytes.empty());
    }
}

TEST(MekLink, DamagedLinksSayWhatIsWrong)
{
    const std::vector<unsigned char> bytes = variantWithWeapons(3); // 418 bytes
    const std::string good = linkOf("atl1.mek", bytes);
    const std::string data = good.substr(std::string("v1:atl1.mek:").size());
    ASSERT_EQ(data.size() % 4, 2u); // 418 = 3 x 139 + 1: the last byte in two characters, 4 bits to spare

    struct Case {
        const char* label;
        std::string fragment;
        std::string detail;
    };
    const Case cases[] = {
        {"a version with a leading zero", "v01:atl1.mek:" + data, "its version is not a number Tallyscope writes"},
        {"version 0", "v0:atl1.mek:" + data, "its version is not a number Tallyscope writes"},
        {"letters after the version", "v1x:atl1.mek:" + data, "its version is not a number Tallyscope writes"},
        {"the version alone", "v1", "it lacks its name or its data"},
        {"no data", "v1:atl1.mek", "it lacks its name or its data"},
        {"a broken escape", "v1:atl%2.mek:" + data, "its name has a broken %-escape"},
        {"an escape cut at the end", "v1:atl1%:" + data, "its name has a broken %-escape"},
        {"no name", "v1::" + data, "it names no file"},
        {"a folder in the name", "v1:..%2Fatl1.mek:" + data, "its name is not a file name"},
        {"a backslash in the name", "v1:a%5Catl1.mek:" + data, "its name is not a file name"},
        {"a zero byte in the name", "v1:atl1%00.mek:" + data, "its name is not a file name"},
        {"a full stop after the link", good + ".", "its data holds a character that base64url has not"},
        {"standard base64's '+'", "v1:atl1.mek:+" + data.substr(1),
         "its data holds a character that base64url has not"},
        {"a third field", good + ":x", "its data holds a character that base64url has not"},
        {"a length no bytes give", good + "AAA", "its data ends inside a byte"},
        {"the last character changed", good.substr(0, good.size() - 1) + "B", "its data ends inside a byte"},
        {"cut by four characters", good.substr(0, good.size() - 4),
         "it ends after 415 of the 418 bytes its variant takes"},
        {"cut in the header", "v1:atl1.mek:" + data.substr(0, 28),
         "it ends after 21 bytes, inside its variant's header"},
        {"no bytes", "v1:atl1.mek:", "it ends after 0 bytes, inside its variant's header"},
        {"a list count the reader refuses", "v1:atl1.mek:" + data.substr(0, 20) + "ACEA" + data.substr(24),
         "its variant's lists claim more entries than a variant holds"},
        {"more than a variant takes", "v1:atl1.mek:" + std::string(1212, 'A'),
         "it carries more than the 906 bytes a "
         "variant can take"},
    };
    for (const Case& c : cases) {
        const MekLinkRead read = readMekLink(c.fragment);
        EXPECT_EQ(read.status, MekLinkStatus::Damaged) << c.label;
        EXPECT_EQ(read.reason, "it is damaged (" + c.detail + ")") << c.label;
    }
    // Padding, which the maker never writes, is no damage.
    EXPECT_EQ(readMekLink(good + "=").bytes, bytes);
}
