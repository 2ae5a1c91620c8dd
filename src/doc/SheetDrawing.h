// What the parts of the painted record sheet share: the texts drawn once shaped, the
// palette's colours, section titles, and each part's two steps (lay out, paint). Inside the
// doc library only; SheetPainter.h is the sheet's interface.
#pragma once

#include "SheetPainter.h"
#include "Theme.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPen>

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

// The palette's colours for each part of the sheet, as every surface takes them.
struct Colours : SurfaceColours {
    explicit Colours(const QPalette& palette) : SurfaceColours(surfaceColours(palette)) {}
};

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

// The critical slots in the core's columns of location blocks, at least `minimumWidth` wide.
void layOutSlots(SheetLayout& layout, const RecordSheet& sheet, const QFontMetricsF& metrics, qreal top,
                 qreal minimumWidth);
qreal slotsBottom(const SheetLayout& layout);
void paintSlotBlock(QPainter& painter, const SheetLayout& layout, const Colours& colours, const SheetSlotBlock& block);

// The construction notes, each with its severity's mark.
void layOutNotes(SheetLayout& layout, const RecordSheet& sheet, const QFontMetricsF& metrics, qreal left, qreal top,
                 qreal width);
void paintNotes(QPainter& painter, const SheetLayout& layout, const Colours& colours);

} // namespace SheetDrawing
