// Thousands of random, damaged and truncated files through Load and DrawReport, checking
// what must hold for any input. Deterministic: one fixed seed, the engine's raw output only.
// Its worth is mostly under the sanitizer build, which turns any stray read into a failure.
#include "MechTestSupport.h"
#include "RandomMek.h"
#include "RecordSheet.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

namespace {

using namespace randommek;

// What a load of `bytes` must give: returns 0 or 1 as Load must, and fills `expected` and
// the count of bytes the load takes.
int expectedLoad(const std::vector<uint8_t>& bytes, const char* path, MechRecord& expected, std::size_t& used)
{
    std::memset(&expected, 0, sizeof expected);
    std::size_t at = 0;
    auto readInto = [&](void* into, std::size_t size) {
        const std::size_t n = std::min(size, bytes.size() - std::min(at, bytes.size()));
        if (n > 0)
            std::memcpy(into, bytes.data() + at, n);
        at += n;
    };
    readInto(&expected.header, sizeof expected.header);
    readInto(expected.locations, sizeof expected.locations);
    const int32_t weapons = expected.header.weaponCount;
    const int32_t ammo = expected.header.ammoCount;
    used = at;
    // Short of the header and the eight locations, or a list over its room: no variant.
    if (at < 344 || weapons < 0 || weapons > 32 || ammo < 0 || ammo > 32) {
        std::memset(&expected, 0, sizeof expected);
        return 0;
    }
    readInto(expected.weapons, 8 * static_cast<std::size_t>(weapons));
    readInto(expected.ammo, 8 * static_cast<std::size_t>(ammo));
    readInto(&expected.trailer, sizeof expected.trailer);
    used = at;
    char* name = expected.variantName();
    for (std::size_t i = std::strlen(name); i > 0 && std::strchr(" \t\n\v\f\r", name[i - 1]); --i)
        name[i - 1] = '\0';
    MechVariant names;
    names.m_pRecord = std::make_unique<MechRecord>();
    names.IdentifyChassis(path);
    std::memcpy(expected.chassisName, names.m_pRecord->chassisName, sizeof expected.chassisName);
    return 1;
}

// Everything a drawing must satisfy, whatever the record holds.
void checkDrawing(MechVariant& variant, const std::string& context)
{
    const MechRecord before = *variant.m_pRecord;
    RecordingSurface surface;
    // An ASSERT in a helper leaves the helper only, so the callers test HasFatalFailure
    // afterwards.
    ASSERT_EQ(variant.DrawReport(surface), 1) << context;
    const auto& lines = surface.lines;
    ASSERT_EQ(static_cast<int32_t>(lines.size()), variant.m_nLineCount) << context;
    EXPECT_EQ(variant.ReportHeight(), (variant.m_nLineCount + 1) * 16) << context;
    EXPECT_EQ(std::memcmp(&before, variant.m_pRecord.get(), sizeof before), 0) << context;

    const int weapons = std::clamp<int32_t>(before.header.weaponCount, 0, 32);
    const int ammo = std::clamp<int32_t>(before.header.ammoCount, 0, 32);
    ASSERT_GE(lines.size(), 10u) << context;
    // Ten lines are fixed: eight up to the armour, the heat sinks and TOTAL. Jump jets, MASC, CASE
    // and two verdict lines can add five, and the lists one line per entry if nothing is grouped,
    // so full lists allow 10 + 5 + 64 = 79.
    ASSERT_LE(lines.size(), static_cast<std::size_t>(10 + 2 + weapons + ammo + 3)) << context;

    int totals = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].x, 10) << context;
        EXPECT_EQ(lines[i].y, 10 + 16 * static_cast<int>(i)) << context;
        EXPECT_LT(lines[i].y, variant.ReportHeight()) << context;
        EXPECT_EQ(lines[i].text.find('\0'), std::string::npos) << context;
        totals += startsWith(lines[i].text, "TOTAL:\t\t") ? 1 : 0;
    }
    EXPECT_EQ(totals, 1) << context;
    // The second line is not checked, as it opens with the variant name and has no fixed
    // beginning.
    EXPECT_TRUE(startsWith(lines[0].text, "CHASSIS: ")) << context;
    EXPECT_TRUE(startsWith(lines[2].text, "\tCockpit and Sensors:")) << context;
    EXPECT_TRUE(startsWith(lines[7].text, "\tArmor:\t")) << context;
}

