// The web page's Compare Selected, through embind: the core's comparison of variants, every
// row aligned and every differing figure marked by the core, as the desktop's compare window
// and `tallyscope-report --diff` show them. The page lays the rows out; it compares nothing.
#include "WebBytes.h"

#include "Compare.h"
#include "MechVariant.h"
#include "SheetJson.h"
#include "Tons.h"
#include "Windows1252.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

using emscripten::val;

namespace {

// How many variants one comparison holds.
constexpr std::size_t kFewestCompared = 2;
constexpr std::size_t kMostOnPage = 2;

const char* kindName(CompareRowKind kind)
{
    switch (kind) {
    case CompareRowKind::Figure:
        return "figure";
    case CompareRowKind::Structure:
        return "structure";
    case CompareRowKind::Equipment:
        return "equipment";
    case CompareRowKind::Weapon:
        return "weapon";
    case CompareRowKind::Ammo:
        return "ammo";
    case CompareRowKind::Total:
        return "total";
    case CompareRowKind::Verdict:
        return "verdict";
    }
    return "structure";
}

val figureCell(const std::optional<CompareCell>& cell, const CompareRow& row)
{
    if (!cell)
        return val::null();
    val out = val::object();
    out.set("detail", windows1252ToUtf8(cell->detail));
    out.set("tons", cell->tons ? tonsText(*cell->tons) : std::string());
    out.set("slots", cell->slots ? std::to_string(*cell->slots) : std::string());
    out.set("detailDiffers", row.detailDiffers);
    out.set("tonsDiffers", row.tonsDiffers && cell->tons.has_value());
    out.set("slotsDiffers", row.slotsDiffers && cell->slots.has_value());
    return out;
}

// The rows, with a heading row before the weapons and before the ammunition, as the report
// groups them.
val rowsOf(const VariantComparison& comparison)
{
    val rows = val::array();
    std::optional<CompareRowKind> section;
    for (const CompareRow& row : comparison.rows) {
        const bool group = row.kind == CompareRowKind::Weapon || row.kind == CompareRowKind::Ammo;
        if (group && row.kind != section) {
            val heading = val::object();
            heading.set("kind", "heading");
            heading.set("label", row.kind == CompareRowKind::Weapon ? "Weapons" : "Ammunition");
            rows.call<void>("push", heading);
        }
        section = row.kind;
        val out = val::object();
        out.set("kind", kindName(row.kind));
        out.set("label", windows1252ToUtf8(row.label));
        out.set("differs", row.differs());
        val cells = val::array();
        for (const std::optional<CompareCell>& cell : row.sides)
            cells.call<void>("push", figureCell(cell, row));
        out.set("cells", cells);
        out.set("difference", row.difference);
        rows.call<void>("push", out);
    }
    return rows;
}

val armourOf(const VariantComparison& comparison)
{
    val rows = val::array();
    for (const CompareArmour& row : comparison.armour) {
        val out = val::object();
        out.set("location", std::string(kLocationIds[static_cast<std::size_t>(row.location)]));
        out.set("differs", row.differs());
        val cells = val::array();
        for (std::size_t side = 0; side < row.front.size(); ++side) {
            val cell = val::object();
            cell.set("front", std::to_string(row.front[side]));
            cell.set("rear", std::to_string(row.rear[side]));
            cell.set("max", row.maxArmor[side] ? std::to_string(*row.maxArmor[side]) : std::string("-"));
            cell.set("frontDiffers", row.frontDiffers);
            cell.set("rearDiffers", row.rearDiffers);
            cell.set("maxDiffers", row.maxDiffers);
            cells.call<void>("push", cell);
        }
        out.set("cells", cells);
        out.set("difference", row.difference);
        rows.call<void>("push", out);
    }
    return rows;
}

val slotsOf(const VariantComparison& comparison)
{
    val rows = val::array();
    for (const CompareSlot& slot : comparison.slots) {
        std::string where(kLocationIds[static_cast<std::size_t>(slot.location)]);
        if (slot.slot >= 0)
            where.append(" ").append(std::to_string(slot.slot + 1));
        val texts = val::array();
        for (const std::string& text : slot.text)
            texts.call<void>("push", text.empty() ? std::string("(none)") : windows1252ToUtf8(text));
        val out = val::object();
        out.set("where", where);
        out.set("texts", texts);
        rows.call<void>("push", out);
    }
    return rows;
}

// {ok: true, sides: [{title, chassis, variant}], rows, armour, slots, same} for the files
// named `names` with the bytes `data` (arrays of one length); {ok: false, message} when one
// does not open or there are not as many as the compare takes.
val compareFiles(const val& names, const val& data)
{
    const std::vector<std::string> titles = emscripten::vecFromJSArray<std::string>(names);
    val result = val::object();
    if (titles.size() < kFewestCompared || titles.size() > kMostOnPage
        || data["length"].as<std::size_t>() != titles.size()) {
        result.set("ok", false);
        result.set("message", "Compare takes two variants");
        return result;
    }
    std::vector<MechVariant> variants(titles.size());
    std::vector<CompareSource> sources;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (variants[i].Open(bytesOf(data[i]), titles[i].c_str()) != 1) {
            result.set("ok", false);
            result.set("message", validUtf8(unableToOpenMessage(titles[i], variants[i].m_refusal)));
            return result;
        }
        sources.push_back(compareSourceOf(variants[i], titles[i]));
    }
    const VariantComparison comparison = compareVariants(sources[0], sources[1]);
    val sides = val::array();
    for (std::size_t i = 0; i < comparison.titles.size(); ++i) {
        val side = val::object();
        side.set("title", validUtf8(comparison.titles[i]));
        side.set("chassis", windows1252ToUtf8(comparison.chassis[i]));
        side.set("variant", windows1252ToUtf8(comparison.variants[i]));
        sides.call<void>("push", side);
    }
    result.set("ok", true);
    result.set("sides", sides);
    result.set("rows", rowsOf(comparison));
    result.set("armour", armourOf(comparison));
    result.set("slots", slotsOf(comparison));
    result.set("same", comparison.same());
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(tallyscope_compare)
{
    emscripten::constant("compareFewest", kFewestCompared);
    emscripten::constant("compareMost", kMostOnPage);
    emscripten::function("compareFiles", &compareFiles);
}
