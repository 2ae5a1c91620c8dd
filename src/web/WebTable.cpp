// The web page's Variant Tree and Variant Table, through embind: the listing of a picked
// folder, filled as the page reads it, and the table of the folder's and the opened files,
// one core row each, sorted, filtered by the criteria and written as CSV. The page keeps no
// figure, order or rule of its own: it asks for the rows to show and draws their cells.
#include "WebBytes.h"

#include "Criteria.h"
#include "MechVariant.h"
#include "VariantCsv.h"
#include "VariantListing.h"
#include "VariantRow.h"
#include "Windows1252.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

using emscripten::val;

namespace {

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
    item.set("warns", leaf.row && leaf.row->warns());
    std::string tip;
    for (const std::string& line : leaf.row ? describeRow(*leaf.row) : std::vector<std::string>())
        tip.append(tip.empty() ? "" : "\n").append(line);
    item.set("tip", tip);
    return item;
}

// One row of the table and where its file is: the folder's file of that name, or the file
// the page opened under that key.
struct TableRow {
    uint32_t id = 0; // the row's own, kept while it stands in the table
    VariantRow row;
    bool warns = false; // the Variant Tree's mark (VariantRow::warns)
    bool inFolder = false;
    std::string source; // the folder's file name, or the opened file's key
};

// The Variant Tree's listing of picked files, filled as the page reads them so the tree can
// be drawn while a big folder is still being read. The page reads the files in order() and
// hands each one's first bytes to add() in that order; changes() gives the chassis nodes that
// changed since it was last called, by their place, each whole and sorted. Each file's table
// row is made from the same reading.
class FolderListing {
public:
    FolderListing(const std::string& rootText, const val& names)
        : m_names(emscripten::vecFromJSArray<std::string>(names)), m_order(walkOrder(m_names)),
          m_builder(withTrailingSeparator(rootText), true)
    {
        m_rows.reserve(m_order.size());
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
        // The path as the browser gives it: the folder's name, then the file's.
        std::string path = m_builder.listing().rootText + name;
        m_rows.push_back(loaded ? variantRowOf(std::move(path), m_variant)
                                : unreadableRow(std::move(path), m_variant.m_refusal));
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

    // The nodes' places in the order the tree shows them (the files of no known chassis
    // last), as finishing the listing now would put them.
    val nodeOrder() const
    {
        val order = val::array();
        for (const std::size_t place : sortedNodes().places)
            order.call<void>("push", place);
        return order;
    }

    std::string rootText() const { return m_builder.listing().rootText; }

    // The files read so far, as table rows in the listing's order: chassis by chassis, each
    // one's variants in natural order.
    std::vector<TableRow> takeRows()
    {
        std::unordered_map<std::string, std::size_t> rowOfName;
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            rowOfName.emplace(m_rows[i].fileName(), i);
        std::vector<TableRow> rows;
        rows.reserve(m_rows.size());
        const Sorted sorted = sortedNodes();
        for (const ChassisNode& node : sorted.listing.nodes) {
            for (const VariantLeaf& leaf : node.leaves) {
                const auto row = rowOfName.find(leaf.fileName);
                if (row == rowOfName.end())
                    continue;
                rows.push_back(
                    TableRow{0, std::move(m_rows[row->second]), leaf.row && leaf.row->warns(), true, leaf.fileName});
            }
        }
        m_rows.clear();
        return rows;
    }

private:
    struct Sorted {
        VariantListing listing;
        std::vector<std::size_t> places; // the nodes' places in the builder's listing, in order
    };

    // What finishing the listing would give, leaving the builder to go on filling.
    Sorted sortedNodes() const
    {
        Sorted sorted{m_builder.listing(), {}};
        for (ChassisNode& node : sorted.listing.nodes)
            std::stable_sort(node.leaves.begin(), node.leaves.end(), leafBefore);
        sorted.places = sortNodes(sorted.listing);
        if (sorted.places.empty()) {
            sorted.places.resize(sorted.listing.nodes.size());
            for (std::size_t i = 0; i < sorted.places.size(); ++i)
                sorted.places[i] = i;
        }
        return sorted;
    }

    std::vector<std::string> m_names;
    std::vector<std::size_t> m_order;
    VariantListingBuilder m_builder;
    MechVariant m_variant; // one record for the whole listing, as the desktop's
    std::size_t m_added = 0;
    std::vector<VariantRow> m_rows; // in the order added
};

// How many UTF-16 units the UTF-8 text takes: where the core says a byte, the page's
// strings count units.
std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// The Variant Table: the rows of the listed folder (in the listing's order) and of the files
// the page has open (in the order opened), sorted by a column, filtered by the criteria.
class VariantTable {
public:
    // [{id, heading, numeric}] in the columns' order: what the table's headings show.
    static val columns()
    {
        val columns = val::array();
        for (const ColumnSpec& described : kVariantColumns) {
            val column = val::object();
            column.set("id", std::string(described.id));
            column.set("heading", std::string(described.heading));
            column.set("numeric", described.kind == CellKind::Count || described.kind == CellKind::Tenths);
            columns.call<void>("push", column);
        }
        return columns;
    }

