// The roster that opens a printed job of several variants: a row a variant, in the job's
// order, with the Variant Table's main columns and the page on which the variant starts.
#pragma once

#include "SheetTables.h"
#include "VariantRow.h"

#include <array>
#include <span>
#include <string>
#include <vector>

// The main columns of the Variant Table, in its order: what tells the variants apart on a
// page's width (the weapons and the verdict in words would not fit it). The page comes after
// them.
inline constexpr std::array<VariantColumn, 11> kRosterColumns{
    VariantColumn::Chassis,  VariantColumn::Variant,   VariantColumn::Tonnage, VariantColumn::TotalTons,
    VariantColumn::FreeTons, VariantColumn::FreeSlots, VariantColumn::Walk,    VariantColumn::Jump,
    VariantColumn::Armor,    VariantColumn::Notes,     VariantColumn::File,
};

// The roster as text: the columns' headings and sides, then the "Page" column; every cell
// UTF-8 as the table shows it.
struct RosterTable {
    std::string title; // "10 variants"
    std::vector<TableColumn> columns;
    std::vector<std::vector<std::string>> rows;
};

// `startPages[i]` is the page on which rows[i]'s variant starts.
RosterTable rosterTable(std::span<const VariantRow> rows, std::span<const int> startPages);
