// The armour diagram of the painted sheet: one box a location, placed by the core's grid,
// showing the core's four lines and filled as far as the armour reaches its maximum.
#include "SheetDrawing.h"

#include <QPainter>

#include <algorithm>

namespace SheetDrawing {

namespace {

QString latin(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QString figure(const std::optional<int>& value) { return value ? QString::number(*value) : QStringLiteral("-"); }

SheetLocationFigures figuresOf(const RecordSheet& sheet, int index)
{
    const SheetLocation& location = sheet.locations[std::size_t(index)];
    SheetLocationFigures figures;
    figures.id = latin(kLocationIds[std::size_t(index)]);
    figures.name = tr(std::string(kLocationNames[std::size_t(index)]).c_str());
    figures.front = QString::number(location.armorFront);
    figures.rear = QString::number(location.armorRear);
    figures.structure = figure(location.structure);
    figures.maxArmor = figure(location.maxArmor);
    figures.fill = location.fill;
    figures.overMax = location.overMax;
    const LocationBox box = locationBox(sheet, index);
    for (std::size_t line = 0; line < box.lines.size(); ++line)
        figures.box[line] = latin(box.lines[line]);
    return figures;
}

void paintLocation(QPainter& painter, const SheetLayout& layout, const Colours& colours,
                   const SheetLocationFigures& figures)
{
    const QRectF shape = figures.shape;
    const qreal radius = layout.line * 0.35;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(figures.overMax ? colours.warnFill : colours.stripe);
    painter.drawRoundedRect(shape, radius, radius);
    if (!figures.overMax && figures.fill > 0) {
        // The armour fills the shape from the bottom up, as a liquid fills a vessel.
        painter.save();
        const qreal height = shape.height() * figures.fill;
        painter.setClipRect(QRectF(shape.left(), shape.bottom() - height, shape.width(), height), Qt::IntersectClip);
        painter.setBrush(colours.armour);
        painter.drawRoundedRect(shape, radius, radius);
        painter.restore();
        // The fill's level as a line that stands out from both the fill and the shape.
        if (figures.fill < 1) {
            const qreal y = shape.bottom() - height;
            painter.setPen(QPen(colours.armourEdge, layout.pen));
            painter.drawLine(QPointF(shape.left() + radius / 2, y), QPointF(shape.right() - radius / 2, y));
        }
    }
    painter.setPen(figures.overMax ? QPen(colours.warnEdge, layout.pen * 2) : QPen(colours.frame, layout.pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(shape, radius, radius);
    painter.restore();

    // The four lines in the middle of the box: the id in bold, the maximum in the warning's
    // ink when the armour is over it.
    const qreal line = layout.line;
    const qreal top = shape.center().y() - 2 * line;
    for (std::size_t i = 0; i < figures.box.size(); ++i) {
        const bool warn = i == 3 && figures.overMax;
        painter.setPen(warn ? colours.warnInk : colours.ink);
        painter.setFont(i == 0 || warn ? layout.bold : layout.font);
        drawLabel(painter, QRectF(shape.left(), top + qreal(i) * line, shape.width(), line), Qt::AlignCenter,
                  figures.box[i]);
    }
}

} // namespace

void layOutDiagram(SheetLayout& layout, const RecordSheet& sheet, const QFontMetricsF& metrics, QPointF topLeft)
{
    const qreal line = layout.line;
    const qreal pad = line * 0.3;
    qreal widest = std::max({metrics.horizontalAdvance(QStringLiteral("888 | 88")),
                             metrics.horizontalAdvance(QStringLiteral("max 888")), line * 3.5});
    for (int location = 0; location < kLocationCount; ++location) {
        layout.locations[std::size_t(location)] = figuresOf(sheet, location);
        for (const QString& text : layout.locations[std::size_t(location)].box)
            widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    const qreal width = widest + 2 * pad;
    const qreal gap = line * 0.35;
    for (const DiagramCell& cell : kArmourDiagram.cells) {
        layout.locations[std::size_t(cell.location)].shape = QRectF(
            topLeft.x() + cell.column * (width + gap), topLeft.y() + cell.row * line, width, cell.rowSpan * line);
    }
    layout.diagram =
        QRectF(topLeft.x(), topLeft.y(), kArmourDiagram.columns * (width + gap) - gap, kArmourDiagram.rows * line);
}

void paintDiagram(QPainter& painter, const SheetLayout& layout, const Colours& colours)
{
    for (const SheetLocationFigures& figures : layout.locations)
        paintLocation(painter, layout, colours, figures);
}

} // namespace SheetDrawing
