// The core for the web page, through embind: a variant's report from its bytes, its text for a
// forum or a chat, the Variant Tree's listing of picked files, and links that carry a variant.
// The page does no arithmetic and no ordering of its own: everything it shows comes from here,
// from the same code the terminal runs.
#include "CopyAsText.h"
#include "MechVariant.h"
#include "MekFormat.h"
#include "MekLink.h"
#include "SheetJson.h"
#include "TerminalSurface.h"
#include "VariantListing.h"
#include "Windows1252.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

using emscripten::val;

namespace {

// A Uint8Array's bytes, copied in one go rather than element by element.
std::vector<unsigned char> bytesOf(const val& array)
{
    std::vector<unsigned char> bytes(array["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
    return bytes;
}

// {ok: false, message: "Unable to open NAME: <reason>"} for a file the core refuses (by the
// desktop's and the terminal's open rule); otherwise {ok: true, text: the terminal layout
// (what `tallyscope-report FILE` prints), lines: the drawn lines as `--raw` prints them but
// decoded as the terminal layout is (a string holds characters, not the file's bytes),
// json: the record sheet, report and notes as `tallyscope-report --json FILE` prints them}.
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

// A leaf's text is the variant name (from the file) and the file name (UTF-8).
std::string leafText(const VariantLeaf& leaf)
{
    const std::string_view text(leaf.text);
    return windows1252ToUtf8(text.substr(0, leaf.variantNameLength)) + std::string(text.substr(leaf.variantNameLength));
}

val leafObject(const VariantLeaf& leaf)
{
    val item = val::object();
    item.set("text", leafText(leaf));
    item.set("fileName", leaf.fileName);
    item.set("warns", leaf.facts.warns());
    std::string tip;
    for (const std::string& line : describeFacts(leaf.facts))
        tip.append(tip.empty() ? "" : "\n").append(line);
    item.set("tip", tip);
    return item;
}

// The Variant Tree's listing of picked files, filled as the page reads them so the tree can
// be drawn while a big folder is still being read. The page reads the files in order() and
// hands each one's first bytes to add() in that order; changes() gives the chassis nodes that
// changed since it was last called, by their place, each whole and sorted.
class FolderListing {
public:
    FolderListing(const std::string& rootText, const val& names)
        : m_names(emscripten::vecFromJSArray<std::string>(names)), m_order(walkOrder(m_names)),
          m_builder(withTrailingSeparator(rootText), true)
    {
    }

    // Indices into the names: the "*.mek" ones, in the order the listing walks them.
    val order() const
    {
        val order = val::array();
        for (const std::size_t entry : m_order)
            order.call<void>("push", entry);
        return order;
    }

    // The next file in order(); an empty array for one that could not be read.
    void add(const val& bytes)
    {
        if (m_added >= m_order.size())
            return;
        const std::string& name = m_names[m_order[m_added++]];
        const std::vector<unsigned char> data = bytesOf(bytes);
        const int loaded = m_variant.Load(data, name.c_str());
        m_builder.add(name, m_variant, loaded);
    }

    // [{place, text, leaves: [{text, fileName, warns, tip}]}]
    val changes()
    {
        val nodes = val::array();
        for (const std::size_t place : m_builder.sortChangedNodes()) {
            const ChassisNode& node = m_builder.listing().nodes[place];
            val leaves = val::array();
            for (const VariantLeaf& leaf : node.leaves)
                leaves.call<void>("push", leafObject(leaf));
            val entry = val::object();
            entry.set("place", place);
            entry.set("text", node.text);
            entry.set("leaves", leaves);
            nodes.call<void>("push", entry);
        }
        return nodes;
    }

    std::string rootText() const { return m_builder.listing().rootText; }

private:
    std::vector<std::string> m_names;
    std::vector<std::size_t> m_order;
    VariantListingBuilder m_builder;
    MechVariant m_variant; // one record for the whole listing, as the desktop's
    std::size_t m_added = 0;
};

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
    emscripten::function("openVariant", &openVariant);
    emscripten::function("copyText", &copyText);
    emscripten::function("makeLink", &makeLink);
    emscripten::function("readLink", &readLink);
    emscripten::class_<FolderListing>("FolderListing")
        .constructor<std::string, val>()
        .function("order", &FolderListing::order)
        .function("add", &FolderListing::add)
        .function("changes", &FolderListing::changes)
        .function("rootText", &FolderListing::rootText);
}
