#include "SheetJson.h"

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

// Keeps each report line's exact text, decoded.
class LineSurface : public ReportSurface {
public:
    void tabbedTextOut(int, int, std::string_view text, std::span<const int>, int) override
    {
        lines.push_back(windows1252ToUtf8(text));
    }

    std::vector<std::string> lines;
};

// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t sequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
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
    return 0;
}

// Writes one JSON object as text, key by key, straight into a string: a variant's object has
// some thousand values, and a tree of JSON values made first would cost most of the time.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : m_out(out) {}

    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }

    JsonWriter& key(std::string_view name)
    {
        separate();
        appendString(name);
        m_out.push_back(':');
        m_afterKey = true;
        return *this;
    }

    // A text that is valid UTF-8.
    JsonWriter& value(std::string_view text)
    {
        separate();
        appendString(text);
        return *this;
    }
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag)
    {
        separate();
        m_out.append(flag ? "true" : "false");
        return *this;
    }
    JsonWriter& value(long long number)
    {
        separate();
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, number).ptr;
        m_out.append(text, end);
        return *this;
    }
    JsonWriter& value(int number) { return value(static_cast<long long>(number)); }
    JsonWriter& value(const std::optional<int>& number) { return number ? value(*number) : null(); }
    JsonWriter& null()
    {
        separate();
        m_out.append("null");
        return *this;
    }
    // Tenths of a ton as a number of tons: 14.0, -0.5.
    JsonWriter& tons(long long tenths)
    {
        separate();
        m_out.append(writeTons(tenths).view());
        return *this;
    }
    // A fraction from 0 to 1, to the millionth.
    JsonWriter& fraction(double share)
    {
        separate();
        char text[24];
        std::snprintf(text, sizeof text, "%.6f", share);
        std::string_view shown(text);
        // As short as it reads: 0.5, 1.0.
        while (shown.size() > 3 && shown.back() == '0' && shown[shown.size() - 2] != '.')
            shown.remove_suffix(1);
        m_out.append(shown);
        return *this;
    }

private:
    JsonWriter& open(char bracket)
    {
        separate();
        m_out.push_back(bracket);
        m_first = true;
        return *this;
    }
    JsonWriter& close(char bracket)
    {
        m_out.push_back(bracket);
        m_first = false;
        return *this;
    }
    void separate()
    {
        if (m_afterKey)
            m_afterKey = false;
        else if (!m_first)
            m_out.push_back(',');
        m_first = false;
    }

    // The text in quotes. Besides what JSON asks to escape, the characters some readers take
    // for a line end or that a terminal may obey are escaped too, so that each object stays
    // one line for every reader: DEL, the C1 controls (U+0080-U+009F) and the line and
    // paragraph separators.
    void appendString(std::string_view text)
    {
        m_out.push_back('"');
        const auto escape = [this](unsigned code) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", code);
            m_out.append(hex);
        };
        const auto byte = [&text](std::size_t at) {
            return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
        };
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            switch (c) {
            case '"':
                m_out.append("\\\"");
                continue;
            case '\\':
                m_out.append("\\\\");
                continue;
            case '\b':
                m_out.append("\\b");
                continue;
            case '\f':
                m_out.append("\\f");
                continue;
            case '\n':
                m_out.append("\\n");
                continue;
            case '\r':
                m_out.append("\\r");
                continue;
            case '\t':
                m_out.append("\\t");
                continue;
            default:
                break;
            }
            if (c < 0x20 || c == 0x7F) {
                escape(c);
            } else if (c == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) {
                escape(byte(i + 1));
                ++i;
            } else if (c == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) {
                escape(0x2028u + (byte(i + 2) - 0xA8u));
                i += 2;
            } else {
                m_out.push_back(text[i]);
            }
        }
        m_out.push_back('"');
    }

    std::string& m_out;
    bool m_first = true;
    bool m_afterKey = false;
};

std::string_view idOf(int location) { return kLocationIds[static_cast<std::size_t>(location)]; }

void writeLocationIds(JsonWriter& json, unsigned mask)
{
    json.beginArray();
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
        json.key("name").value(windows1252ToUtf8(group.name));
        json.key("count").value(group.count);
        json.key("tons").tons(group.tons);
        json.key("slots").value(group.slots);
        json.key("locations");
        writeLocationIds(json, group.locationMask);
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
        json.key("name").value(windows1252ToUtf8(item.name));
        json.key("slots").value(item.slots);
        json.key("tons");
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
    return "named";
}

