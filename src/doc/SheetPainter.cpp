// The painted record sheet as a whole: its heading, then its parts (the armour diagram, the
// facts beside it, the critical slots, the construction notes) laid out below one another
// and painted in turn; each part is drawn by its own file.
#include "SheetPainter.h"

#include "SheetDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace SheetDrawing;

SheetLayout layoutRecordSheet(const RecordSheet& sheet, const QFont& font, const QPaintDevice* device)
{
    SheetLayout layout;
    layout.font = font;
    layout.bold = scaled(font, 1.0, true);
    layout.small = scaled(font, 0.85, false);
    const QFontMetricsF metrics = metricsOf(layout.font, device);
    const QFontMetricsF boldMetrics = metricsOf(layout.bold, device);
    const QFontMetricsF smallMetrics = metricsOf(layout.small, device);
    const qreal line = metrics.height();
    layout.line = line;
    layout.pen = std::max<qreal>(1.0, line / 16);
    const qreal margin = line * 0.8;
    const qreal gap = line * 1.2;

    const QString name = fileText(sheet.variantName).trimmed();
    const QString chassis = fileText(sheet.chassisName).trimmed();
    // The chassis and tonnage; the name goes before them once the sheet's width is known.
    QString headingTail = tr("%1 tons").arg(sheet.tonnage);
    if (!chassis.isEmpty())
        headingTail = chassis + QStringLiteral(", ") + headingTail;
    if (!name.isEmpty())
        headingTail = QStringLiteral(" \u2014 ") + headingTail;
    layout.headingFont = scaled(font, 1.25, true);
    const qreal headingHeight = metricsOf(layout.headingFont, device).height() * 1.3;
    layout.headingRect = QRectF(margin, margin, 0, headingHeight);

    const qreal top = layout.headingRect.bottom() + line * 0.6;
    layout.diagramTitle = QRectF(margin, top, 0, line * 1.3);
    layOutDiagram(layout, sheet, metrics, QPointF(margin, layout.diagramTitle.bottom() + line * 0.4));
    layout.diagramTitle.setWidth(layout.diagram.width());
    layout.legendText = tr(std::string(kArmourLegend).c_str());
    const QRectF legendBounds = smallMetrics.boundingRect(
        QRectF(margin, layout.diagram.bottom() + line * 0.4, layout.diagram.width(), line * 10),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, layout.legendText);
    layout.legend = QRectF(margin, layout.diagram.bottom() + line * 0.4, layout.diagram.width(), legendBounds.height());

    layOutFacts(layout, sheet);
    const qreal infoLeft = layout.diagram.right() + gap;
    layout.infoRect = QRectF(infoLeft, top, factsWidth(layout, metrics, boldMetrics), factsHeight(layout));

    const qreal upperRight = layout.infoRect.right();
    const qreal slotsTop = std::max(layout.legend.bottom(), layout.infoRect.bottom()) + gap * 0.6;
    layout.slotsTitle = QRectF(margin, slotsTop, 0, line * 1.3);
    layOutSlots(layout, sheet, metrics, layout.slotsTitle.bottom() + line * 0.4, upperRight - margin);

    const qreal right = std::max(upperRight, layout.slotsTitle.right());
    const qreal width = right - margin;
    layout.headingRect.setWidth(width);
    // A long name (the file allows 50 characters) is shortened, never the chassis and tonnage
    // after it; the report beside the sheet shows it whole.
    const QFontMetricsF headingMetrics = metricsOf(layout.headingFont, device);
    const qreal nameRoom = width - headingMetrics.horizontalAdvance(headingTail);
    layout.heading =
        (name.isEmpty() ? QString() : headingMetrics.elidedText(name, Qt::ElideRight, nameRoom)) + headingTail;
    layout.infoRect.setRight(right);
    if (layout.slotsTitle.width() < width)
        layout.slotsTitle.setWidth(width);
    layout.notesTitle = QRectF(margin, slotsBottom(layout) + gap * 0.6, width, line * 1.3);
    layOutNotes(layout, sheet, metrics, margin, layout.notesTitle.bottom() + line * 0.4, width);

    const qreal bottom = layout.notes.empty() ? layout.notesTitle.bottom() : layout.notes.back().rect.bottom();
    layout.size = QSizeF(right + margin, bottom + margin);
    return layout;
}

void paintRecordSheet(QPainter& painter, QPointF origin, const SheetLayout& layout, const QPalette& palette,
                      const QRectF& exposed)
{
    const Colours colours(palette);
    const auto shows = [&exposed](const QRectF& part) { return exposed.isEmpty() || exposed.intersects(part); };
    painter.save();
    painter.translate(origin);
    // Straight lines and bands are drawn on whole pixels; only the rounded shapes and the
    // icons are smoothed, which is also what keeps a repaint quick.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    painter.setFont(layout.headingFont);
    painter.setPen(colours.ink);
    drawLabel(painter, layout.headingRect, Qt::AlignLeft | Qt::AlignVCenter, layout.heading);
    painter.setPen(QPen(colours.ink, layout.pen * 1.5));
    painter.drawLine(layout.headingRect.bottomLeft(), layout.headingRect.bottomRight());

    paintTitle(painter, layout, colours, layout.diagramTitle, tr("Armour"));
    if (shows(layout.diagram))
        paintDiagram(painter, layout, colours);
    painter.setFont(layout.small);
    painter.setPen(colours.dim);
    drawWrapped(painter, layout.legend, layout.legendText);

    if (shows(layout.infoRect))
        paintFacts(painter, layout, colours);

    paintTitle(painter, layout, colours, layout.slotsTitle, tr("Critical slots"));
    for (const SheetSlotBlock& block : layout.slotBlocks) {
        if (shows(QRectF(block.title.topLeft(), block.rows.back().rect.bottomRight())))
            paintSlotBlock(painter, layout, colours, block);
    }

    paintTitle(painter, layout, colours, layout.notesTitle, tr("Construction notes"));
    paintNotes(painter, layout, colours);
    painter.restore();
}

QSize recordSheetSize(const RecordSheet& sheet, const QFont& font) { return recordSheetSize(sheet, font, nullptr); }

QSize recordSheetSize(const RecordSheet& sheet, const QFont& font, const QPaintDevice* device)
{
    const QSizeF size = layoutRecordSheet(sheet, font, device).size;
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void paintRecordSheet(QPainter& painter, const QRect& area, const RecordSheet& sheet, const QFont& font,
                      const QPalette& palette)
{
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, palette.color(QPalette::Base));
    paintRecordSheet(painter, area.topLeft(), layoutRecordSheet(sheet, font, painter.device()), palette);
    painter.restore();
}
