// Where the loadout report's lines go, in surface units: every surface that places, measures
// or pages the report asks here, so none of them keeps its own copy of the origins.
#pragma once

namespace ReportGeometry {

inline constexpr int kLeft = 10;
inline constexpr int kTop = 10;
inline constexpr int kLinePitch = 16;
inline constexpr int kTabStops[4] = {30, 200, 295, 350};
// Room below the last line for a font's descent.
inline constexpr int kBottomMargin = 6;

// The top of line `index` (from 0).
constexpr int lineTop(int index) { return kTop + index * kLinePitch; }

// The height that `lines` lines take with the margins above and below them; 0 for none.
constexpr int linesHeight(int lines) { return lines > 0 ? kTop + lines * kLinePitch + kBottomMargin : 0; }

// How many whole lines fit in `height` with those margins; at least one.
constexpr int linesIn(int height)
{
    const int lines = (height - kTop - kBottomMargin) / kLinePitch;
    return lines > 0 ? lines : 1;
}

// The width a report needs whose widest line ends at `right`: the left margin again after
// it. 0 when nothing was drawn.
constexpr int widthFor(int right) { return right > 0 ? right + kLeft : 0; }

// The character column at which a run starting at x units begins on a fixed-pitch screen of
// `charWidth` units a character: the left margin is column 0, and a run that starts within a
// column moves on to the next.
constexpr int columnOf(int x, int charWidth)
{
    const int column = (x - kLeft + charWidth - 1) / charWidth;
    return column > 0 ? column : 0;
}

} // namespace ReportGeometry
