#include "SheetJson.h"

#include "MechVariant.h"
#include "RecordSheet.h"
#include "ReportSurface.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Keeps each report line's exact text, decoded from Latin-1.
class LineSurface : public ReportSurface {
public:
    void tabbedTextOut(int, int, std::string_view text, std::span<const int>, int) override
    {
        lines.push_back(latin1ToUtf8(text));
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

Json optionalNumber(const std::optional<int>& value) { return value ? Json(*value) : Json(nullptr); }

Json locationIds(unsigned mask)
{
    Json ids = Json::array();
    for (int i = 0; i < kLocationCount; ++i) {
        if (mask & (1u << i))
            ids.push_back(kLocationIds[static_cast<std::size_t>(i)]);
    }
    return ids;
}

Json groupsJson(const std::vector<SheetGroup>& groups)
{
    Json out = Json::array();
    for (const SheetGroup& group : groups) {
        out.push_back({{"name", latin1ToUtf8(group.name)},
                       {"count", group.count},
                       {"tons", group.tons / 10.0},
                       {"slots", group.slots},
                       {"locations", locationIds(group.locationMask)}});
    }
    return out;
}

Json locationsJson(const RecordSheet& sheet)
{
    Json out = Json::array();
    for (int i = 0; i < kLocationCount; ++i) {
        const SheetLocation& location = sheet.locations[static_cast<std::size_t>(i)];
        Json slots = Json::array();
        for (int slot = 0; slot < location.shownSlots; ++slot)
            slots.push_back(slotText(location.slots[static_cast<std::size_t>(slot)]));
        out.push_back({{"id", kLocationIds[static_cast<std::size_t>(i)]},
                       {"armorFront", location.armorFront},
                       {"armorRear", location.armorRear},
                       {"structure", optionalNumber(location.structure)},
                       {"maxArmor", optionalNumber(location.maxArmor)},
                       {"slotCount", location.slotCount},
                       {"slots", std::move(slots)}});
    }
    return out;
}

Json notesJson(const RecordSheet& sheet)
{
    Json out = Json::array();
    for (const ConstructionNote& note : sheet.notes) {
        out.push_back({{"id", note.id},
                       {"location", note.location >= 0 ? Json(kLocationIds[static_cast<std::size_t>(note.location)])
                                                       : Json(nullptr)},
                       {"text", latin1ToUtf8(note.text)}});
    }
    return out;
}

} // namespace

std::string latin1ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return out;
}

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

    Json object = {
        {"file", validUtf8(path)},
        {"chassis", latin1ToUtf8(sheet.chassisName)},
        {"variant", latin1ToUtf8(sheet.variantName)},
        {"tonnage", sheet.tonnage},
        {"walk", sheet.walk},
        {"jump", sheet.jump},
        {"run", optionalNumber(sheet.run)},
        {"sprint", optionalNumber(sheet.sprint)},
        {"engine", {{"rating", sheet.engineRating}, {"xl", sheet.engineXl}}},
        {"heatSinks",
         {{"count", sheet.heatSinkCount}, {"double", sheet.doubleHeatSinks}, {"dissipation", sheet.heatDissipation}}},
        {"locations", locationsJson(sheet)},
        {"weapons", groupsJson(sheet.weapons)},
        {"ammo", groupsJson(sheet.ammo)},
        {"totalTons", sheet.totalTons / 10.0},
        {"totalSlots", sheet.totalSlots},
        {"freeTons", sheet.freeTons / 10.0},
        {"freeSlots", sheet.freeSlots},
        {"report", report.lines},
        {"notes", notesJson(sheet)},
    };
    return object.dump();
}

std::string unopenedJson(std::string_view path)
{
    const std::string file = validUtf8(path);
    const Json object = {{"file", file}, {"error", "Unable to open " + file}};
    return object.dump();
}
