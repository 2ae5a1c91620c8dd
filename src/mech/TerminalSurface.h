// Lays report lines out for a terminal as a fixed-pitch screen shows them: every character
// 8 units wide, tabs resolved in units by the screen's rule, a run starting at x units
// printed at column (x - 10 + 7) / 8. Tabs never reach the output.
#pragma once

#include "ReportSurface.h"

#include <ostream>
#include <string>

class TerminalSurface : public ReportSurface {
public:
    static constexpr int kCharWidth = 8;

    explicit TerminalSurface(std::ostream& out) : m_out(out) {}

    void tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin) override;

    // The laid-out line without its newline; exposed so tests can check single lines.
    static std::string layoutLine(int x, std::string_view text, std::span<const int> tabStops, int tabOrigin);

private:
    std::ostream& m_out;
};

// Writes each drawn line's text as it is, tabs kept, one line each.
class RawTextSurface : public ReportSurface {
public:
    explicit RawTextSurface(std::ostream& out) : m_out(out) {}

    void tabbedTextOut(int, int, std::string_view text, std::span<const int>, int) override { m_out << text << '\n'; }

private:
    std::ostream& m_out;
};
