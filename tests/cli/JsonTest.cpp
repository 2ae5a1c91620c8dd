// tallyscope-report --json parsed back: the keys and figures of every sample, texts that are
// not ASCII, damaged files and files that cannot be opened.
#include "CodePageVariant.h"
#include "MekBuilder.h"
#include "ReportTool.h"
#include "SheetJson.h"
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

using nlohmann::json;

// Paths are built from this by plain joining with "/", and the tool repeats a path as it was
// typed, so expectations on "file" and "error" can use the same string.
const std::string kSamples = TALLY_SAMPLES_DIR;

// Each output line parsed on its own.
std::vector<json> jsonLines(const std::string& text)
{
    // json::parse throws on a line that is not one whole JSON value, so a blank line or an object
    // spread over several lines fails the calling test. The newline at the end of the output
    // yields no extra entry.
    std::vector<json> objects;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        objects.push_back(json::parse(line));
    return objects;
}

// Runs the tool on arguments that should give one object, and checks the exit status, the silent
// stderr and the count on the way. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value. With no output the result is a null json, so the caller still
// gets something to compare.
json onlyObject(const std::vector<std::string>& arguments, int status = 0)
{
    const ToolRun result = runTool(arguments);
    EXPECT_EQ(result.status, status);
    // Stderr stays empty even when status is 1, because --json puts a failure into the file's own
    // object on stdout.
    EXPECT_EQ(result.err, "");
    const std::vector<json> objects = jsonLines(result.out);
    EXPECT_EQ(objects.size(), 1u);
    return objects.empty() ? json() : objects.front();
}

// Splits as jsonLines does but leaves the text unparsed. The newlines are dropped, so a caller
// comparing with raw output has to add them back.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// These are file names without ".mek". They also serve as test name suffixes, which gtest limits
// to letters, digits and underscores.
const char* const kSampleNames[] = {"atl1", "atl2", "awe1", "cmd1", "drw1", "hch1", "jen1", "mdg1", "tbr1", "xyz1"};

class EverySampleJson : public testing::TestWithParam<const char*> {};