    static std::string help() { return std::string(criteriaHelp()); }

    // The folder's rows, in place of the last folder's.
    void setFolder(FolderListing& listing)
    {
        std::erase_if(m_rows, [](const TableRow& row) { return row.inFolder; });
        std::vector<TableRow> rows = listing.takeRows();
        for (TableRow& row : rows)
            row.id = m_nextId++;
        m_rows.insert(m_rows.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        changed();
    }

    // A file the page opened, by the key it keeps it under: a row of its own after the
    // folder's, or the same row read afresh when it is opened again. False when it holds
    // no variant.
    bool setFile(const std::string& key, const std::string& name, const val& bytes)
    {
        MechVariant variant;
        if (variant.Open(bytesOf(bytes), name.c_str()) != 1)
            return false;
        VariantRow read = variantRowOf(name, variant);
        const bool warns = read.warns();
        TableRow row{m_nextId++, std::move(read), warns, false, key};
        const auto same = std::find_if(m_rows.begin(), m_rows.end(),
                                       [&](const TableRow& at) { return !at.inFolder && at.source == key; });
        if (same != m_rows.end())
            *same = std::move(row);
        else
            m_rows.push_back(std::move(row));
        changed();
        return true;
    }

    void removeFile(const std::string& key)
    {
        std::erase_if(m_rows, [&](const TableRow& row) { return !row.inFolder && row.source == key; });
        changed();
    }

    // Reads the criteria line: the rows shown are then those that meet every term read.
    // [{start, end, message}] for each term that could not be read, start and end in the
    // text's UTF-16 units.
    val setCriteria(const std::string& text)
    {
        m_criteria = Criteria::parse(text);
        val errors = val::array();
        for (const CriteriaError& error : m_criteria.errors()) {
            const std::size_t start = utf16Length(std::string_view(text).substr(0, error.offset));
            val entry = val::object();
            entry.set("start", start);
            entry.set("end", start + utf16Length(std::string_view(text).substr(error.offset, error.length)));
            entry.set("message", error.message);
            errors.call<void>("push", entry);
        }
        filter();
        return errors;
    }

    // Sorted by the column at `column` of columns(), descending or not; -1: the listing's
    // order.
    void sortBy(int column, bool descending)
    {
        m_sortColumn = column >= 0 && column < int(kVariantColumns.size()) ? column : -1;
        m_descending = m_sortColumn >= 0 && descending;
        sort();
        filter();
    }

    int rowCount() const { return int(m_rows.size()); }

    // The ids of the rows shown, in their order.
    val shown() const { return int32ArrayOf(m_shown); }

    // The row's cells as the table shows them, in the columns' order; empty for no such row.
    val cells(uint32_t id) const
    {
        val cells = val::array();
        if (const TableRow* row = rowOf(id)) {
            for (const ColumnSpec& described : kVariantColumns)
                cells.call<void>("push", cellText(row->row, described.column));
        }
        return cells;
    }

    // {inFolder, source, warns, readable}, or null for no such row.
    val rowInfo(uint32_t id) const
    {
        const TableRow* row = rowOf(id);
        if (!row)
            return val::null();
        val info = val::object();
        info.set("inFolder", row->inFolder);
        info.set("source", row->source);
        info.set("warns", row->warns);
        info.set("readable", row->row.readable);
        return info;
    }

    // The rows shown, in their order, as a spreadsheet reads them: a byte-order mark, CRLF
    // line ends and the text cells guarded against running as formulas; the file's bytes.
    val csv() const
    {
        constexpr CsvStyle kSpreadsheet{"\r\n", true};
        std::string out(kUtf8ByteOrderMark);
        appendCsvHeader(out, allColumns(), kSpreadsheet);
        for (const int32_t id : m_shown)
            appendCsvRow(out, rowOf(uint32_t(id))->row, allColumns(), kSpreadsheet);
        return uint8ArrayOf(out);
    }

private:
    const TableRow* rowOf(uint32_t id) const
    {
        const auto at = m_indexOfId.find(id);
        return at == m_indexOfId.end() ? nullptr : &m_rows[at->second];
    }

    void changed()
    {
        m_indexOfId.clear();
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            m_indexOfId.emplace(m_rows[i].id, i);
        sort();
        filter();
    }

    // The order of every row, so that a keystroke in the criteria only filters.
    void sort()
    {
        m_order.resize(m_rows.size());
        for (std::size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = i;
        if (m_sortColumn < 0)
            return;
        const VariantColumn column = kVariantColumns[std::size_t(m_sortColumn)].column;
        std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
            const int order = compareRows(m_rows[a].row, m_rows[b].row, column);
            return m_descending ? order > 0 : order < 0;
        });
    }

