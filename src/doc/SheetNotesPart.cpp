// The construction notes of the painted sheet, each after the mark of its severity: a red
// disc for a broken rule, a yellow triangle for a caution, a violet square for a damaged
// file, and a green tick when there is no note at all.
#include "SheetDrawing.h"

#include <QPainter>

#include <algorithm>

namespace SheetDrawing {

namespace {

// Draws within save and restore, so the smoothing, brush, pen and font used for the mark don't
// reach the note's text. Both ways out must restore.
void paintMark(QPainter& painter, const SheetLayout& layout, const Colours& colours, const SheetNoteLine& note)
{
    const qreal size = layout.line * 0.9;
    // Centred on the note's first line, not on its whole height, so the mark stays beside the
    // first words of a wrapped note. With a line of 20 the icon is 18 high and starts 1 below the
    // top.
    const QRectF icon(note.rect.left(), note.rect.top() + (layout.line - size) / 2, size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    if (!note.severity) {
        painter.setBrush(colours.good);
        painter.drawEllipse(icon);
        QPen tick(colours.goodGlyph, layout.pen * 1.8);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        painter.setBrush(Qt::NoBrush);
        const QPointF points[3] = {{icon.left() + size * 0.25, icon.top() + size * 0.52},
                                   {icon.left() + size * 0.43, icon.top() + size * 0.7},
                                   {icon.left() + size * 0.76, icon.top() + size * 0.32}};
        painter.drawPolyline(points, 3);
        painter.restore();
        return;
    }
    qreal lower = 0; // the mark's "!" sits lower in the triangle
    switch (*note.severity) {
    case NoteSeverity::BreaksRule:
        painter.setBrush(colours.warnEdge);
        painter.drawEllipse(icon);
        painter.setPen(colours.breaksGlyph);
        break;
    case NoteSeverity::Caution: {
        const QPointF corners[3] = {{icon.center().x(), icon.top()}, icon.bottomRight(), icon.bottomLeft()};
        painter.setBrush(colours.caution);
        painter.drawPolygon(corners, 3);
        painter.setPen(colours.cautionGlyph);
        // Only the top of the label's rectangle moves down by this, so the centred "!" sinks by
        // half of it, 0.075 of the icon's size.
        lower = size * 0.15;
        break;
    }
    case NoteSeverity::DamagedFile:
        painter.setBrush(colours.damaged);
        painter.drawRect(icon.adjusted(size * 0.05, size * 0.05, -size * 0.05, -size * 0.05));
        painter.setPen(colours.damagedGlyph);
        break;
    }
    // Each case has left its glyph colour as the pen, set after the shape was filled so that the
    // shape gets no outline.
    painter.setFont(layout.bold);
    drawLabel(painter, icon.adjusted(0, lower, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
    painter.restore();
}

} // namespace

// Appends to layout.notes without clearing it, so it expects a layout with no notes yet. At least
// one line comes out, as an empty list gets a placeholder whose missing severity makes paintMark
// draw the tick.
void layOutNotes(SheetLayout& layout, const RecordSheet& sheet, const QFontMetricsF& metrics, qreal left, qreal top,
                 qreal width)
{
    const qreal line = layout.line;
    const qreal indent = line * 1.5;
    qreal y = top;
    auto add = [&](const QString& text, std::optional<NoteSeverity> severity) {
        // Measures at the width left after the indent, the same that paintNotes draws in; if the
        // two differed, a text could wrap into more lines than its height allows. The 100 lines
        // only give the measuring rectangle room.
        const QRectF bounds = metrics.boundingRect(QRectF(left + indent, y, width - indent, line * 100),
                                                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        // At least one line high, so the mark fits. The spacing belongs to the note's own
        // rectangle, so the rectangles meet without gaps: with a line of 20, a text 40 high takes
        // 47 and the next note starts there.
        const qreal height = std::max(line, bounds.height()) + line * 0.35;
        layout.notes.push_back({text, severity, QRectF(left, y, width, height)});
        y += height;
    };
    if (sheet.notes.empty())
        add(tr("No construction notes"), std::nullopt);
    for (const ConstructionNote& note : sheet.notes)
        add(fileText(note.text), note.severity);
}

void paintNotes(QPainter& painter, const SheetLayout& layout, const Colours& colours, const QRectF& exposed)
{
    const qreal indent = layout.line * 1.5;
    for (const SheetNoteLine& note : layout.notes) {
        if (!isExposed(exposed, note.rect))
            continue;
        paintMark(painter, layout, colours, note);
        painter.setFont(layout.font);
        painter.setPen(colours.ink);
        drawWrapped(painter, note.rect.adjusted(indent, 0, 0, 0), note.text);
    }
}

} // namespace SheetDrawing
