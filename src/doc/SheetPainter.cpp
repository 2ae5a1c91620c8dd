// The painted record sheet as a whole: its heading, then its parts (the armour diagram, the
// facts beside it, the critical slots, the weapons table, the construction notes) laid out below one another
// and painted in turn; each part is drawn by its own file.
#include "SheetPainter.h"

#include "SheetDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace SheetDrawing;

SheetLayout layoutRecordSheet(const RecordSheet& sheet, const QFont& font, const QPaintDevice* device,
                              const SheetForm& form)
{
    const bool wide = form.shape == SheetShape::Wide;
    SheetLayout layout;
    layout.font = font;
    layout.bold = scaled(font, 1.0, true);
    layout.small = form.smallText ? scaled(font, 0.85, false) : font;
    const QFontMetricsF metrics = metricsOf(layout.font, device);
    const QFontMetricsF boldMetrics = metricsOf(layout.bold, device);
    const QFontMetricsF smallMetrics = metricsOf(layout.small, device);
    const qreal line = metrics.height();
    layout.line = line;
    layout.pen = std::max<qreal>(1.0, line / 16);
    const qreal margin = line * 0.8;
    const qreal gap = line * 1.2;

    // The name goes before the chassis and tonnage once the sheet's width is known.
    const VariantTitle title = variantTitle(sheet);
    const QString name = fileText(title.name);
    const QString headingTail = fileText(title.tail);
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
    const qreal bandBottom = std::max(layout.legend.bottom(), layout.infoRect.bottom());

    // Wide, the weapons table goes beside the facts when it is no taller than they and the
    // diagram; else, as in a tall sheet, below the slots.
    layOutWeapons(layout, sheet, metrics, boldMetrics, layout.infoRect.right() + gap, top);
    const bool weaponsBeside = wide && layout.weapons.bottom() <= bandBottom;
    const qreal upperRight =
        weaponsBeside ? layout.weapons.title.left() + weaponsWidth(layout) : layout.infoRect.right();

    layout.slotsTitle = QRectF(margin, bandBottom + gap * 0.6, 0, line * 1.3);
    const std::span<const SlotTableColumn> slotTable =
        wide ? std::span<const SlotTableColumn>(kWideSlotTable) : std::span<const SlotTableColumn>(kSlotTable);
    layOutSlots(layout, sheet, metrics, layout.slotsTitle.bottom() + line * 0.4,
                std::max(upperRight - margin, form.width - 2 * margin), slotTable,
                // Five columns across a page leave an actuator's name its first words.
                line * (wide ? 8.5 : 14));
    if (!weaponsBeside)
        layOutWeapons(layout, sheet, metrics, boldMetrics, margin, slotsBottom(layout) + gap * 0.6);

    const qreal right =
        std::max({upperRight, layout.slotsTitle.right(), weaponsBeside ? 0.0 : margin + weaponsWidth(layout)});
    const qreal innerWidth = right - margin;
    layout.headingRect.setWidth(innerWidth);
    // A long name (the file allows 50 characters) is shortened, never the chassis and tonnage
    // after it; the report beside the sheet shows it whole.
    const QFontMetricsF headingMetrics = metricsOf(layout.headingFont, device);
    const qreal nameRoom = innerWidth - headingMetrics.horizontalAdvance(headingTail);
    layout.heading =
        (name.isEmpty() ? QString() : headingMetrics.elidedText(name, Qt::ElideRight, nameRoom)) + headingTail;
    if (!wide)
        layout.infoRect.setRight(right);
    if (layout.slotsTitle.width() < innerWidth)
        layout.slotsTitle.setWidth(innerWidth);
    widenWeapons(layout, right - layout.weapons.title.left());
    const qreal above = weaponsBeside ? slotsBottom(layout) : layout.weapons.bottom();
    layout.notesTitle = QRectF(margin, above + gap * 0.6, innerWidth, line * 1.3);
    layOutNotes(layout, sheet, metrics, margin, layout.notesTitle.bottom() + line * 0.4, innerWidth);

    const qreal bottom = layout.notes.empty() ? layout.notesTitle.bottom() : layout.notes.back().rect.bottom();
    layout.size = QSizeF(right + margin, bottom + margin);

    // A page may end above a part, between two rows of the weapons table below the slots (two
    // at least stay under its title) and between two notes.
    layout.breaks = {layout.slotsTitle.top()};
    if (!weaponsBeside) {
        layout.breaks.push_back(layout.weapons.title.top());
        for (std::size_t i = 1; i + 1 < layout.weapons.rows.size(); ++i)
            layout.breaks.push_back(layout.weapons.rows[i].rect.bottom());
    }
    layout.breaks.push_back(layout.notesTitle.top());
    for (std::size_t i = 0; i + 1 < layout.notes.size(); ++i)
        layout.breaks.push_back(layout.notes[i].rect.bottom());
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

    if (shows(layout.headingRect.adjusted(0, 0, 0, layout.pen * 2))) {
        painter.setFont(layout.headingFont);
        painter.setPen(colours.ink);
        drawLabel(painter, layout.headingRect, Qt::AlignLeft | Qt::AlignVCenter, layout.heading);
        painter.setPen(QPen(colours.ink, layout.pen * 1.5));
        painter.drawLine(layout.headingRect.bottomLeft(), layout.headingRect.bottomRight());
    }

    // A part outside `exposed` is left out whole: a page that shows a stretch of the sheet
    // holds no text of the others, even clipped away.
    if (shows(layout.diagramTitle))
        paintTitle(painter, layout, colours, layout.diagramTitle, tr("Armour"));
    if (shows(layout.diagram))
        paintDiagram(painter, layout, colours);
    if (shows(layout.legend)) {
        painter.setFont(layout.small);
        painter.setPen(colours.dim);
        drawWrapped(painter, layout.legend, layout.legendText);
    }

    if (shows(layout.infoRect))
        paintFacts(painter, layout, colours);

    if (shows(layout.slotsTitle))
        paintTitle(painter, layout, colours, layout.slotsTitle, tr("Critical slots"));
    for (const SheetSlotBlock& block : layout.slotBlocks) {
        if (shows(QRectF(block.title.topLeft(), block.rows.back().rect.bottomRight())))
            paintSlotBlock(painter, layout, colours, block);
    }

    paintWeapons(painter, layout, colours, exposed);

    if (shows(layout.notesTitle))
        paintTitle(painter, layout, colours, layout.notesTitle, tr("Construction notes"));
    paintNotes(painter, layout, colours, exposed);
    painter.restore();
}

