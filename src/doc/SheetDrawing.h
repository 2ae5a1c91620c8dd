// What the parts of the painted record sheet share: the texts drawn once shaped, the
// palette's colours, section titles, and each part's two steps (lay out, paint). Inside the
// doc library only; SheetPainter.h is the sheet's interface.
#pragma once

#include "SheetPainter.h"
#include "Theme.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPen>

#include <span>

class QPainter;

namespace SheetDrawing {

// A text of the core (a label, a location's name) in the viewer's language.
QString tr(const char* text);
// A core text that came from the file, or holds a name that did.
QString fileText(const std::string& text);

QFont scaled(const QFont& font, qreal factor, bool bold);
QFontMetricsF metricsOf(const QFont& font, const QPaintDevice* device);

// One line of text placed in `rect` by the horizontal and vertical alignment in `flags`.
void drawLabel(QPainter& painter, const QRectF& rect, int flags, const QString& text);
// Text wrapped at the width of `rect`, from its top left corner.
void drawWrapped(QPainter& painter, const QRectF& rect, const QString& text);

// A core table's columns as drawn (SheetTables.h): each heading in the viewer's language, its
// side, and the width its heading (in `bold`) and its cells (in `metrics`) take.
struct MeasuredColumns {
    std::vector<QString> headings;
    std::vector<bool> rightAligned;
    std::vector<qreal> widths;
};
MeasuredColumns measureColumns(const std::vector<TableColumn>& columns, const std::vector<std::vector<QString>>& rows,
                               const QFontMetricsF& metrics, const QFontMetricsF& bold);

// The palette's colours for each part of the sheet, as every surface takes them.
struct Colours : SurfaceColours {
    explicit Colours(const QPalette& palette) : SurfaceColours(surfaceColours(palette)) {}
};

// Whether a part at `rect` is to be painted: `exposed` is empty or meets it.
inline bool isExposed(const QRectF& exposed, const QRectF& rect)
{
    return exposed.isEmpty() || exposed.intersects(rect);
}

// A section title: bold text over a thin rule.
void paintTitle(QPainter& painter, const SheetLayout& layout, const Colours& colours, const QRectF& rect,
                const QString& text);

// The armour diagram: its boxes placed by the core's grid from `topLeft`.
void layOutDiagram(SheetLayout& layout, const RecordSheet& sheet, const QFontMetricsF& metrics, QPointF topLeft);
void paintDiagram(QPainter& painter, const SheetLayout& layout, const Colours& colours);

// Movement, heat and weight beside the diagram.
void layOutFacts(SheetLayout& layout, const RecordSheet& sheet);
qreal factsWidth(const SheetLayout& layout, const QFontMetricsF& metrics, const QFontMetricsF& boldMetrics);
qreal factsHeight(const SheetLayout& layout);
void paintFacts(QPainter& painter, const SheetLayout& layout, const Colours& colours);

// The critical slots in the core's columns of location blocks (kSlotTable or kWideSlotTable),
// at least `minimumWidth` wide; a name wider than `longestName` is shortened unless the
// columns are widened.
void layOutSlots(SheetLayout& layout, const RecordSheet& sheet, const QFontMetricsF& metrics, qreal top,
                 qreal minimumWidth, std::span<const SlotTableColumn> table, qreal longestName);
qreal slotsBottom(const SheetLayout& layout);
void paintSlotBlock(QPainter& painter, const SheetLayout& layout, const Colours& colours, const SheetSlotBlock& block);

// The weapons table (the core's) from (left, top), as wide as its texts need; widened, the
// names take the room and the figures keep to its right edge.
void layOutWeapons(SheetLayout& layout, const RecordSheet& sheet, const QFontMetricsF& metrics,
                   const QFontMetricsF& boldMetrics, qreal left, qreal top);
qreal weaponsWidth(const SheetLayout& layout);
void widenWeapons(SheetLayout& layout, qreal width);
// Leaves out the rows outside `exposed` (empty: none).
void paintWeapons(QPainter& painter, const SheetLayout& layout, const Colours& colours, const QRectF& exposed);

// The construction notes, each with its severity's mark.
void layOutNotes(SheetLayout& layout, const RecordSheet& sheet, const QFontMetricsF& metrics, qreal left, qreal top,
                 qreal width);
// Leaves out the notes outside `exposed` (empty: none).
void paintNotes(QPainter& painter, const SheetLayout& layout, const Colours& colours, const QRectF& exposed);

} // namespace SheetDrawing
