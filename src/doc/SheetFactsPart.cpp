// Movement, heat and weight beside the diagram, as the core's facts give them.
#include "SheetDrawing.h"

#include <QPainter>

#include <algorithm>

namespace SheetDrawing {

// Fills in texts only. It must run before factsWidth and factsHeight, which read these sections;
// the caller builds infoRect from their results, and paintFacts draws into it. Clearing first
// keeps a second run from doubling the sections.
void layOutFacts(SheetLayout& layout, const RecordSheet& sheet)
{
    layout.infoSections.clear();
    for (const SheetFactSection& section : sheetFacts(sheet)) {
        SheetInfoSection shown{tr(section.title.c_str()), {}};
        for (const SheetFact& fact : section.facts)
            shown.lines.push_back({tr(fact.label.c_str()), fileText(fact.value), fact.warning});
        layout.infoSections.push_back(std::move(shown));
    }
}

// A row needs its label, its value and a gap of 1.5 lines, since paintFacts draws both in one
// rectangle from opposite sides. The result is at least 9 lines wide, even with no sections.
qreal factsWidth(const SheetLayout& layout, const QFontMetricsF& metrics, const QFontMetricsF& boldMetrics)
{
    qreal widest = 0;
    for (const SheetInfoSection& section : layout.infoSections) {
        widest = std::max(widest, boldMetrics.horizontalAdvance(section.title));
        for (const SheetLine& line : section.lines)
            widest = std::max(widest, metrics.horizontalAdvance(line.label) + metrics.horizontalAdvance(line.value)
                                          + layout.line * 1.5);
    }
    return std::max(widest, layout.line * 9);
}

// Adds up the same steps that paintFacts takes, so change both together. A section with three
// facts takes 1.5 + 3 * 1.15 + 0.5 = 5.45 lines.
qreal factsHeight(const SheetLayout& layout)
{
    qreal height = 0;
    for (const auto& section : layout.infoSections)
        height += layout.line * 1.5 + qreal(section.lines.size()) * layout.line * 1.15 + layout.line * 0.5;
    return height;
}

void paintFacts(QPainter& painter, const SheetLayout& layout, const Colours& colours)
{
    const qreal line = layout.line;
    qreal y = layout.infoRect.top();
    for (const SheetInfoSection& section : layout.infoSections) {
        paintTitle(painter, layout, colours, QRectF(layout.infoRect.left(), y, layout.infoRect.width(), line * 1.3),
                   section.title);
        y += line * 1.5;
        // paintTitle leaves the painter with the bold font, so the plain one is set again for each
        // section's rows.
        painter.setFont(layout.font);
        for (const SheetLine& entry : section.lines) {
            const QRectF rect(layout.infoRect.left(), y, layout.infoRect.width(), line * 1.15);
            painter.setPen(colours.dim);
            drawLabel(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, entry.label);
            painter.setPen(entry.warning ? colours.warnInk : colours.ink);
            drawLabel(painter, rect, Qt::AlignRight | Qt::AlignVCenter, entry.value);
            y += line * 1.15;
        }
        y += line * 0.5;
    }
}

} // namespace SheetDrawing
