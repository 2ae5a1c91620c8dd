// The core for the web page, through embind: a variant's report from its bytes, its text for a
// forum or a chat, and links that carry a variant (the Variant Tree and Table: WebTable.cpp;
// Compare: WebCompare.cpp). The page does no arithmetic and no ordering of its own: everything
// it shows comes from here, from the same code the terminal runs.
#include "WebBytes.h"

#include "CopyAsText.h"
#include "MechVariant.h"
#include "MekFormat.h"
#include "MekLink.h"
#include "RecordSheet.h"
#include "SheetFigures.h"
#include "SheetJson.h"
#include "TerminalSurface.h"
#include "Windows1252.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

using emscripten::val;

namespace {

// Each location's figures in a sentence, for a screen reader and a tooltip.
val locationSummaries(const MechVariant& variant)
{
    const RecordSheet sheet = buildRecordSheet(variant);
    val summaries = val::array();
    for (int i = 0; i < kLocationCount; ++i)
        summaries.call<void>("push", locationSummary(sheet, i));
    return summaries;
}

// {ok: false, message: "Unable to open NAME: <reason>"} for a file the core refuses (by the
// desktop's and the terminal's open rule); otherwise {ok: true, text: the terminal layout
// (what `tallyscope-report FILE` prints), lines: the drawn lines as `--raw` prints them but
// decoded as the terminal layout is (a string holds characters, not the file's bytes),
// json: the record sheet, report and notes as `tallyscope-report --json FILE` prints them,
// locations: each location's figures in a sentence, in file order, for the diagram's names}.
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
    result.set("locations", locationSummaries(variant));
    return result;
}

// {ok: true, text} with the variant as text for a forum or a chat in `format` ("markdown"
// or "bbcode"), as Edit > Copy As gives it; {ok: false, message} for a file the core refuses
// or a format it does not write.
val copyText(const std::string& name, const val& data, const std::string& format)
{
    val result = val::object();
    const std::optional<TextFormat> textFormat = textFormatNamed(format);
    if (!textFormat) {
        result.set("ok", false);
        result.set("message", "no text format is called " + validUtf8(format));
        return result;
    }
    MechVariant variant;
    if (variant.Open(bytesOf(data), name.c_str()) != 1) {
        result.set("ok", false);
        result.set("message", validUtf8(unableToOpenMessage(name, variant.m_refusal)));
        return result;
    }
    result.set("ok", true);
    result.set("text", copyAsText(variant, validUtf8(name), *textFormat));
    return result;
}

// The location an arrow key moves to across the armour diagram from `location` (file order);
// `step` 0 to 3: left, right, up, down.
int diagramStep(int location, int step)
{
    if (location < 0 || location >= kLocationCount || step < 0 || step > 3)
        return location;
    return diagramNeighbour(kArmourDiagram, location, static_cast<DiagramStep>(step));
}

// {fragment: "v1:NAME:DATA", refusal: ""} or {fragment: "", refusal: why no link is made}.
val makeLink(const std::string& fileName, const val& data)
{
    const MekLinkMade made = makeMekLink(fileName, bytesOf(data));
    val result = val::object();
    result.set("fragment", made.fragment);
    result.set("refusal", made.refusal);
    return result;
}

// {status: "none" | "variant" | "newer" | "damaged", fileName, bytes (a Uint8Array), reason}.
val readLink(const std::string& fragment)
{
    const MekLinkRead read = readMekLink(fragment);
    val result = val::object();
    switch (read.status) {
    case MekLinkStatus::NotALink:
        result.set("status", "none");
        break;
    case MekLinkStatus::Variant:
        result.set("status", "variant");
        break;
    case MekLinkStatus::Newer:
        result.set("status", "newer");
        break;
    case MekLinkStatus::Damaged:
        result.set("status", "damaged");
        break;
    }
    // A name's bytes need not be UTF-8 (an old game folder's Latin-1): shown with U+FFFD.
    result.set("fileName", validUtf8(read.fileName));
    result.set(
        "bytes",
        val::global("Uint8Array").new_(val(emscripten::typed_memory_view(read.bytes.size(), read.bytes.data()))));
    result.set("reason", read.reason);
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(tallyscope)
{
    // All the reader takes from a file: the page reads no more of any.
    emscripten::constant("mekMaxUsedSize", kMekMaxUsedSize);
    emscripten::constant("slotsPerLocation", kSlotsPerLocation);
    emscripten::function("openVariant", &openVariant);
    emscripten::function("copyText", &copyText);
    emscripten::function("diagramStep", &diagramStep);
    emscripten::function("makeLink", &makeLink);
    emscripten::function("readLink", &readLink);
}
