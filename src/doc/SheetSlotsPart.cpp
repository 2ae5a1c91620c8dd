// The critical slots of the painted sheet: a block a location in the core's columns, a row a
// slot, each run of the core's over its slots and named once.
#include "SheetDrawing.h"

#include <QHash>
#include <QPainter>

#include <algorithm>

namespace SheetDrawing {

namespace {

// Turns each location's runs into one row a slot, gives every row its rectangle in the column its
// location is listed under, and draws the result. layOutSlots has to run first: slotsBottom and
// paintSlotBlock work only from the blocks and measures it leaves in SheetLayout. A row's span
// carries the run from layout to painting, as the run's length on its first row and 0 on the rest.
// The painter draws the box and name from the first row and only numbers and stripes for the
// others.
std::vector<SheetSlotRow> slotRowsOf(const SheetLocation& location)
{
    std::vector<SheetSlotRow> rows;
    if (location.runs.empty()) {
        SheetSlotRow none;
        none.text = tr("no slots");
        none.empty = true;
        rows.push_back(none);
        return rows;
    }
    for (const SlotRun& run : location.runs) {
        SheetSlotRow row;
        row.text = fileText(run.name);
        row.empty = run.kind == SlotRunKind::Empty;
        row.unknown = run.kind == SlotRunKind::Unknown;
        // A run of length 3 becomes rows with spans 3, 0, 0; the copies keep the name and flags,
        // so only the span tells them apart.
        row.span = run.length;
        rows.push_back(row);
        // The run's other slots: rows of their own that carry no name.
        row.span = 0;
        for (int slot = 1; slot < run.length; ++slot)
            rows.push_back(row);
    }
    return rows;
}

} // namespace

void layOutSlots(SheetLayout& layout, const RecordSheet& sheet, const QFontMetricsF& metrics, qreal top,
                 qreal minimumWidth, std::span<const SlotTableColumn> table, qreal longestName)
{
    const qreal line = layout.line;
    const qreal pad = line * 0.3;
    // A floor of six line heights, so short names alone don't make a narrow column.
    qreal widestName = line * 6;
    std::array<std::vector<SheetSlotRow>, kLocationCount> rows;
    // Most names come back many times ("Heat Sink", "-"): each is measured once.
    QHash<QString, qreal> widths;
    for (int location = 0; location < kLocationCount; ++location) {
        rows[std::size_t(location)] = slotRowsOf(sheet.locations[std::size_t(location)]);
        for (const SheetSlotRow& row : rows[std::size_t(location)]) {
            auto width = widths.find(row.text);
            if (width == widths.end())
                width = widths.insert(row.text, metrics.horizontalAdvance(row.text));
            widestName = std::max(widestName, *width);
        }
    }
    const qreal numberWidth = metrics.horizontalAdvance(QStringLiteral("12")) + 2 * pad;
    layout.slotNumberWidth = numberWidth;
    const qreal gap = line * 0.9;
    const qreal columns = qreal(table.size());
    // longestName caps the name's share, even below that floor; longer names are elided further
    // down. Of the three pads, two surround the name and one is spare.
    qreal columnWidth = numberWidth + std::min(widestName, longestName) + 3 * pad;
    // Columns grow until, with their gaps, they fill minimumWidth: 3 columns, a gap of 10 and a
    // minimum of 320 give at least (320 - 20) / 3 = 100 each.
    columnWidth = std::max(columnWidth, (minimumWidth - (columns - 1) * gap) / columns);
    const qreal rowHeight = line * 1.1;

    for (std::size_t column = 0; column < table.size(); ++column) {
        const qreal left = layout.slotsTitle.left() + qreal(column) * (columnWidth + gap);
        qreal y = top;
        for (int i = 0; i < table[column].count; ++i) {
            const int location = table[column].locations[std::size_t(i)];
            SheetSlotBlock block;
            block.location = location;
            // A location without slots still has its one "no slots" row; this flag keeps the
            // painter from numbering it.
            block.noSlots = sheet.locations[std::size_t(location)].shownSlots <= 0;
            block.title = QRectF(left, y, columnWidth, line * 1.3);
            y = block.title.bottom();
            for (SheetSlotRow& row : rows[std::size_t(location)]) {
                // The rectangle and the shown text must be set before the push_back below, which
                // copies the row into the block.
                row.rect = QRectF(left, y, columnWidth, rowHeight);
                const qreal room = columnWidth - numberWidth - 2 * pad;
                row.shown =
                    widths.value(row.text) <= room ? row.text : metrics.elidedText(row.text, Qt::ElideRight, room);
                y += rowHeight;
                block.rows.push_back(row);
            }
            layout.slotBlocks.push_back(std::move(block));
            y += gap * 0.8;
        }
    }
    // The title ends up as wide as all columns with the gaps between them; its left edge, from
    // which the columns were placed, stays.
    layout.slotsTitle.setWidth(columns * columnWidth + (columns - 1) * gap);
}

qreal slotsBottom(const SheetLayout& layout)
{
    // Columns can end at different heights, so every block is compared; without blocks the title's
    // bottom is the answer.
    qreal bottom = layout.slotsTitle.bottom();
    for (const SheetSlotBlock& block : layout.slotBlocks)
        bottom = std::max(bottom, block.rows.empty() ? block.title.bottom() : block.rows.back().rect.bottom());
    return bottom;
}

void paintSlotBlock(QPainter& painter, const SheetLayout& layout, const Colours& colours, const SheetSlotBlock& block)
{
    const qreal line = layout.line;
    const qreal pad = line * 0.3;
    painter.fillRect(block.title, colours.band);
    painter.setPen(colours.ink);
    painter.setFont(layout.bold);
    drawLabel(painter, block.title.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter,
              layout.locations[std::size_t(block.location)].name);
    painter.setFont(layout.font);
    painter.setPen(colours.dim);
    // The id shares the title bar with the name, dim and against the right edge.
    drawLabel(painter, block.title.adjusted(pad, 0, -pad, 0), Qt::AlignRight | Qt::AlignVCenter,
              layout.locations[std::size_t(block.location)].id);
    if (block.rows.empty())
        return;

    const qreal numberWidth = layout.slotNumberWidth;
    // Starting at index 1 shades slots 2, 4, 6 and so on. The stripes go down first, so numbers,
    // boxes and names lie over them.
    for (std::size_t i = 1; i < block.rows.size(); i += 2)
        painter.fillRect(block.rows[i].rect, colours.stripe);
    painter.setPen(colours.dim);
    for (std::size_t i = 0; i < block.rows.size() && !block.noSlots; ++i) {
        const QRectF& rect = block.rows[i].rect;
        // The number ends one pad short of the name's area.
        drawLabel(painter, QRectF(rect.left(), rect.top(), numberWidth - pad, rect.height()),
                  Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
    }

    // The rules' halves of a twelve-slot location.
    if (block.rows.size() == kSlotsPerLocation) {
        painter.setPen(QPen(colours.frame, layout.pen));
        // With twelve rows this is the top of index 6, the line between slots 6 and 7. It is drawn
        // before the boxes, so a run crossing the middle is painted over it.
        const qreal y = block.rows[kSlotsPerLocation / 2].rect.top();
        painter.drawLine(QPointF(block.title.left(), y), QPointF(block.title.right(), y));
    }

    for (const SheetSlotRow& row : block.rows) {
        const QRectF name(row.rect.left() + numberWidth, row.rect.top(), row.rect.width() - numberWidth,
                          row.rect.height());
        if (row.span > 1) {
            // One item over several slots: a tinted box across all of them, named once.
            const QRectF box(name.left(), name.top() + layout.pen, name.width() - layout.pen,
                             name.height() * row.span - 2 * layout.pen);
            // Restoring drops the fill brush as well as the antialiasing; otherwise the closing
            // drawRect would fill the whole block with the span's tint.
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(colours.spanEdge, layout.pen));
            painter.setBrush(colours.spanFill);
            painter.drawRoundedRect(box, pad, pad);
            painter.restore();
        }
        if (row.span == 0)
            continue;
        // Empty takes precedence over unknown when the colour is chosen.
        painter.setPen(row.empty ? colours.dim : row.unknown ? colours.warnInk : colours.ink);
        drawLabel(painter, name.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter, row.shown);
    }

    // The frame comes last so that no stripe or box covers it.
    painter.setPen(QPen(colours.frame, layout.pen));
    painter.drawRect(QRectF(block.title.topLeft(), block.rows.back().rect.bottomRight()));
}

} // namespace SheetDrawing