    void filter()
    {
        m_shown.clear();
        for (const std::size_t i : m_order) {
            if (m_criteria.matches(m_rows[i].row))
                m_shown.push_back(int32_t(m_rows[i].id));
        }
    }

    std::vector<TableRow> m_rows; // the folder's, then the opened files'
    std::unordered_map<uint32_t, std::size_t> m_indexOfId;
    uint32_t m_nextId = 1;
    Criteria m_criteria;
    int m_sortColumn = -1;
    bool m_descending = false;
    std::vector<std::size_t> m_order; // indices into m_rows, sorted
    std::vector<int32_t> m_shown;     // ids
};

} // namespace

EMSCRIPTEN_BINDINGS(tallyscope_table)
{
    emscripten::class_<FolderListing>("FolderListing")
        .constructor<std::string, val>()
        .function("order", &FolderListing::order)
        .function("add", &FolderListing::add)
        .function("changes", &FolderListing::changes)
        .function("nodeOrder", &FolderListing::nodeOrder)
        .function("rootText", &FolderListing::rootText);
    emscripten::class_<VariantTable>("VariantTable")
        .constructor<>()
        .class_function("columns", &VariantTable::columns)
        .class_function("help", &VariantTable::help)
        .function("setFolder", &VariantTable::setFolder)
        .function("setFile", &VariantTable::setFile)
        .function("removeFile", &VariantTable::removeFile)
        .function("setCriteria", &VariantTable::setCriteria)
        .function("sortBy", &VariantTable::sortBy)
        .function("rowCount", &VariantTable::rowCount)
        .function("shown", &VariantTable::shown)
        .function("cells", &VariantTable::cells)
        .function("rowInfo", &VariantTable::rowInfo)
        .function("csv", &VariantTable::csv);
}
