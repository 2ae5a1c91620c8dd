// The roster's rows: each cell as the Variant Table writes it.
#include "RosterTable.h"

// Rows and pages are paired by index, and each row gets the cells of kRosterColumns in that order
// plus one for the page, so cells and headings line up.
RosterTable rosterTable(std::span<const VariantRow> rows, std::span<const int> startPages)
{
    RosterTable roster;
    roster.title = std::to_string(rows.size()) + (rows.size() == 1 ? " variant" : " variants");
    for (const VariantColumn column : kRosterColumns) {
        // Only Text columns stand left; counts and tenths stand right, so Notes, a count, does
        // too.
        const ColumnSpec& described = columnSpec(column);
        roster.columns.push_back(
            {described.heading, described.kind == CellKind::Text ? CellAlign::Left : CellAlign::Right});
    }
    roster.columns.push_back({"Page", CellAlign::Right});
    roster.rows.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> cells;
        cells.reserve(kRosterColumns.size() + 1);
        for (const VariantColumn column : kRosterColumns)
            cells.push_back(cellText(rows[i], column));
        // A row beyond the end of startPages gets an empty page cell, which keeps its cell count
        // equal to the headings'.
        cells.push_back(i < startPages.size() ? std::to_string(startPages[i]) : std::string());
        roster.rows.push_back(std::move(cells));
    }
    return roster;
}
