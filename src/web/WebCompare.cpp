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

// One variant's figures on a row, marked where `marks` (its own cell, or with two the second's)
// says they differ from the first variant's; a variant without the line shows none.
val figureCell(const SeveralCell& cell, const SeveralCell& marks, bool two)
{
    const bool present = cell.figures.has_value();
    val out = val::object();
    out.set("present", present);
    out.set("detail", present ? windows1252ToUtf8(cell.figures->detail) : std::string());
    out.set("tons", present && cell.figures->tons ? tonsText(*cell.figures->tons) : std::string());
    out.set("slots", present && cell.figures->slots ? std::to_string(*cell.figures->slots) : std::string());
    out.set("detailDiffers", marks.detailDiffers && (present || !two));
    out.set("tonsDiffers", marks.tonsDiffers && present && cell.figures->tons);
    out.set("slotsDiffers", marks.slotsDiffers && present && cell.figures->slots);
    out.set("difference", cell.difference);
    return out;
}

// The rows, with a heading row before the weapons and before the ammunition, as the report
// groups them. `pair` is the two-way comparison of the same two variants, for its difference
// column; null with more than two.
val rowsOf(const SeveralComparison& comparison, const VariantComparison* pair)
{
    val rows = val::array();
    std::optional<CompareRowKind> section;
    for (std::size_t at = 0; at < comparison.rows.size(); ++at) {
        const SeveralRow& row = comparison.rows[at];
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
        // Two are held against each other, as the desktop's two-way window holds them: a figure
        // that differs is marked on both sides, a missing line on neither, and each row says how
        // B differs from A in a column of its own (in the two-way wording, "only in A").
        for (const SeveralCell& cell : row.cells)
            cells.call<void>("push", figureCell(cell, pair ? row.cells[1] : cell, pair != nullptr));
        if (pair) {
            // The same rows in the same order: two are aligned as the two-way comparison aligns them.
            out.set("difference", at < pair->rows.size() ? pair->rows[at].difference : row.cells[1].difference);
        }
        out.set("cells", cells);
        rows.call<void>("push", out);
    }
    return rows;
}

val armourOf(const SeveralComparison& comparison, bool two)
{
    val rows = val::array();
    for (const SeveralArmour& row : comparison.armour) {
        val out = val::object();
        out.set("location", std::string(kLocationIds[static_cast<std::size_t>(row.location)]));
        bool differs = false;
        val cells = val::array();
        for (std::size_t side = 0; side < row.front.size(); ++side) {
            // Two: marked on both sides, as above.
            const std::size_t marks = two ? 1 : side;
            val cell = val::object();
            cell.set("front", std::to_string(row.front[side]));
            cell.set("rear", std::to_string(row.rear[side]));
            cell.set("max", row.maxArmor[side] ? std::to_string(*row.maxArmor[side]) : std::string("-"));
            cell.set("frontDiffers", row.frontDiffers[marks] != 0);
            cell.set("rearDiffers", row.rearDiffers[marks] != 0);
            cell.set("maxDiffers", row.maxDiffers[marks] != 0);
            cell.set("difference", row.difference[side]);
            differs = differs || row.frontDiffers[side] || row.rearDiffers[side] || row.maxDiffers[side];
            cells.call<void>("push", cell);
        }
        out.set("differs", differs);
        out.set("cells", cells);
        if (two)
            out.set("difference", row.difference[1]);
        rows.call<void>("push", out);
    }
    return rows;
}

val slotsOf(const SeveralComparison& comparison, bool two)
{
    val rows = val::array();
    for (const SeveralSlot& slot : comparison.slots) {
        std::string where(kLocationIds[static_cast<std::size_t>(slot.location)]);
        if (slot.slot >= 0)
            where.append(" ").append(std::to_string(slot.slot + 1));
        val texts = val::array();
        val differs = val::array();
        for (std::size_t side = 0; side < slot.text.size(); ++side) {
            const std::string& text = slot.text[side];
            texts.call<void>("push", text.empty() ? std::string("(none)") : windows1252ToUtf8(text));
            differs.call<void>("push", slot.differs[two ? 1 : side] != 0);
        }
        val out = val::object();
        out.set("where", where);
        out.set("texts", texts);
        out.set("differs", differs);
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
    if (titles.size() < kFewestCompared || titles.size() > kMostCompared
        || data["length"].as<std::size_t>() != titles.size()) {
        result.set("ok", false);
        result.set("message", "Compare takes 2 to " + std::to_string(kMostCompared) + " variants");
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
    const SeveralComparison comparison = compareSeveral(sources);
    std::optional<VariantComparison> pair;
    if (sources.size() == 2)
        pair = compareVariants(sources[0], sources[1]);
    val sides = val::array();
    for (std::size_t i = 0; i < comparison.count(); ++i) {
        val side = val::object();
        side.set("title", validUtf8(comparison.titles[i]));
        side.set("chassis", windows1252ToUtf8(comparison.chassis[i]));
        side.set("variant", windows1252ToUtf8(comparison.variants[i]));
        sides.call<void>("push", side);
    }
    result.set("ok", true);
    result.set("sides", sides);
    result.set("rows", rowsOf(comparison, pair ? &*pair : nullptr));
    result.set("armour", armourOf(comparison, pair.has_value()));
    result.set("slots", slotsOf(comparison, pair.has_value()));
    result.set("same", comparison.same());
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(tallyscope_compare)
{
    emscripten::constant("compareFewest", kFewestCompared);
    emscripten::constant("compareMost", kMostCompared);
    emscripten::function("compareFiles", &compareFiles);
}