// Checks what must hold for any of the samples: the set of keys, agreement with --raw, and sums
// that tie the figures to each other. Figures of single variants are left to the tests below.
TEST_P(EverySampleJson, HasEveryKeyAndTheReportAsRawPrintsIt)
{
    const std::string path = kSamples + "/" + GetParam() + ".mek";
    const json object = onlyObject({"--json", path});
    for (const char* key : {"file",       "chassis",       "variant",   "tonnage",   "walk",          "jump",
                            "run",        "sprint",        "engine",    "heatSinks", "structureType", "armorType",
                            "totalArmor", "maxTotalArmor", "locations", "equipment", "weapons",       "ammo",
                            "totalTons",  "totalSlots",    "freeTons",  "freeSlots", "report",        "notes"})
        EXPECT_TRUE(object.contains(key)) << key;
    EXPECT_EQ(object["file"], path);
    // A second run with --raw gives the expected lines, tabs included, so this compares the two
    // modes with each other and needs no stored text.
    EXPECT_EQ(object["report"].get<std::vector<std::string>>(), lines(runTool({"--raw", path}).out));

    // Other tests reach locations by their index in this order: 0 is HD, 2 is CT, 4 is RA and 5 is
    // LA. A change of order would make them read the wrong location.
    const std::vector<std::string> ids{"HD", "RT", "CT", "LT", "RA", "LA", "RL", "LL"};
    // ASSERT, because the loop below indexes eight entries.
    ASSERT_EQ(object["locations"].size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const json& location = object["locations"][i];
        EXPECT_EQ(location["id"], ids[i]);
        // This equality holds for sound files only. DamagedFilesStillGiveEveryKey shows a stored
        // count of -2 with no slots, and one of 30 with 12.
        EXPECT_EQ(location["slots"].size(), location["slotCount"].get<std::size_t>());
        // Structure and maximum are null when the tonnage has no known structure, so a number here
        // also shows that the sample's tonnage is known.
        EXPECT_TRUE(location["structure"].is_number());
        EXPECT_TRUE(location["maxArmor"].is_number());
    }
    // The weapon and ammunition groups are the report's lines, with their weights and slots.
    double tons = 0;
    for (const char* list : {"weapons", "ammo"}) {
        for (const json& group : object[list]) {
            EXPECT_FALSE(group["locations"].empty()) << group["name"];
            tons += group["tons"].get<double>();
        }
    }
    EXPECT_GT(tons, 0);
    // The weapons table a row a group, weapons first, each as its figures read.
    std::vector<std::vector<std::string>> rows;
    // Rebuilds the expected table from the groups. The Atlas's medium lasers, for example, give
    // the row "MLAS", "4", "4.0", "4", "CT RA LA".
    for (const char* list : {"weapons", "ammo"}) {
        for (const json& group : object[list]) {
            std::string where;
            for (const json& location : group["locations"])
                where += (where.empty() ? "" : " ") + location.get<std::string>();
            // The weight comes from tonsText because std::to_string would write a double with six
            // decimals, "4.000000" in place of "4.0".
            rows.push_back({group["name"], std::to_string(group["count"].get<int>()), group["tonsText"],
                            std::to_string(group["slots"].get<int>()), where});
        }
    }
    EXPECT_EQ(object["weaponsTable"]["rows"].get<std::vector<std::vector<std::string>>>(), rows);
    // Free weight goes below zero when the mech is too heavy, and the sum still holds: for tbr1,
    // -0.5 + 75.5 = 75.
    EXPECT_DOUBLE_EQ(object["freeTons"].get<double>() + object["totalTons"].get<double>(),
                     object["tonnage"].get<double>());
    // 78 is three locations of 6 slots (HD, RL, LL) and five of 12: 18 + 60. For atl1 it splits
    // into 11 free and 67 used.
    EXPECT_EQ(object["freeSlots"].get<int>() + object["totalSlots"].get<int>(), 78);
    // GetParam() is a const char*, so it is wrapped in std::string to compare the text and not the
    // pointers. These two samples are over their tonnage, atl2 with 101.0 tons of 100 and tbr1
    // with 75.5 of 75, and that is their one note.
    const bool over = std::string(GetParam()) == "atl2" || std::string(GetParam()) == "tbr1";
    EXPECT_EQ(object["notes"].size(), over ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Json, EverySampleJson, testing::ValuesIn(kSampleNames),
                         [](const auto& info) { return std::string(info.param); });

TEST(Json, AtlasFiguresAreTheReportsAndTheSheets)
{
    const json atlas = onlyObject({"--json", kSamples + "/atl1.mek"});
    EXPECT_EQ(atlas["chassis"], "ATLAS");
    EXPECT_EQ(atlas["variant"], "Atlas AS7-D");
    EXPECT_EQ(atlas["tonnage"], 100);
    EXPECT_EQ(atlas["walk"], 3);
    EXPECT_EQ(atlas["jump"], 0);
    EXPECT_EQ(atlas["run"], 5);
    // A sprint that does not apply is null, not left out, so the key check in EverySampleJson
    // holds here too.
    EXPECT_TRUE(atlas["sprint"].is_null());
    // Comparing with a parsed object ignores the order of keys but fails on a key too many as well
    // as on one missing.
    EXPECT_EQ(atlas["engine"], json::parse(R"({"rating": 300, "xl": false})"));
    EXPECT_EQ(atlas["heatSinks"], json::parse(R"({"count": 20, "double": false, "dissipation": 20})"));
    EXPECT_EQ(atlas["structureType"], "standard");
    EXPECT_EQ(atlas["armorType"], "standard");
    EXPECT_EQ(atlas["totalArmor"], 304);
    EXPECT_EQ(atlas["maxTotalArmor"], 307); // 9 for the head, twice the structure elsewhere
    EXPECT_EQ(atlas["equipment"], json::array());
    // The fill is (47 + 14) / 62 = 0.98387096..., given to six decimals; the comparison is exact,
    // so other rounding fails it. Neighbouring slots of one name form a run, and each run starts
    // where the last ended: 0 + 3 = 3, 3 + 4 = 7, 7 + 3 = 10. The Gyro parts the two Engine runs,
    // and the numbered lasers differ in name, so they stay apart.
    EXPECT_EQ(atlas["locations"][2], json::parse(R"({"id": "CT", "armorFront": 47, "armorRear": 14,
        "structure": 31, "maxArmor": 62, "slotCount": 12, "slots": ["Engine", "Engine", "Engine", "Gyro", "Gyro",
        "Gyro", "Gyro", "Engine", "Engine", "Engine", "MLAS #3", "MLAS #4"],
        "name": "Centre Torso", "overMax": false, "fill": 0.983871,
        "box": ["CT", "47 | 14", "IS 31", "max 62"],
        "slotRuns": [{"first": 0, "length": 3, "name": "Engine", "kind": "named"},
                     {"first": 3, "length": 4, "name": "Gyro", "kind": "named"},
                     {"first": 7, "length": 3, "name": "Engine", "kind": "named"},
                     {"first": 10, "length": 1, "name": "MLAS #3", "kind": "named"},
                     {"first": 11, "length": 1, "name": "MLAS #4", "kind": "named"}]})"));
    EXPECT_EQ(atlas["locations"][0]["maxArmor"], 9);
    EXPECT_EQ(atlas["weapons"][0], json::parse(R"({"name": "AC20", "count": 1, "tons": 14.0, "slots": 10,
        "locations": ["RT"], "tonsText": "14.0"})"));
    // Four lasers but three locations: CT holds two of them (#3 and #4) and is listed once.
    EXPECT_EQ(atlas["weapons"][3], json::parse(R"({"name": "MLAS", "count": 4, "tons": 4.0, "slots": 4,
        "locations": ["CT", "RA", "LA"], "tonsText": "4.0"})"));
    EXPECT_EQ(atlas["ammo"][1]["name"], "LRM20 Ammo");
    EXPECT_EQ(atlas["ammo"][1]["count"], 2);
    EXPECT_EQ(atlas["totalTons"], 100.0);
    EXPECT_EQ(atlas["totalSlots"], 67);
    EXPECT_EQ(atlas["freeTons"], 0.0);
    EXPECT_EQ(atlas["freeSlots"], 11);
    // At exactly 100.0 of 100 tons there is no note; the weight has to pass the limit.
    EXPECT_EQ(atlas["notes"], json::array());
}

TEST(Json, StructureArmourAndSpecialEquipmentWithTheirLocations)
{
    TempDir dir;
    MekBuilder mek;
    mek.tonnage = 55;
    mek.walkMP = 5;
    mek.heatSinks = 10;
    mek.slots(MekBuilder::HD, {7250, 9000});                        // TAG, endo steel
    mek.slots(MekBuilder::RT, {7000, 7000, 9552, 9500});            // MASC over two slots, CASE, ferro-fibrous
    mek.slots(MekBuilder::LT, {9554, 7100});                        // CASE, ECM
    mek.slots(MekBuilder::RA, {7150, 7151});                        // Artemis IV, twice
    mek.slots(MekBuilder::LA, {7150});                              // and once more
    mek.armor(MekBuilder::CT, 30, 10).armor(MekBuilder::LL, -4, 0); // as stored, a negative figure too
    const json object = onlyObject({"--json", dir.write("cmd1.mek", mek.bytes())});
    EXPECT_EQ(object["structureType"], "endo-steel");
    EXPECT_EQ(object["armorType"], "ferro-fibrous");
    // 30 + 10 for CT and -4 + 0 for LL: the negative figure is added as it stands, not taken as
    // zero.
    EXPECT_EQ(object["totalArmor"], 36);
    // The structure figures are CT 18, side torsos 13, arms 9 and legs 13, 88 in all, so the
    // maximum is 9 + 176 = 185. The head counts a flat 9.
    EXPECT_EQ(object["maxTotalArmor"], 9 + 2 * (18 + 13 + 13 + 9 + 9 + 13 + 13)); // 55 tons
    // TAG sits in the head, the first location, yet comes last, so the list does not follow the
    // locations. A location appears once however many slots it gives: RA holds two of the three
    // Artemis IV slots. Tons are null where no weight is given, which is not the same as 0. Endo
    // steel and ferro-fibrous show in the type fields and not here.
    EXPECT_EQ(object["equipment"], json::parse(R"([
        {"name": "MASC", "slots": 2, "tons": 2.0, "locations": ["RT"]},
        {"name": "CASE", "slots": 2, "tons": 1.0, "locations": ["RT", "LT"]},
        {"name": "ECM", "slots": 1, "tons": null, "locations": ["LT"]},
        {"name": "Artemis IV", "slots": 3, "tons": null, "locations": ["RA", "LA"]},
        {"name": "TAG", "slots": 1, "tons": null, "locations": ["HD"]}])"));
}

TEST(Json, NotesCarryIdLocationAndText)
{
    const json wolf = onlyObject({"--json", kSamples + "/tbr1.mek"});
    // A note on the whole mech has a null location; one on a single part, as below, has that
    // part's id.
    EXPECT_EQ(wolf["notes"], json::parse(R"([{"id": "over-tonnage", "location": null,
        "text": "Total weight 75.5 tons is over the 75-ton limit by 0.5 tons", "severity": "breaks-rule"}])"));
    EXPECT_EQ(wolf["freeTons"], -0.5);

    TempDir dir;
    MekBuilder mek;
    mek.tonnage = 50;
    mek.walkMP = 4;
    mek.heatSinks = 10;
    mek.armor(MekBuilder::CT, 40, 0);
    // The test counts notes, so the head and legs get their 6 slots and the armour is left as the
    // one thing to note.
    mek.slotCount(MekBuilder::HD, 6).slotCount(MekBuilder::RL, 6).slotCount(MekBuilder::LL, 6);
    const json over = onlyObject({"--json", dir.write("atl1.mek", mek.bytes())});
    ASSERT_EQ(over["notes"].size(), 1u);
    EXPECT_EQ(over["notes"][0]["id"], "armor-over-max");
    EXPECT_EQ(over["notes"][0]["location"], "CT");
    EXPECT_EQ(over["notes"][0]["severity"], "breaks-rule");
    const json& ct = over["locations"][2];
    EXPECT_EQ(ct["overMax"], true);
    // 40 / 32 would be 1.25, but the fill stops at 1.0; overMax tells that the armour goes beyond
    // it.
    EXPECT_EQ(ct["fill"], 1.0);
    EXPECT_EQ(ct["box"], json::parse(R"(["CT", "40 | 0", "IS 16", "max 32"])"));

    // A code no item has, and a tonnage with no structure: no maximum, so nothing is over it.
    mek.tonnage = 52;
    // The builder is reused, so CT still has its 40 points of armour, which were over the maximum
    // at 50 tons. Code 0 is an empty slot, shown as "-".
    mek.slots(MekBuilder::RA, {6700, 6700, 0});
    const json odd = onlyObject({"--json", dir.write("atl2.mek", mek.bytes())});
    EXPECT_EQ(odd["locations"][2]["overMax"], false);
    // With no maximum to divide by, the fill is 0.0 rather than null or a division by zero.
    EXPECT_EQ(odd["locations"][2]["fill"], 0.0);
    EXPECT_EQ(odd["locations"][2]["box"], json::parse(R"(["CT", "40 | 0", "IS -", "max -"])"));
    // Two slots of one weapon code are one run, known or not.
    EXPECT_EQ(odd["locations"][4]["slotRuns"][0], json::parse(R"({"first": 0, "length": 2, "name": "6700",
        "kind": "unknown"})"));
    EXPECT_EQ(odd["locations"][4]["slotRuns"][1], json::parse(R"({"first": 2, "length": 1, "name": "-",
        "kind": "empty"})"));
    // Keyed by id so that the order of the notes does not matter. An id that was not reported
    // reads as an empty string below and fails its comparison.
    std::map<std::string, std::string> severities;
    for (const json& note : odd["notes"])
        severities[note["id"]] = note["severity"];
    EXPECT_EQ(severities["unknown-item"], "damaged-file");
    EXPECT_EQ(severities["tonnage-odd"], "caution");
}