qreal SheetLayout::tallestPart() const
{
    qreal tallest = 0;
    qreal top = 0;
    for (const qreal at : breaks) {
        tallest = std::max(tallest, at - top);
        top = at;
    }
    return std::max(tallest, size.height() - top);
}

QSize recordSheetSize(const RecordSheet& sheet, const QFont& font) { return recordSheetSize(sheet, font, nullptr); }

QSize recordSheetSize(const RecordSheet& sheet, const QFont& font, const QPaintDevice* device)
{
    // Runs the whole layout just for its size, so a caller that also paints does better to keep
    // the layout and read the size from it.
    const QSizeF size = layoutRecordSheet(sheet, font, device).size;
    // Rounded up, since cutting the fraction off would trim the right and bottom edges.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

// Clips the sheet to `area` but does not scale it to fit; a caller that wants it smaller scales
// the painter, as PrintedPages does. An area of the size that recordSheetSize gives for the same
// font and device holds the sheet whole.
void paintRecordSheet(QPainter& painter, const QRect& area, const RecordSheet& sheet, const QFont& font,
                      const QPalette& palette)
{
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, palette.color(QPalette::Base));
    // Measured for the painter's own device, so the result matches a size asked for with that
    // device.
    paintRecordSheet(painter, area.topLeft(), layoutRecordSheet(sheet, font, painter.device()), palette);
    painter.restore();
}