// Everything a record sheet must satisfy, whatever the record holds.
void checkSheet(const MechVariant& variant, const std::string& context)
{
    static const std::set<std::string_view> ids{
        "over-tonnage",       "armor-over-max",     "armor-negative",    "structure-unknown",
        "tonnage-odd",        "weapon-not-mounted", "weapon-not-listed", "unknown-item",
        "too-few-heat-sinks", "jump-over-walk",     "slot-count-odd",    "slots-over",
        "file-short",         "engine-odd",         "movement-odd",      "armor-total-wraps"};
    const RecordSheet sheet = buildRecordSheet(variant);
    for (const SheetLocation& location : sheet.locations) {
        EXPECT_GE(location.shownSlots, 0) << context;
        EXPECT_LE(location.shownSlots, 12) << context;
        EXPECT_EQ(location.structure.has_value(), location.maxArmor.has_value()) << context;
        // The runs cover the shown slots, in order, each slot once.
        int next = 0;
        for (const SlotRun& run : location.runs) {
            EXPECT_EQ(run.first, next) << context;
            EXPECT_GE(run.length, 1) << context;
            next += run.length;
        }
        EXPECT_EQ(next, location.shownSlots) << context;
        EXPECT_GE(location.fill, 0.0) << context;
        EXPECT_LE(location.fill, 1.0) << context;
    }
    EXPECT_EQ(sheet.weapons.size() + sheet.ammo.size() <= 64, true) << context;
    for (const ConstructionNote& note : sheet.notes) {
        EXPECT_EQ(ids.count(note.id), 1u) << context << ": " << note.id;
        EXPECT_GE(note.location, -1) << context;
        EXPECT_LT(note.location, 8) << context;
        EXPECT_FALSE(note.text.empty()) << context;
    }
    std::ostringstream text;
    writeSheetText(sheet, text);
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        // Columns, not bytes: a name is written in UTF-8.
        const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(columns, 100) << context << ": " << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << context;
    }
}

TEST_F(FileMechTest, RandomAndDamagedFilesLoadAndDrawSafely)
{
    Random random(kPropertySeed);
    MechVariant fromBuffer;
    int loaded = 0, rejected = 0;
    for (int round = 0; round < kPropertyRounds; ++round) {
        const std::vector<uint8_t> bytes = propertyInput(random, round);
        const std::string path = dir.write(propertyFileName(round), bytes);
        const std::string context = "round " + std::to_string(round);

        MechRecord expected;
        std::size_t expectedUsed = 0;
        const int expectedResult = expectedLoad(bytes, path.c_str(), expected, expectedUsed);
        const int result = variant.Load(path.c_str()); // one variant throughout: the record is reused
        ASSERT_EQ(result, expectedResult) << context;
        ASSERT_EQ(std::memcmp(&expected, variant.m_pRecord.get(), sizeof expected), 0) << context;
        ASSERT_EQ(variant.m_nBytesRead, static_cast<int32_t>(expectedUsed)) << context;
        ASSERT_LE(std::strlen(variant.m_pRecord->variantName()), 50u) << context;

        // The same bytes handed over without a file give the same record.
        const int fromBytes = fromBuffer.Load(bytes, path.c_str());
        ASSERT_EQ(fromBytes, result) << context;
        ASSERT_EQ(std::memcmp(fromBuffer.m_pRecord.get(), variant.m_pRecord.get(), sizeof(MechRecord)), 0) << context;
        ASSERT_EQ(fromBuffer.m_nBytesRead, variant.m_nBytesRead) << context;
        (result ? loaded : rejected) += 1;

        checkDrawing(variant, context);
        if (result == 1)
            checkSheet(variant, context);
        if (HasFatalFailure())
            return;
    }
    // Both outcomes were exercised.
    EXPECT_GT(loaded, 1000);
    EXPECT_GT(rejected, 100);
}

TEST(Robustness, DrawReportCopesWithAnyRecordContents)
{
    // Records set directly, not through Load: list counts outside 0..32 and any slot counts.
    Random random(0xd0c5u);
    MechVariant variant;
    variant.m_pRecord = std::make_unique<MechRecord>();
    for (int round = 0; round < 2000; ++round) {
        auto* bytes = reinterpret_cast<unsigned char*>(variant.m_pRecord.get());
        for (std::size_t i = 0; i < sizeof(MechRecord); ++i)
            bytes[i] = static_cast<unsigned char>(random.chance(40) ? 0 : random.next());
        // Has to follow the random fill, which overwrites these bytes; without a terminator,
        // reading the text as a string could run past its field.
        variant.m_pRecord->chassisName[sizeof variant.m_pRecord->chassisName - 1] = '\0';
        variant.m_pRecord->trailerTerminator[0] = '\0';
        checkDrawing(variant, "round " + std::to_string(round));
        checkSheet(variant, "round " + std::to_string(round));
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace
