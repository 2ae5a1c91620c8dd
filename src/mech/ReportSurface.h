// What the loadout report draws on: one call per line, with tab stops, as tabbed text
// output on a device context works. Implementations: RecordingSurface (tests, benchmarks),
// TerminalSurface (the command-line tool) and the viewer's painter surface.
#pragma once

#include <span>
#include <string_view>

class ReportSurface {
public:
    virtual ~ReportSurface() = default;

    // Draw one line of text starting at (x, y). A tab in the text moves the pen to the next
    // stop (see forEachTabbedRun). The stops and the origin are in the surface's units.
    virtual void tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin) = 0;
};

// Splits a tabbed line into runs of tab-free text and the pen position at which each run
// starts. The rule is the one of the Windows tabbed text output that the report was laid out
// for: a tab moves the pen to the first stop strictly greater than its position (stops are
// measured from the tab origin); past the last stop, to the next multiple of eight average
// character widths from the origin. `measure(run)` gives a run's advance; `emit(x, run)` gets
// each run, empty ones included. Allocates nothing.
template <typename Measure, typename Emit>
void forEachTabbedRun(int x, std::string_view text, std::span<const int> tabStops, int tabOrigin, int averageCharWidth,
                      Measure&& measure, Emit&& emit)
{
    int pen = x;
    for (;;) {
        const std::size_t tab = text.find('\t');
        const std::string_view run = text.substr(0, tab);
        emit(pen, run);
        pen += measure(run);
        if (tab == std::string_view::npos)
            return;
        text.remove_prefix(tab + 1);

        const int fromOrigin = pen - tabOrigin;
        bool moved = false;
        for (int stop : tabStops) {
            if (stop > fromOrigin) {
                pen = tabOrigin + stop;
                moved = true;
                break;
            }
        }
        if (!moved) {
            const int step = averageCharWidth > 0 ? 8 * averageCharWidth : 8;
            const int below = fromOrigin >= 0 ? fromOrigin / step : -((-fromOrigin + step - 1) / step);
            pen = tabOrigin + (below + 1) * step;
        }
    }
}
