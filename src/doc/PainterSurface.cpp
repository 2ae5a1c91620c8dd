/*
 * Sends the report's text lines to a QPainter, or only measures them. Both surfaces split a line
 * with forEachTabbedRun and the same measuring function, so in one font the measured width matches
 * what is painted. reportWidth draws a variant onto the measuring surface and turns the furthest
 * right end into a width.
 */
#include "PainterSurface.h"

#include "FileText.h"
#include "MechVariant.h"
#include "ReportGeometry.h"

#include <QPainter>
#include <QString>

#include <algorithm>

namespace {
// A report line holds the variant's name as the file stores it.
QString textOf(std::string_view run) { return fromFileText(run); }
} // namespace

PainterSurface::PainterSurface(QPainter& painter, const QRect& exposed)
    : m_painter(painter), m_metrics(painter.fontMetrics()), m_exposed(exposed)
{
}

void PainterSurface::tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin)
{
    // A line fills y up to y + kLinePitch - 1, while bottom() is the last exposed row, hence <=
    // above and > below. Were the pitch 16, a line at 84 would miss a top of 100.
    if (!m_exposed.isEmpty() && (y + ReportGeometry::kLinePitch <= m_exposed.top() || y > m_exposed.bottom()))
        return;
    // The text cell's top is at y, as with device-context text output; QPainter wants the baseline.
    const int baseline = y + m_metrics.ascent();
    forEachTabbedRun(
        x, text, tabStops, tabOrigin, m_metrics.horizontalAdvance(QLatin1Char(' ')),
        [this](std::string_view run) { return m_metrics.horizontalAdvance(textOf(run)); },
        [this, baseline](int pen, std::string_view run) {
            if (!run.empty())
                m_painter.drawText(pen, baseline, textOf(run));
        });
}

ReportWidthSurface::ReportWidthSurface(const QFontMetrics& metrics) : m_metrics(metrics) {}

void ReportWidthSurface::tabbedTextOut(int x, int, std::string_view text, std::span<const int> tabStops, int tabOrigin)
{
    int right = x;
    forEachTabbedRun(
        x, text, tabStops, tabOrigin, m_metrics.horizontalAdvance(QLatin1Char(' ')),
        [this](std::string_view run) { return m_metrics.horizontalAdvance(textOf(run)); },
        [this, &right](int pen, std::string_view run) {
            // A pen moved on by tabs alone must not widen the report.
            if (!run.empty())
                right = std::max(right, pen + m_metrics.horizontalAdvance(textOf(run)));
        });
    m_nRight = std::max(m_nRight, right);
}

int reportWidth(MechVariant& variant, const QFontMetrics& metrics)
{
    ReportWidthSurface surface(metrics);
    variant.DrawReport(surface);
    return ReportGeometry::widthFor(surface.right());
}