// Where each location's box and slot block stand: the mech seen from behind, its left on the
// reader's left, in the one layout every surface draws.
TEST(Json, DiagramAndSlotTableAreTheSheetsLayout)
{
    const json atlas = onlyObject({"--json", kSamples + "/atl1.mek"});
    // The spans fill the grid exactly: the legs end at 13 + 6 = 19 rows, and the arms stand in
    // columns 0 and 4 of 5. The head ends at row 5 and the torsos start at row 6, which leaves one
    // row free. CT runs 6 + 7 = 13, down to where the legs start.
    EXPECT_EQ(atlas["diagram"], json::parse(R"({"columns": 5, "rows": 19, "cells": [
        {"location": "HD", "row": 0, "column": 2, "rowSpan": 5},
        {"location": "RT", "row": 6, "column": 3, "rowSpan": 6},
        {"location": "CT", "row": 6, "column": 2, "rowSpan": 7},
        {"location": "LT", "row": 6, "column": 1, "rowSpan": 6},
        {"location": "RA", "row": 7, "column": 4, "rowSpan": 6},
        {"location": "LA", "row": 7, "column": 0, "rowSpan": 6},
        {"location": "RL", "row": 13, "column": 3, "rowSpan": 6},
        {"location": "LL", "row": 13, "column": 1, "rowSpan": 6}],
        "legend": "front | rear armour, IS internal structure, max the most armour; the fill shows the armour against its maximum"})"));
    // Three columns from left to right, each read downwards; together they name the eight
    // locations once.
    EXPECT_EQ(atlas["slotTable"], json::parse(R"([["LA", "LT", "LL"], ["HD", "CT"], ["RA", "RT", "RL"]])"));
    EXPECT_EQ(atlas["facts"][2], json::parse(R"({"title": "Weight", "facts": [
        {"label": "Tonnage", "value": "100 t", "warning": false},
        {"label": "Engine rating", "value": "300", "warning": false},
        {"label": "Total", "value": "100.0 t", "warning": false},
        {"label": "Free", "value": "0.0 t", "warning": false},
        {"label": "Slots used", "value": "67", "warning": false},
        {"label": "Slots free", "value": "11", "warning": false}]})"));
}

