// The weapons table of the painted sheet: the core's table of the report's weapon and
// ammunition lines, a row each, with its count, tons, slots and where they sit.
#include "SheetDrawing.h"

#include <QPainter>

#include <algorithm>

namespace SheetDrawing {

namespace {

// Copies the core's weapons table into layout.weapons as texts with rectangles, and paints it from
// there. layOutWeapons fills the table from nothing, widenWeapons may then stretch it to a wider
// space, and paintWeapons draws only the parts that are exposed. The heading row's width stands
// for the width of the whole table, so the stretching keeps all rectangles in step with it.
qreal tableWidth(const SheetTableLayout& table) { return table.columns.empty() ? 0 : table.headingRow.width(); }

} // namespace

void layOutWeapons(SheetLayout& layout, const RecordSheet& sheet, const QFontMetricsF& metrics,
                   const QFontMetricsF& boldMetrics, qreal left, qreal top)
{
    const qreal line = layout.line;
    const qreal pad = line * 0.3;
    const SheetTable core = weaponsTable(sheet);
    SheetTableLayout& table = layout.weapons;
    // Starting from a fresh table keeps a repeated layout from appending to the old columns and
    // rows.
    table = SheetTableLayout();
    table.titleText = tr(std::string(core.title).c_str());
    table.emptyText = tr(std::string(core.emptyText).c_str());

    std::vector<std::vector<QString>> cells;
    for (const std::vector<std::string>& row : core.rows) {
        cells.emplace_back();
        for (const std::string& cell : row)
            cells.back().push_back(fileText(cell));
    }
    // The cells are measured here, before the loop below moves them into the table's rows.
    MeasuredColumns measured = measureColumns(core.columns, cells, metrics, boldMetrics);
    table.headings = std::move(measured.headings);
    table.rightAligned = std::move(measured.rightAligned);
    const std::vector<qreal>& widths = measured.widths;
    for (std::vector<QString>& row : cells)
        table.rows.push_back({std::move(row), QRectF()});

    qreal x = left;
    for (const qreal width : widths) {
        table.columns.emplace_back(x + pad, x + pad + width);
        x += width + 2 * pad + line * 0.6;
    }
    // The gap after the last column is taken off again: in that example x ends at 188 and the
    // width is 176. The text for an empty table must fit too, so it can set the width.
    const qreal width = std::max(x - line * 0.6 - left, metrics.horizontalAdvance(table.emptyText) + 2 * pad);
    table.title = QRectF(left, top, width, line * 1.3);
    table.headingRow = QRectF(left, table.title.bottom() + line * 0.3, width, line * 1.2);
    qreal y = table.headingRow.bottom();
    for (SheetTableLayout::Row& row : table.rows) {
        row.rect = QRectF(left, y, width, line * 1.1);
        y += line * 1.1;
    }
    // Only a table without rows gets this rectangle; otherwise it stays null.
    if (table.rows.empty())
        table.emptyRow = QRectF(left, y, width, line * 1.1);
}

qreal weaponsWidth(const SheetLayout& layout) { return tableWidth(layout.weapons); }

void widenWeapons(SheetLayout& layout, qreal width)
{
    SheetTableLayout& table = layout.weapons;
    // The table only ever grows: a width at or below the present one changes nothing.
    const qreal extra = width - tableWidth(table);
    if (extra <= 0 || table.columns.empty())
        return;
    // The names take the room; the figures keep to the right edge.
    table.columns[0].second += extra;
    // The later columns shift without changing size: 30 extra turns 6 to 106 and 130 to 170 into 6
    // to 136 and 160 to 200.
    for (std::size_t i = 1; i < table.columns.size(); ++i) {
        table.columns[i].first += extra;
        table.columns[i].second += extra;
    }
    // A table with rows has its unused emptyRow widened too, which does no harm because bottom()
    // and the painter look at the rows first.
    for (QRectF* rect : {&table.title, &table.headingRow, &table.emptyRow})
        rect->setWidth(rect->width() + extra);
    for (SheetTableLayout::Row& row : table.rows)
        row.rect.setWidth(width);
}

void paintWeapons(QPainter& painter, const SheetLayout& layout, const Colours& colours, const QRectF& exposed)
{
    const SheetTableLayout& table = layout.weapons;
    if (!isExposed(exposed, QRectF(table.title.topLeft(), QPointF(table.title.right(), table.bottom()))))
        return;
    if (isExposed(exposed, table.title))
        paintTitle(painter, layout, colours, table.title, table.titleText);
    const auto cellsOf = [&](const QRectF& row, const std::vector<QString>& cells) {
        // The shorter of the two lists ends the loop, so a row with surplus cells never reads past
        // the columns.
        for (std::size_t i = 0; i < cells.size() && i < table.columns.size(); ++i) {
            const QRectF cell(QPointF(table.columns[i].first, row.top()),
                              QPointF(table.columns[i].second, row.bottom()));
            drawLabel(painter, cell, (table.rightAligned[i] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                      cells[i]);
        }
    };
    if (isExposed(exposed, table.headingRow)) {
        painter.fillRect(table.headingRow, colours.band);
        painter.setFont(layout.bold);
        painter.setPen(colours.ink);
        cellsOf(table.headingRow, table.headings);
    }

    // Set again because the heading branch leaves the bold font behind, and may have been skipped
    // altogether.
    painter.setFont(layout.font);
    painter.setPen(colours.ink);
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const SheetTableLayout::Row& row = table.rows[i];
        if (!isExposed(exposed, row.rect))
            continue;
        // The stripe follows the row's index, so a partial repaint shades the same rows as a full
        // one.
        if (i % 2 == 1)
            painter.fillRect(row.rect, colours.stripe);
        cellsOf(row.rect, row.cells);
    }
    if (table.rows.empty()) {
        painter.setPen(colours.dim);
        drawLabel(painter, table.emptyRow.adjusted(layout.line * 0.3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                  table.emptyText);
    }
    painter.setPen(QPen(colours.frame, layout.pen));
    painter.drawLine(QPointF(table.headingRow.left(), table.bottom()),
                     QPointF(table.headingRow.right(), table.bottom()));
}

} // namespace SheetDrawing

// The last row decides, then the empty row, then the headings alone. The rows must be asked first,
// since widening can leave emptyRow no longer null.
qreal SheetTableLayout::bottom() const
{
    if (!rows.empty())
        return rows.back().rect.bottom();
    return emptyRow.isNull() ? headingRow.bottom() : emptyRow.bottom();
}
