/*
 * Turns variant rows into CSV lines, appended to a string the caller owns. For each requested
 * column appendCsvRow has appendCell find the text and, if the style asks, put an apostrophe
 * before it; appendCsvField then settles the quoting. Separators and line ends are added outside
 * that quoting.
 */
#include "VariantCsv.h"

#include "Windows1252.h"

namespace {

bool needsQuotes(std::string_view text) { return text.find_first_of(",\"\r\n") != std::string_view::npos; }

// What spreadsheets take for the start of a formula; a tab or a carriage return first hides
// one from the eye.
bool startsFormula(std::string_view text)
{
    return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
}

void appendCell(std::string& out, const VariantRow& row, const ColumnSpec& described, const CsvStyle& style,
                std::string& scratch)
{
    // A view into the row or into scratch, so it holds only until the next cell overwrites
    // scratch.
    std::string_view text;
    switch (described.column) {
    case VariantColumn::Chassis:
    case VariantColumn::Variant:
        scratch.clear();
        appendTerminalText(scratch, storedText(row, described.column), TerminalText::Decoded);
        text = scratch;
        break;
    default:
        if (described.kind == CellKind::Text) {
            text = storedText(row, described.column);
        } else {
            scratch = cellText(row, described.column);
            text = scratch;
        }
        break;
    }
    // Figures are left alone even with a leading minus: free tons of -5 tenths stay -0.5, a
    // number. The apostrophe goes in before quoting, so it ends up inside the quotes.
    if (style.guardFormulas && described.kind == CellKind::Text && startsFormula(text)) {
        std::string guarded = "'";
        guarded.append(text);
        appendCsvField(out, guarded);
        return;
    }
    appendCsvField(out, text);
}

} // namespace

std::span<const ColumnSpec> allColumns() { return kVariantColumns; }

void appendCsvField(std::string& out, std::string_view text)
{
    if (!needsQuotes(text)) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (const char c : text) {
        // A quote is written twice, so a"b becomes "a""b".
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void appendCsvHeader(std::string& out, std::span<const ColumnSpec> columns, const CsvStyle& style)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        appendCsvField(out, columns[i].id);
    }
    out.append(style.lineEnd);
}

void appendCsvRow(std::string& out, const VariantRow& row, std::span<const ColumnSpec> columns, const CsvStyle& style)
{
    std::string scratch;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        appendCell(out, row, columns[i], style, scratch);
    }
    out.append(style.lineEnd);
}