// The rows are the report's lines: one a line, with the figures the line prints.
TEST(Json, RowsAreTheReportsLines)
{
    const json wolf = onlyObject({"--json", kSamples + "/tbr1.mek"});
    // ASSERT, because the loop below uses one index for both arrays.
    ASSERT_EQ(wolf["rows"].size(), wolf["report"].size());
    EXPECT_EQ(wolf["rows"][0], json::parse(R"({"kind": "chassis", "label": "TIMBER WOLF", "detail": "", "tons": null,
        "slots": null, "count": 0})"));
    // An overweight mech ends with two closing rows, the excess and then the unused criticals, so
    // the excess is last but one. It is given as a positive 0.5, while freeTons for the same file
    // is -0.5.
    const json& over = wolf["rows"][wolf["rows"].size() - 2];
    EXPECT_EQ(over["kind"], "over");
    EXPECT_EQ(over["tons"], 0.5);
    EXPECT_EQ(wolf["rows"].back()["kind"], "unusedCriticals");
    for (std::size_t i = 0; i < wolf["rows"].size(); ++i) {
        const json& row = wolf["rows"][i];
        if (row["kind"] == "weapon") {
            const std::string line = wolf["report"][i];
            // rfind with position 0 can match only at the start of the line, so 0 means the line
            // begins with a star, a tab and the label.
            EXPECT_EQ(line.rfind("*\t" + row["label"].get<std::string>(), 0), 0u) << line;
        }
    }
}

