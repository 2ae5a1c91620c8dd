/*
 * Writes one JSON object for a variant, or a short one with an error and its reason for a file
 * that did not open. The variant is first made into a record sheet; the helpers then write the
 * sheet's parts through one shared JsonWriter, in the order of the calls, and the report lines
 * reach the same writer through a drawing surface. Helpers that write a value expect its key to be
 * written already, since the writer places commas from what came last. Text in the file's code
 * page goes through fileText, other text through value, which needs valid UTF-8, so paths are
 * repaired first.
 */
#include "SheetJson.h"

#include "JsonWriter.h"
#include "MechVariant.h"
#include "RecordSheet.h"
#include "ReportRows.h"
#include "ReportSurface.h"
#include "Windows1252.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Writes each report line's exact text, decoded, as a value of the array being written.
class JsonLineSurface : public ReportSurface {
public:
    explicit JsonLineSurface(JsonWriter& json) : m_json(json) {}

    // Only the text is used, so each call adds one array element, in the order the report is
    // drawn. The array has to be open before drawing starts and closed after it.
    void tabbedTextOut(int, int, std::string_view text, std::span<const int>, int) override { m_json.fileText(text); }

private:
    // Held by reference: the lines land in the caller's half-written object, so the writer must
    // outlive the surface.
    JsonWriter& m_json;
};

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t sequenceLength(std::string_view text)
{
    // Has no bounds check, unlike continuation() below. Reading byte 0 therefore needs a text that
    // is not empty, which the loop in validUtf8 ensures; later bytes are read only once
    // continuation() has found them present.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // Starts at 0xC2 because 0xC0 and 0xC1 could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        // No overlong forms, no surrogates.
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        // No overlong forms, nothing above U+10FFFF.
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))
            return 0;
        return 4;
    }
    // Reached by a stray continuation byte (0x80-0xBF), by 0xC0 and 0xC1, and by 0xF5-0xFF, none
    // of which can start a sequence.
    return 0;
}

// The index is not checked: a negative one would turn into a huge unsigned subscript, so a caller
// whose location may be absent has to test it first, as writeNotes does.
std::string_view idOf(int location) { return kLocationIds[static_cast<std::size_t>(location)]; }

void writeLocationIds(JsonWriter& json, unsigned mask)
{
    json.beginArray();
    // Bit i of the mask stands for location i, so a mask of 5 (bits 0 and 2) writes the ids of
    // locations 0 and 2, in index order. A mask of 0 writes an empty array.
    for (int i = 0; i < kLocationCount; ++i) {
        if (mask & (1u << i))
            json.value(idOf(i));
    }
    json.endArray();
}

void writeGroups(JsonWriter& json, const std::vector<SheetGroup>& groups)
{
    json.beginArray();
    for (const SheetGroup& group : groups) {
        json.beginObject();
        json.key("name").fileText(group.name);
        json.key("count").value(group.count);
        json.key("tons").tons(group.tons);
        json.key("slots").value(group.slots);
        json.key("locations");
        writeLocationIds(json, group.locationMask);
        // The same weight a second time, as a string: 120 tenths is the number 12.0 under "tons"
        // and the text "12.0" here, so the decimal survives a reader that would show the number as
        // 12.
        json.key("tonsText").value(writeTons(group.tons).view());
        json.endObject();
    }
    json.endArray();
}

void writeEquipment(JsonWriter& json, const RecordSheet& sheet)
{
    json.beginArray();
    for (const SheetEquipment& item : sheet.equipment) {
        json.beginObject();
        json.key("name").fileText(item.name);
        json.key("slots").value(item.slots);
        json.key("tons");
        // A missing weight is written as null and not left out, so every item has the same keys; a
        // weight of zero stays 0.0.
        if (item.tons)
            json.tons(*item.tons);
        else
            json.null();
        json.key("locations");
        writeLocationIds(json, item.locationMask);
        json.endObject();
    }
    json.endArray();
}

std::string_view runKindName(SlotRunKind kind)
{
    switch (kind) {
    case SlotRunKind::Named:
        return "named";
    case SlotRunKind::Unknown:
        return "unknown";
    case SlotRunKind::Empty:
        return "empty";
    }
    // Reached only by a value that is none of the enumerators above.
    return "named";
}

