// The report drawn with a QPainter in its current font, with the core's tab rule. Lines
// that miss the exposed rectangle are skipped (the report still counts them).
// ReportWidthSurface draws nothing and measures how far right the widest line reaches: the
// one measure of the report's width, for the view and the printed page alike.
#pragma once

#include "ReportSurface.h"

#include <QFontMetrics>
#include <QRect>

class MechVariant;
class QPainter;

class PainterSurface : public ReportSurface {
public:
    // `exposed` is in the painter's logical coordinates; an empty rectangle exposes all.
    PainterSurface(QPainter& painter, const QRect& exposed);

    void tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin) override;

private:
    QPainter& m_painter;
    QFontMetrics m_metrics;
    QRect m_exposed;
};

class ReportWidthSurface : public ReportSurface {
public:
    explicit ReportWidthSurface(const QFontMetrics& metrics);

    void tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin) override;

    // The right end of the widest line so far.
    int right() const { return m_nRight; }

private:
    QFontMetrics m_metrics;
    int m_nRight = 0;
};

// The width the variant's report takes in `metrics`, margins included; 0 when it draws
// nothing.
int reportWidth(MechVariant& variant, const QFontMetrics& metrics);