TEST(Json, TextsFromTheFileAreReadInTheGamesCodePage)
{
    TempDir dir;
    const json object = onlyObject({"--json", dir.write("tbr1.mek", codepage::variant().bytes())});
    EXPECT_EQ(object["variant"], codepage::kName);
    const std::string heading = object["report"][1];
    EXPECT_EQ(heading, codepage::kName + " (50 TONS):\tTONS\tCRITS");
}

TEST(Json, PathThatIsNotUtf8ShowsReplacementCharacters)
{
    TempDir dir;
    MekBuilder mek;
    mek.tonnage = 50;
    // Neither byte forms a character: FF never occurs in UTF-8, and E9 would need two continuation
    // bytes but meets a dot. Each is shown as its own U+FFFD.
    const std::filesystem::path file = dir.path() / std::string("atl\xFF\xE9.mek");
    {
        // The inner block closes the stream, so the bytes are on disk before the tool opens the
        // file.
        std::ofstream out(file, std::ios::binary);
        const std::vector<uint8_t> bytes = mek.bytes();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string shown = dir.path().string() + "/atl\uFFFD\uFFFD.mek";
    const json object = onlyObject({"--json", file.string()});
    EXPECT_EQ(object["file"], shown);
    // The replacement is for display only: the file was opened by its real bytes, and its chassis
    // was still found.
    EXPECT_EQ(object["chassis"], "ATLAS");

    const json missing = onlyObject({"--json", dir.path().string() + "/gone\xC3.mek"}, 1);
    // A list of pairs that each begin with a string becomes a JSON object. Comparing all of it
    // also shows that a failed file carries these three keys and no others.
    EXPECT_EQ(missing, json({{"file", dir.path().string() + "/gone\uFFFD.mek"},
                             {"error", "Unable to open " + dir.path().string() + "/gone\uFFFD.mek"},
                             {"reason", "no such file"}}));
}

TEST(Json, FilesThatCannotBeOpenedGiveErrorObjectsAmongTheOthers)
{
    TempDir dir;
    MekBuilder damaged;
    damaged.weaponCountOverride = 40; // no record holds 40 weapons
    const std::string bad = dir.write("atl9.mek", damaged.bytes());
    std::vector<uint8_t> bytes = MekBuilder().bytes();
    bytes.resize(240); // inside the left arm: no variant to show
    const std::string cut = dir.write("atl8.mek", bytes);
    // Three of the four files fail, each for a different reason, with a good one between them.
    // Objects must come in the order of the arguments, and one failure is enough for status 1.
    const ToolRun result = runTool({"--json", bad, kSamples + "/jen1.mek", kSamples + "/descriptions/jen1.txt", cut});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
    const std::vector<json> objects = jsonLines(result.out);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0], json({{"file", bad},
                                {"error", "Unable to open " + bad},
                                {"reason", "its weapon list claims 40 entries, at most 32"}}));
    EXPECT_EQ(objects[1]["variant"], "Jenner JR7-D");
    EXPECT_EQ(objects[2]["error"], "Unable to open " + kSamples + "/descriptions/jen1.txt");
    EXPECT_EQ(objects[2]["reason"], "not a .mek file");
    EXPECT_EQ(objects[3], json({{"file", cut},
                                {"error", "Unable to open " + cut},
                                {"reason", "it ends after 240 bytes; a variant needs at least 344"}}));
}

