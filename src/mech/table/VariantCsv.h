// Rows as comma-separated values (RFC 4180): a field holding a comma, a double quote or a
// line end is quoted, its quotes doubled. `tallyscope-report --csv` writes the data as it is,
// for scripts; a table exported for spreadsheets guards the cells a spreadsheet would run as
// formulas.
#pragma once

#include "VariantRow.h"

#include <span>
#include <string>
#include <string_view>

struct CsvStyle {
    std::string_view lineEnd = "\n";
    // A text cell that starts with '=', '+', '-', '@', a tab or a carriage return gets a "'"
    // before it, so that a spreadsheet shows it rather than running it as a formula.
    bool guardFormulas = false;
};

// What a table exported for spreadsheets starts with, so that they read the text as UTF-8.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The columns in their default order.
std::span<const ColumnSpec> allColumns();

// Appends one field, quoted when it must be.
void appendCsvField(std::string& out, std::string_view text);

// Appends the header line of the columns' ids.
void appendCsvHeader(std::string& out, std::span<const ColumnSpec> columns, const CsvStyle& style);

// Appends the row's line. The names from the file are written as the terminal shows them
// (UTF-8, a control character as '?'); the path as it was given.
void appendCsvRow(std::string& out, const VariantRow& row, std::span<const ColumnSpec> columns, const CsvStyle& style);