void writeLocation(JsonWriter& json, const RecordSheet& sheet, int index)
{
    const SheetLocation& location = sheet.locations[static_cast<std::size_t>(index)];
    json.beginObject();
    json.key("id").value(idOf(index));
    json.key("armorFront").value(location.armorFront);
    json.key("armorRear").value(location.armorRear);
    json.key("structure").value(location.structure);
    json.key("maxArmor").value(location.maxArmor);
    json.key("slotCount").value(location.slotCount);
    // Each slot by name: an item of several slots is named in each of them.
    json.key("slots").beginArray();
    // A run of length 3 writes its name three times, and one of length 0 writes nothing. The array
    // has one entry per slot only as long as the run lengths add up to the slot count.
    for (const SlotRun& run : location.runs)
        json.fileText(run.name, run.length);
    json.endArray();
    json.key("name").value(kLocationNames[static_cast<std::size_t>(index)]);
    json.key("overMax").value(location.overMax);
    json.key("fill").fraction(location.fill);
    json.key("box").beginArray();
    for (const std::string& line : locationBox(sheet, index).lines)
        json.value(line);
    json.endArray();
    // The runs behind "slots" again, unexpanded: a reader gets where each starts, how long it is
    // and its kind, which the repeated names cannot tell, for instance where two equal items stand
    // side by side.
    json.key("slotRuns").beginArray();
    for (std::size_t i = 0; i < location.runs.size(); ++i) {
        const SlotRun& run = location.runs[i];
        json.beginObject();
        json.key("first").value(run.first);
        json.key("length").value(run.length);
        json.key("name").fileText(run.name);
        json.key("kind").value(runKindName(run.kind));
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

void writeNotes(JsonWriter& json, const RecordSheet& sheet)
{
    json.beginArray();
    for (const ConstructionNote& note : sheet.notes) {
        json.beginObject();
        json.key("id").value(note.id);
        json.key("location");
        // A negative location marks a note that belongs to no location. It must not reach idOf,
        // which would index outside the table.
        if (note.location >= 0)
            json.value(idOf(note.location));
        else
            json.null();
        json.key("text").fileText(note.text);
        json.key("severity").value(severityName(note.severity));
        json.endObject();
    }
    json.endArray();
}

std::string_view rowKindName(ReportRowKind kind)
{
    // Indexed by the enumerator's value, so the names must stand in the order of ReportRowKind.
    static constexpr std::string_view names[] = {
        "chassis",   "heading", "cockpit", "actuators", "structure", "engine", "gyro",   "armor", "jumpJets",
        "heatSinks", "masc",    "case",    "weapon",    "ammo",      "total",  "unused", "over",  "unusedCriticals"};
    // Stops the build when the number of names and the last enumerator disagree. It relies on
    // UnusedCriticals staying last, and it cannot notice two names that changed places.
    static_assert(std::size(names) == static_cast<std::size_t>(ReportRowKind::UnusedCriticals) + 1);
    return names[static_cast<std::size_t>(kind)];
}

void writeRows(JsonWriter& json, const ReportRows& rows)
{
    json.beginArray();
    for (const ReportRow& row : rows) {
        json.beginObject();
        json.key("kind").value(rowKindName(row.kind));
        json.key("label").fileText(row.labelText());
        json.key("detail").fileText(row.detailText());
        json.key("tons");
        // Rows without a weight or a slot count get null for it, which keeps them apart from rows
        // whose figure is zero.
        if (row.tons)
            json.tons(*row.tons);
        else
            json.null();
        json.key("slots");
        if (row.slots)
            json.value(*row.slots);
        else
            json.null();
        json.key("count").value(row.count);
        json.endObject();
    }
    json.endArray();
}

void writeFacts(JsonWriter& json, const RecordSheet& sheet)
{
    json.beginArray();
    for (const SheetFactSection& section : sheetFacts(sheet)) {
        json.beginObject();
        json.key("title").value(section.title);
        json.key("facts").beginArray();
        for (const SheetFact& fact : section.facts) {
            json.beginObject();
            json.key("label").value(fact.label);
            json.key("value").value(fact.value);
            json.key("warning").value(fact.warning);
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
}

// A table of the sheet as every surface draws it: its title, its columns' headings and
// sides, its rows of cells.
void writeTable(JsonWriter& json, const SheetTable& table)
{
    json.beginObject();
    json.key("title").value(table.title);
    json.key("columns").beginArray();
    for (const TableColumn& column : table.columns) {
        json.beginObject();
        json.key("heading").value(column.heading);
        json.key("align").value(column.align == CellAlign::Right ? "right" : "left");
        json.endObject();
    }
    json.endArray();
    json.key("rows").beginArray();
    for (const std::vector<std::string>& row : table.rows) {
        json.beginArray();
        // Cells may hold names from the file, so they are decoded here, while the title and
        // headings are written as UTF-8 already.
        for (const std::string& cell : row)
            json.value(windows1252ToUtf8(cell));
        json.endArray();
    }
    json.endArray();
    // Written whether or not there are rows; the reader decides by the length of "rows" when to
    // show it.
    json.key("empty").value(table.emptyText);
    json.endObject();
}

// Where the boxes and slot blocks stand: the same for every variant.
void writeLayout(JsonWriter& json)
{
    // Opens no object of its own: the two members go into whichever object the caller has open.
    json.key("diagram").beginObject();
    json.key("columns").value(kArmourDiagram.columns);
    json.key("rows").value(kArmourDiagram.rows);
    json.key("cells").beginArray();
    for (const DiagramCell& cell : kArmourDiagram.cells) {
        json.beginObject();
        json.key("location").value(idOf(cell.location));
        json.key("row").value(cell.row);
        json.key("column").value(cell.column);
        json.key("rowSpan").value(cell.rowSpan);
        json.endObject();
    }
    json.endArray();
    json.key("legend").value(kArmourLegend);
    json.endObject();
    json.key("slotTable").beginArray();
    for (const SlotTableColumn& column : kSlotTable) {
        json.beginArray();
        // Only the first `count` entries of the column's locations are used.
        for (int i = 0; i < column.count; ++i)
            json.value(idOf(column.locations[static_cast<std::size_t>(i)]));
        json.endArray();
    }
    json.endArray();
}

// The layout's members as text, written once.
const std::string& layoutMembers()
{
    // Built on the first call and kept for the life of the program; the language makes this
    // initialisation happen once even when several threads arrive together.
    static const std::string members = [] {
        std::string object;
        JsonWriter json(object);
        json.beginObject();
        writeLayout(json);
        json.endObject();
        // Has to come before the text is cut: until then the string is longer than what was
        // written, and its last character is not the closing brace.
        json.finish();
        return object.substr(1, object.size() - 2); // without the braces
    }();
    return members;
}

} // namespace

// Copies well-formed sequences and puts U+FFFD in place of each byte that starts none. Skipping
// just one byte lets the next be tried as a new start: for E2 82 41 the third byte is no
// continuation, so E2 and then 82 are each replaced and the 'A' is kept.
std::string validUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = sequenceLength(text);
        if (length == 0) {
            out.append(kReplacement);
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

std::string variantJson(MechVariant& variant, std::string_view path)
{
    std::string out;
    appendVariantJson(out, variant, path);
    return out;
}

std::string unopenedJson(std::string_view path, const LoadRefusal& refusal)
{
    std::string out;
    appendUnopenedJson(out, path, refusal);
    return out;
}

// Adds the object after whatever `out` already holds, so a caller can gather many variants in one
// string. No separator or line end is written around it.
void appendVariantJson(std::string& out, MechVariant& variant, std::string_view path)
{
    const RecordSheet sheet = buildRecordSheet(variant);

    JsonWriter json(out, 12 * 1024); // a sample's object takes about 10 KB
    json.beginObject();
    json.key("file").value(validUtf8(path));
    json.key("chassis").fileText(sheet.chassisName);
    json.key("variant").fileText(sheet.variantName);
    json.key("tonnage").value(sheet.tonnage);
    json.key("walk").value(sheet.walk);
    json.key("jump").value(sheet.jump);
    json.key("run").value(sheet.run);
    json.key("sprint").value(sheet.sprint);
    json.key("engine").beginObject();
    json.key("rating").value(sheet.engineRating);
    json.key("xl").value(sheet.engineXl);
    json.endObject();
    json.key("heatSinks").beginObject();
    json.key("count").value(sheet.heatSinkCount);
    json.key("double").value(sheet.doubleHeatSinks);
    json.key("dissipation").value(sheet.heatDissipation);
    json.endObject();
    // The type is told from the slots it takes up: any number but zero means endo-steel, and
    // ferro-fibrous is told the same way below.
    json.key("structureType").value(sheet.endoSteelSlots != 0 ? "endo-steel" : "standard");
    json.key("armorType").value(sheet.ferroFibrousSlots != 0 ? "ferro-fibrous" : "standard");
    json.key("totalArmor").value(sheet.totalArmor);
    json.key("maxTotalArmor").value(sheet.maxTotalArmor);
    json.key("locations").beginArray();
    for (int i = 0; i < kLocationCount; ++i)
        writeLocation(json, sheet, i);
    json.endArray();
    json.key("equipment");
    writeEquipment(json, sheet);
    json.key("weapons");
    writeGroups(json, sheet.weapons);
    json.key("ammo");
    writeGroups(json, sheet.ammo);
    json.key("weaponsTable");
    writeTable(json, weaponsTable(sheet));
    json.key("totalTons").tons(sheet.totalTons);
    json.key("totalSlots").value(sheet.totalSlots);
    json.key("freeTons").tons(sheet.freeTons);
    json.key("freeSlots").value(sheet.freeSlots);
    json.key("report").beginArray();
    // Draws into the "report" array just opened, so nothing else may be written through `json`
    // until the drawing returns.
    JsonLineSurface report(json);
    variant.DrawReport(report);
    json.endArray();
    json.key("notes");
    writeNotes(json, sheet);
    json.key("rows");
    writeRows(json, variant.report().rows);
    json.key("facts");
    writeFacts(json, sheet);
    // Set in as one ready piece; the writer sees a single value and puts the comma before it. The
    // text must not be empty, or a stray comma would be left.
    json.members(layoutMembers());
    json.endObject();
    // Cuts off the unused room; before this `out` is longer than the JSON in it.
    json.finish();
}

void appendUnopenedJson(std::string& out, std::string_view path, const LoadRefusal& refusal)
{
    // Repaired once and used twice, so that "file" and the message in "error" show the same path.
    const std::string file = validUtf8(path);
    JsonWriter json(out);
    json.beginObject();
    json.key("file").value(file);
    json.key("error").value("Unable to open " + file); // as before the reason had a key of its own
    json.key("reason").value(validUtf8(refusalReason(refusal)));
    json.endObject();
    json.finish();
}