void writeLocation(JsonWriter& json, const RecordSheet& sheet, int index)
{
    const SheetLocation& location = sheet.locations[static_cast<std::size_t>(index)];
    std::vector<std::string> names; // each run's name, decoded once
    names.reserve(location.runs.size());
    for (const SlotRun& run : location.runs)
        names.push_back(windows1252ToUtf8(run.name));

    json.beginObject();
    json.key("id").value(idOf(index));
    json.key("armorFront").value(location.armorFront);
    json.key("armorRear").value(location.armorRear);
    json.key("structure").value(location.structure);
    json.key("maxArmor").value(location.maxArmor);
    json.key("slotCount").value(location.slotCount);
    // Each slot by name: an item of several slots is named in each of them.
    json.key("slots").beginArray();
    for (std::size_t run = 0; run < location.runs.size(); ++run) {
        for (int slot = 0; slot < location.runs[run].length; ++slot)
            json.value(names[run]);
    }
    json.endArray();
    json.key("name").value(kLocationNames[static_cast<std::size_t>(index)]);
    json.key("overMax").value(location.overMax);
    json.key("fill").fraction(location.fill);
    json.key("box").beginArray();
    for (const std::string& line : locationBox(sheet, index).lines)
        json.value(line);
    json.endArray();
    json.key("slotRuns").beginArray();
    for (std::size_t i = 0; i < location.runs.size(); ++i) {
        const SlotRun& run = location.runs[i];
        json.beginObject();
        json.key("first").value(run.first);
        json.key("length").value(run.length);
        json.key("name").value(names[i]);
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
        if (note.location >= 0)
            json.value(idOf(note.location));
        else
            json.null();
        json.key("text").value(windows1252ToUtf8(note.text));
        json.key("severity").value(severityName(note.severity));
        json.endObject();
    }
    json.endArray();
}

std::string_view rowKindName(ReportRowKind kind)
{
    static constexpr std::string_view names[] = {
        "chassis",   "heading", "cockpit", "actuators", "structure", "engine", "gyro",   "armor", "jumpJets",
        "heatSinks", "masc",    "case",    "weapon",    "ammo",      "total",  "unused", "over",  "unusedCriticals"};
    static_assert(std::size(names) == static_cast<std::size_t>(ReportRowKind::UnusedCriticals) + 1);
    return names[static_cast<std::size_t>(kind)];
}

void writeRows(JsonWriter& json, const ReportRows& rows)
{
    json.beginArray();
    for (const ReportRow& row : rows) {
        json.beginObject();
        json.key("kind").value(rowKindName(row.kind));
        json.key("label").value(windows1252ToUtf8(row.labelText()));
        json.key("detail").value(windows1252ToUtf8(row.detailText()));
        json.key("tons");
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

// Where the boxes and slot blocks stand: the same for every variant.
void writeLayout(JsonWriter& json)
{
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
        for (int i = 0; i < column.count; ++i)
            json.value(idOf(column.locations[static_cast<std::size_t>(i)]));
        json.endArray();
    }
    json.endArray();
}

} // namespace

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
    const RecordSheet sheet = buildRecordSheet(variant);
    LineSurface report;
    variant.DrawReport(report);

    std::string out;
    out.reserve(12 * 1024);
    JsonWriter json(out);
    json.beginObject();
    json.key("file").value(validUtf8(path));
    json.key("chassis").value(windows1252ToUtf8(sheet.chassisName));
    json.key("variant").value(windows1252ToUtf8(sheet.variantName));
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
    json.key("totalTons").tons(sheet.totalTons);
    json.key("totalSlots").value(sheet.totalSlots);
    json.key("freeTons").tons(sheet.freeTons);
    json.key("freeSlots").value(sheet.freeSlots);
    json.key("report").beginArray();
    for (const std::string& line : report.lines)
        json.value(line);
    json.endArray();
    json.key("notes");
    writeNotes(json, sheet);
    json.key("rows");
    writeRows(json, variant.report().rows);
    json.key("facts");
    writeFacts(json, sheet);
    writeLayout(json);
    json.endObject();
    return out;
}

std::string unopenedJson(std::string_view path, const LoadRefusal& refusal)
{
    const std::string file = validUtf8(path);
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.key("file").value(file);
    json.key("error").value("Unable to open " + file); // as before the reason had a key of its own
    json.key("reason").value(validUtf8(refusalReason(refusal)));
    json.endObject();
    return out;
}
