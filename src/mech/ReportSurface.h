// What the loadout report draws on: one call per line, with tab stops, as tabbed text
// output on a device context works. Implementations: RecordingSurface (tests, benchmarks),
// TerminalSurface (the command-line tool) and the viewer's painter surface.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

class ReportSurface {
public:
    virtual ~ReportSurface() = default;

    // Draw one line of text starting at (x, y). A tab in the text moves the pen to the next
    // stop (see forEachTabbedRun). The stops and the origin are in the surface's units.
    virtual void tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin) = 0;
};

// Splits a tabbed line into runs of tab-free text and the pen position at which each run
// starts. A tab moves the pen to the first stop (measured from the tab origin) beyond it, as
// the Windows tabbed text output the report was laid out for does, but when text follows,
// only to a stop that leaves at least one space (`spaceWidth`, the surface's width of a
// space) after the last character drawn that is not a space; with no such stop, one space
// on. So no two runs of text meet on any surface, and a run padded with spaces keeps its
// column. `measure(run)` gives a run's advance; `emit(x, run)` gets each run, empty ones
// included; `place(x)` is where the surface really starts a run asked for at x (a terminal
// starts it in the next whole column). Allocates nothing.
template <typename Measure, typename Emit, typename Place>
void forEachTabbedRun(int x, std::string_view text, std::span<const int> tabStops, int tabOrigin, int spaceWidth,
                      Measure&& measure, Emit&& emit, Place&& place)
{
    const int space = spaceWidth > 0 ? spaceWidth : 1;
    const auto hasText = [](std::string_view run) { return run.find_first_not_of(' ') != std::string_view::npos; };
    int pen = x;
    bool inked = false;
    int inkEnd = 0; // where the last character that is not a space ends, as placed
    for (;;) {
        const std::size_t tab = text.find('\t');
        const std::string_view run = text.substr(0, tab);
        emit(pen, run);
        const int advance = measure(run);
        if (hasText(run)) {
            const std::size_t kept = run.find_last_not_of(' ') + 1;
            inkEnd = place(pen) + (kept == run.size() ? advance : measure(run.substr(0, kept)));
            inked = true;
        }
        pen += advance;
        if (tab == std::string_view::npos)
            return;
        text.remove_prefix(tab + 1);

        const bool spaceNeeded = inked && hasText(text.substr(0, text.find('\t')));
        bool moved = false;
        for (int stop : tabStops) {
            const int at = tabOrigin + stop;
            if (at > pen && (!spaceNeeded || place(at) >= inkEnd + space)) {
                pen = at;
                moved = true;
                break;
            }
        }
        if (!moved)
            pen = (inked ? std::max(place(pen), inkEnd) : place(pen)) + space;
    }
}

// The same where every run starts where it is asked to.
template <typename Measure, typename Emit>
void forEachTabbedRun(int x, std::string_view text, std::span<const int> tabStops, int tabOrigin, int spaceWidth,
                      Measure&& measure, Emit&& emit)
{
    forEachTabbedRun(x, text, tabStops, tabOrigin, spaceWidth, std::forward<Measure>(measure), std::forward<Emit>(emit),
                     [](int at) { return at; });
}
