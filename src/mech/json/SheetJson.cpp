#include "SheetJson.h"

#include "MechVariant.h"
#include "RecordSheet.h"
#include "ReportSurface.h"
#include "Windows1252.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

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

// The line as written, with the characters that some readers take for a line end or that
// a terminal may obey escaped: DEL, the C1 controls (U+0080-U+009F) and the line and
// paragraph separators. The serializer escapes U+0000-U+001F itself. These characters occur
// only inside strings, and their UTF-8 forms start at a lead byte that nothing else uses, so
// each is found by its bytes alone.
std::string withLineSafeEscapes(std::string line)
{
    const auto needsPass = [](char c) { return c == '\x7F' || c == '\xC2' || c == '\xE2'; };
    if (std::none_of(line.begin(), line.end(), needsPass))
        return line;
    std::string out;
    out.reserve(line.size() + 16);
    const auto escape = [&out](unsigned code) {
        char text[16];
        std::snprintf(text, sizeof text, "\\u%04x", code);
        out.append(text);
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = [&](std::size_t at) { return at < line.size() ? static_cast<unsigned char>(line[at]) : 0u; };
        if (byte(i) == 0x7F) {
            escape(0x7F);
        } else if (byte(i) == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) {
            escape(byte(i + 1));
            ++i;
        } else if (byte(i) == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) {
            escape(0x2028u + (byte(i + 2) - 0xA8u));
            i += 2;
        } else {
            out.push_back(line[i]);
        }
    }
    return out;
}

Json optionalNumber(const std::optional<int>& value) { return value ? Json(*value) : Json(nullptr); }

// Objects are filled key by key: a braced list would build each pair as an array first.
class ObjectBuilder {
public:
    ObjectBuilder(Json& object, std::size_t keys) : m_object(object)
    {
        m_object = Json::object();
        // The keys cannot move, so a growing object would copy them.
        m_object.get_ref<Json::object_t&>().reserve(keys);
    }
    template <typename Value>
    ObjectBuilder& add(const char* key, Value&& value)
    {
        m_object.get_ref<Json::object_t&>().emplace_back(key, Json(std::forward<Value>(value)));
        return *this;
    }

private:
    Json& m_object;
};

Json stringArray(std::size_t size)
{
    Json array = Json::array();
    array.get_ref<Json::array_t&>().reserve(size);
    return array;
}

Json locationIds(unsigned mask)
{
    Json ids = stringArray(kLocationCount);
    for (int i = 0; i < kLocationCount; ++i) {
        if (mask & (1u << i))
            ids.push_back(kLocationIds[static_cast<std::size_t>(i)]);
    }
    return ids;
}

Json groupsJson(const std::vector<SheetGroup>& groups)
{
    Json out = stringArray(groups.size());
    for (const SheetGroup& group : groups) {
        Json& item = out.emplace_back();
        ObjectBuilder(item, 5)
            .add("name", windows1252ToUtf8(group.name))
            .add("count", group.count)
            .add("tons", group.tons / 10.0)
            .add("slots", group.slots)
            .add("locations", locationIds(group.locationMask));
    }
    return out;
}

Json equipmentJson(const RecordSheet& sheet)
{
    Json out = stringArray(sheet.equipment.size());
    for (const SheetEquipment& item : sheet.equipment) {
        Json& entry = out.emplace_back();
        ObjectBuilder(entry, 4)
            .add("name", windows1252ToUtf8(item.name))
            .add("slots", item.slots)
            .add("tons", item.tons ? Json(*item.tons / 10.0) : Json(nullptr))
            .add("locations", locationIds(item.locationMask));
    }
    return out;
}

Json locationsJson(const RecordSheet& sheet)
{
    Json out = stringArray(kLocationCount);
    for (int i = 0; i < kLocationCount; ++i) {
        const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
        Json slots = stringArray(static_cast<std::size_t>(location.shownSlots));
        for (int slot = 0; slot < location.shownSlots; ++slot) {
            // An item of several slots fills them one after another: name it once.
            const std::size_t at = static_cast<std::size_t>(slot);
            if (slot > 0 && location.slots[at] == location.slots[at - 1])
                slots.push_back(slots.back());
            else
                slots.push_back(slotText(location.slots[at]));
        }
        Json& item = out.emplace_back();
        ObjectBuilder(item, 7)
            .add("id", kLocationIds[static_cast<std::size_t>(i)])
            .add("armorFront", location.armorFront)
            .add("armorRear", location.armorRear)
            .add("structure", optionalNumber(location.structure))
            .add("maxArmor", optionalNumber(location.maxArmor))
            .add("slotCount", location.slotCount)
            .add("slots", std::move(slots));
    }
    return out;
}

Json notesJson(const RecordSheet& sheet)
{
    Json out = stringArray(sheet.notes.size());
    for (const ConstructionNote& note : sheet.notes) {
        Json& item = out.emplace_back();
        ObjectBuilder(item, 3)
            .add("id", note.id)
            .add("location",
                 note.location >= 0 ? Json(kLocationIds[static_cast<std::size_t>(note.location)]) : Json(nullptr))
            .add("text", windows1252ToUtf8(note.text));
    }
    return out;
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

    Json engine;
    ObjectBuilder(engine, 2).add("rating", sheet.engineRating).add("xl", sheet.engineXl);
    Json heatSinks;
    ObjectBuilder(heatSinks, 3)
        .add("count", sheet.heatSinkCount)
        .add("double", sheet.doubleHeatSinks)
        .add("dissipation", sheet.heatDissipation);
    Json object;
    ObjectBuilder(object, 24)
        .add("file", validUtf8(path))
        .add("chassis", windows1252ToUtf8(sheet.chassisName))
        .add("variant", windows1252ToUtf8(sheet.variantName))
        .add("tonnage", sheet.tonnage)
        .add("walk", sheet.walk)
        .add("jump", sheet.jump)
        .add("run", optionalNumber(sheet.run))
        .add("sprint", optionalNumber(sheet.sprint))
        .add("engine", std::move(engine))
        .add("heatSinks", std::move(heatSinks))
        .add("structureType", sheet.endoSteelSlots != 0 ? "endo-steel" : "standard")
        .add("armorType", sheet.ferroFibrousSlots != 0 ? "ferro-fibrous" : "standard")
        .add("totalArmor", sheet.totalArmor)
        .add("maxTotalArmor", optionalNumber(sheet.maxTotalArmor))
        .add("locations", locationsJson(sheet))
        .add("equipment", equipmentJson(sheet))
        .add("weapons", groupsJson(sheet.weapons))
        .add("ammo", groupsJson(sheet.ammo))
        .add("totalTons", sheet.totalTons / 10.0)
        .add("totalSlots", sheet.totalSlots)
        .add("freeTons", sheet.freeTons / 10.0)
        .add("freeSlots", sheet.freeSlots)
        .add("report", std::move(report.lines))
        .add("notes", notesJson(sheet));
    return withLineSafeEscapes(object.dump());
}

std::string unopenedJson(std::string_view path, const LoadRefusal& refusal)
{
    const std::string file = validUtf8(path);
    Json object;
    ObjectBuilder(object, 3)
        .add("file", file)
        .add("error", "Unable to open " + file) // as before the reason had a key of its own
        .add("reason", validUtf8(refusalReason(refusal)));
    return withLineSafeEscapes(object.dump());
}
