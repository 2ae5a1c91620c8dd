// Lays report lines out for a terminal as a fixed-pitch screen shows them: every character
// 8 units wide, tabs resolved in units by the screen's rule, a run printed at the column
// ReportGeometry::columnOf gives. Tabs never reach the output. The lines are laid out in
// the file's single-byte text, one column a byte, and written in UTF-8 (see Windows1252.h).
#pragma once

#include "ReportSurface.h"
#include "Windows1252.h"

#include <ostream>
#include <string>

class TerminalSurface : public ReportSurface {
public:
    static constexpr int kCharWidth = 8;

    explicit TerminalSurface(std::ostream& out) : m_out(out) {}

    void tabbedTextOut(int x, int y, std::string_view text, std::span<const int> tabStops, int tabOrigin) override;

    // The laid-out line without its newline, still single-byte; exposed so tests can check
    // single lines.
    static std::string layoutLine(int x, std::string_view text, std::span<const int> tabStops, int tabOrigin);

private:
    std::ostream& m_out;
    std::string m_line;
};

// Writes each drawn line's text, tabs kept, one line each, in the form `how`: by default the
// file's bytes, as --raw prints them. Any tab in a line is the report's own: the report
// replaces one inside a name.
class RawTextSurface : public ReportSurface {
public:
    explicit RawTextSurface(std::ostream& out, TerminalText how = TerminalText::Stored) : m_out(out), m_how(how) {}

    void tabbedTextOut(int, int, std::string_view text, std::span<const int>, int) override;

private:
    std::ostream& m_out;
    TerminalText m_how;
    std::string m_line;
};