// Many files are made on several threads: each line must still be its own file's, in order.
TEST(Json, ManyFilesComeOutInTheOrderGiven)
{
    std::vector<std::string> files{"--json"};
    for (int i = 0; i < 700; ++i) {
        const char* name = kSampleNames[i % std::size(kSampleNames)];
        // The numbers 5, 102, 199 and so on to 684 are missing files, eight in all, which is why
        // the status is 1. Each has its number in its name, so an error line in the wrong place
        // shows up.
        files.push_back(i % 97 == 5 ? kSamples + "/missing" + std::to_string(i) + ".mek"
                                    : kSamples + "/" + name + ".mek");
    }
    const ToolRun all = runTool(files);
    EXPECT_EQ(all.status, 1);
    const std::vector<std::string> got = lines(all.out);
    // One less than the arguments, because files[0] is the option; for the same reason files[i]
    // belongs to got[i - 1].
    ASSERT_EQ(got.size(), files.size() - 1);
    for (std::size_t i = 1; i < files.size(); ++i) {
        // The expected line comes from a run with that file alone, so the order of a large run is
        // checked against runs that have no order to lose.
        const ToolRun one = runTool({"--json", files[i]});
        ASSERT_EQ(got[i - 1] + "\n", one.out) << "line " << i;
    }
}

