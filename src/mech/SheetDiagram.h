// Where each location stands when a record sheet is drawn: the armour diagram as a grid of
// cells and the critical slots as columns of location blocks. Both are seen from behind the
// mech, as its pilot sees it: its left side on the reader's left. Every surface that draws a
// sheet (the desktop pane, the printed page, the web page) places its boxes by these tables.
#pragma once

#include "MekFormat.h"

#include <array>
#include <string_view>

// One location's box: `rowSpan` rows from `row` down in `column`. A row is one line of the
// surface's text; a box holds four lines of text with room around them.
struct DiagramCell {
    int location = 0; // MekLocationIndex
    int row = 0;
    int column = 0;
    int rowSpan = 1;
};

struct DiagramGrid {
    int columns = 0;
    int rows = 0;
    std::array<DiagramCell, kLocationCount> cells{}; // in file order: cells[i].location == i
};

// The head on top, the torsos below it with the arms outside them (a line lower), the legs
// under the side torsos.
inline constexpr DiagramGrid kArmourDiagram{
    5,
    19,
    {{
        {HD, 0, 2, 5},
        {RT, 6, 3, 6},
        {CT, 6, 2, 7},
        {LT, 6, 1, 6},
        {RA, 7, 4, 6},
        {LA, 7, 0, 6},
        {RL, 13, 3, 6},
        {LL, 13, 1, 6},
    }},
};

// An arrow key's way across the diagram, as the reader sees it.
enum class DiagramStep { Left, Right, Up, Down };

// The location an arrow key moves to from `location`: of the boxes whose centres lie that way,
// the nearest, a step across the way counting twice a step along it (the first in file order
// of equals); `location` itself when none lies that way. A column is about four rows wide.
constexpr int diagramNeighbour(const DiagramGrid& grid, int location, DiagramStep step)
{
    // Centres in half rows, so that every one is whole.
    const auto centre = [](const DiagramCell& cell) {
        struct Point {
            int x, y;
        };
        return Point{cell.column * 8 + 4, cell.row * 2 + cell.rowSpan};
    };
    const auto from = centre(grid.cells[static_cast<std::size_t>(location)]);
    int best = location;
    int bestCost = 0;
    for (const DiagramCell& cell : grid.cells) {
        const auto to = centre(cell);
        const int dx = to.x - from.x;
        const int dy = to.y - from.y;
        int along = 0;
        int across = 0;
        switch (step) {
        case DiagramStep::Left:
            along = -dx, across = dy;
            break;
        case DiagramStep::Right:
            along = dx, across = dy;
            break;
        case DiagramStep::Up:
            along = -dy, across = dx;
            break;
        case DiagramStep::Down:
            along = dy, across = dx;
            break;
        }
        if (along <= 0)
            continue;
        const int cost = along + 2 * (across < 0 ? -across : across);
        if (best == location || cost < bestCost) {
            best = cell.location;
            bestCost = cost;
        }
    }
    return best;
}

// What the diagram's boxes show, in a sentence for beneath it.
inline constexpr std::string_view kArmourLegend =
    "front | rear armour, IS internal structure, max the most armour; the fill shows the armour against its maximum";

// The slot table: columns of location blocks, top to bottom; three as the sheet is usually
// drawn.
struct SlotTableColumn {
    int count = 0;
    std::array<int, 3> locations{};
};

inline constexpr std::array<SlotTableColumn, 3> kSlotTable{{
    {3, {LA, LT, LL}},
    {2, {HD, CT, 0}},
    {3, {RA, RT, RL}},
}};

// The slot table of a sheet laid out wide (a printed page's, under its report): the diagram's
// five columns, each location's block in its box's column, top to bottom as the boxes stand.
inline constexpr std::array<SlotTableColumn, 5> kWideSlotTable{{
    {1, {LA, 0, 0}},
    {2, {LT, LL, 0}},
    {2, {HD, CT, 0}},
    {2, {RT, RL, 0}},
    {1, {RA, 0, 0}},
}};
