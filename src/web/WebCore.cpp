// The core for the web page, through embind: a variant's report from its bytes, and the
// Variant Tree's listing of picked files. The page does no arithmetic and no ordering of its
// own: everything it shows comes from here, from the same code the terminal runs.
#include "ItemCatalogue.h"
#include "MechVariant.h"
#include "MekPaths.h"
#include "RecordSheet.h"
#include "SheetJson.h"
#include "TerminalSurface.h"
#include "VariantListing.h"
#include "Windows1252.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <sstream>
#include <string>
#include <vector>

using emscripten::val;

namespace {

std::vector<unsigned char> bytesOf(const val& array)
{
    return emscripten::convertJSArrayToNumberVector<unsigned char>(array);
}

// Per location, per shown slot: whether it carries on the item of the slot before, as one
// weapon, the engine or the gyro does over several slots. Equipment (heat sinks, jump jets,
// structure and armour slots, CASE) and ammunition take a slot an item, so a row of them
// is several items; the viewer's sheet draws the same spans.
val slotContinuations(const MechVariant& variant)
{
    val locations = val::array();
    for (const SheetLocation& location : buildRecordSheet(variant).locations) {
        val continues = val::array();
        for (int slot = 0; slot < location.shownSlots; ++slot) {
            const int16_t code = location.slots[static_cast<std::size_t>(slot)];
            continues.call<void>("push", slot > 0 && ItemCode::spansSlots(code)
                                             && code == location.slots[static_cast<std::size_t>(slot - 1)]);
        }
        locations.call<void>("push", continues);
    }
    return locations;
}

// {ok: false, message: "Unable to open NAME: <reason>"} for a file the core refuses (by the
// desktop's and the terminal's open rule); otherwise {ok: true, text: the terminal layout
// (what `tallyscope-report FILE` prints), lines: the drawn lines as `--raw` prints them but
// decoded as the terminal layout is (a string holds characters, not the file's bytes),
// json: the record sheet, report and notes as `tallyscope-report --json FILE` prints them,
// continues: slotContinuations}.
val openVariant(const std::string& name, const val& data)
{
    val result = val::object();
    MechVariant variant;
    if (variant.Open(bytesOf(data), name.c_str()) != 1) {
        result.set("ok", false);
        result.set("message", validUtf8(unableToOpenMessage(name, variant.m_refusal)));
        return result;
    }
    std::ostringstream text;
    TerminalSurface terminal(text);
    variant.DrawReport(terminal);
    std::ostringstream raw;
    RawTextSurface rawSurface(raw, TerminalText::Decoded);
    variant.DrawReport(rawSurface);

    val lines = val::array();
    std::istringstream rawLines(raw.str());
    for (std::string line; std::getline(rawLines, line);)
        lines.call<void>("push", line);

    result.set("ok", true);
    result.set("text", text.str());
    result.set("lines", lines);
    result.set("json", variantJson(variant, name));
    result.set("continues", slotContinuations(variant));
    return result;
}

// The Variant Tree's listing of picked files: `names` and `files` (their bytes) side by side.
// {text: what `tallyscope-report --tree` prints, nodes: [{text, leaves: [{text, fileName}]}]}.
val listPicked(const std::string& rootText, const val& names, const val& files)
{
    const std::vector<std::string> nameList = emscripten::vecFromJSArray<std::string>(names);
    const VariantListing listing =
        groupVariants(withTrailingSeparator(rootText), nameList, [&](MechVariant& variant, std::size_t entry) {
            return variant.Load(bytesOf(files[entry]), nameList[entry].c_str());
        });

    // A leaf's text is the variant name (from the file) and the file name (UTF-8).
    const auto leafText = [](const VariantLeaf& leaf) {
        const std::string_view text(leaf.text);
        return windows1252ToUtf8(text.substr(0, leaf.variantNameLength))
               + std::string(text.substr(leaf.variantNameLength));
    };

    val nodes = val::array();
    for (const ChassisNode& node : listing.nodes) {
        val leaves = val::array();
        for (const VariantLeaf& leaf : node.leaves) {
            val item = val::object();
            item.set("text", leafText(leaf));
            item.set("fileName", leaf.fileName);
            leaves.call<void>("push", item);
        }
        val entry = val::object();
        entry.set("text", node.text);
        entry.set("leaves", leaves);
        nodes.call<void>("push", entry);
    }
    val result = val::object();
    result.set("rootText", listing.rootText);
    result.set("nodes", nodes);
    std::ostringstream text;
    writeVariantListing(listing, text);
    result.set("text", text.str());
    return result;
}

// The names a listing takes ("*.mek"), so the page reads no other file of a folder.
bool isListedName(const std::string& name) { return matchesMekPattern(name); }

} // namespace

EMSCRIPTEN_BINDINGS(tallyscope)
{
    emscripten::function("openVariant", &openVariant);
    emscripten::function("listVariants", &listPicked);
    emscripten::function("isListedName", &isListedName);
}