TEST(Json, DamagedFilesStillGiveEveryKey)
{
    TempDir dir;
    MekBuilder cut;
    cut.tonnage = 37;
    cut.slotCount(MekBuilder::RA, -2);
    cut.slotCount(MekBuilder::LA, 30);
    std::vector<uint8_t> bytes = cut.bytes();
    // 350 bytes is past the 344 a variant needs, so the file opens and gets a "file-short" note.
    // The 240 bytes in the test above gave an error object instead.
    bytes.resize(350); // inside the trailer
    const json object = onlyObject({"--json", dir.write("atl1.mek", bytes)});
    for (const json& location : object["locations"]) {
        EXPECT_TRUE(location["structure"].is_null());
        EXPECT_TRUE(location["maxArmor"].is_null());
    }
    EXPECT_TRUE(object["maxTotalArmor"].is_null()); // 37 tons: no structure is known
    // The count is reported as stored, while the list of slots is kept to what is possible: none
    // for -2 and 12 for 30.
    EXPECT_EQ(object["locations"][4]["slotCount"], -2);
    EXPECT_EQ(object["locations"][4]["slots"], json::array());
    EXPECT_EQ(object["locations"][5]["slotCount"], 30);
    EXPECT_EQ(object["locations"][5]["slots"].size(), 12u); // all a location holds
    std::vector<std::string> ids;
    for (const json& note : object["notes"])
        ids.push_back(note["id"]);
    ASSERT_FALSE(ids.empty());
    // The note on the short file must come first; the other two may stand anywhere in the list.
    EXPECT_EQ(ids[0], "file-short");
    EXPECT_NE(std::find(ids.begin(), ids.end(), "structure-unknown"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "tonnage-odd"), ids.end());
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct Utf8Case {
    const char* label;
    std::string in;
    std::string out;
};

class ValidUtf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8, ReplacesEveryByteOutsideAWellFormedSequence)
{
    EXPECT_EQ(validUtf8(GetParam().in), GetParam().out);
    // dump() throws when a string is not valid UTF-8, so text has to pass through validUtf8 before
    // it goes into the output.
    EXPECT_NO_THROW((void)json(validUtf8(GetParam().in)).dump());
}

// Each rejected byte gives its own U+FFFD, not one for the whole sequence: the cut E2 82 gives
// two. C0 AF is "/" written in two bytes, ED A0 80 would be the surrogate U+D800, and F4 90 80 80
// would be U+110000, one past the last code point. A hex escape runs on as long as hex digits
// follow, so the letter after one must not be a to f.
INSTANTIATE_TEST_SUITE_P(Json, ValidUtf8,
                         testing::Values(Utf8Case{"Ascii", "atl1.mek", "atl1.mek"},
                                         Utf8Case{"TwoThreeAndFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                                                  "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
                                         Utf8Case{"LoneLatinOneByte", "d\xE9j\xE0", "d\uFFFDj\uFFFD"},
                                         Utf8Case{"Overlong", "\xC0\xAF", "\uFFFD\uFFFD"},
                                         Utf8Case{"Surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
                                         Utf8Case{"AboveTheLastCodePoint", "\xF4\x90\x80\x80",
                                                  "\uFFFD\uFFFD\uFFFD\uFFFD"},
                                         Utf8Case{"CutSequence", "ab\xE2\x82", "ab\uFFFD\uFFFD"},
                                         Utf8Case{"StrayContinuation", "\x80x", "\uFFFDx"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
