// The record sheet's tables as rows of text: the weapons table (count, tons, slots and where
// for each weapon and ammunition line of the report), the armour by location, the critical
// slots and the facts. Worked out here once; the painted sheet, the web page, `--json` and
// the texts for a forum draw them as they stand.
#pragma once

#include "SheetModel.h"

#include <string>
#include <string_view>
#include <vector>

// A variant's title, as the sheet's heading and the printed page's head give it: the name,
// then the chassis and the tonnage. File text (Windows1252.h): the dash is the code page's.
struct VariantTitle {
    std::string name; // trimmed; may be empty
    std::string tail; // " \x97 TIMBER WOLF, 75 tons"; without the dash when there is no name

    std::string text() const { return name + tail; }
};

VariantTitle variantTitle(const RecordSheet& sheet);

enum class CellAlign { Left, Right };

struct TableColumn {
    std::string_view heading;
    CellAlign align = CellAlign::Left;
};

// One table: its title, its columns and its rows, every cell file text (a name as the file
// stores it; the figures are ASCII). `emptyText` stands for the rows when there are none.
struct SheetTable {
    std::string_view title;
    std::vector<TableColumn> columns;
    std::vector<std::vector<std::string>> rows;
    std::string_view emptyText;
};

// The location ids of `mask` (bit i: location i) in file order, a space between: "LA LT";
// "-" for none.
std::string locationsText(unsigned mask);

// A row a weapon line, then a row an ammunition line, in the report's order: the name, the
// count, the tons ("14.0"), the slots and where they sit.
SheetTable weaponsTable(const RecordSheet& sheet);
// A row a location in file order: its name, front, rear, maximum armour and structure ("-"
// for a figure the tonnage gives none of).
SheetTable armourTable(const RecordSheet& sheet);
// A row a slot, a column a location in file order: what the slot holds ("-" when empty; no
// text below a location's last slot).
SheetTable slotsTable(const RecordSheet& sheet);
// Movement, heat and weight: a row a fact, the section's title before its first.
SheetTable factsTable(const RecordSheet& sheet);
