/*
 * Turns tabbed report lines into lines of text on a stream. The terminal surface lays a line out
 * in single-byte text, padding with spaces up to each run's column, and only then decodes it;
 * padding counts bytes, so decoding first would shift the columns. The raw surface does no layout
 * and ignores positions and stops: it converts the text between tabs and puts the tabs back. Both
 * build the line in a member string that is cleared on each call.
 */
#include "TerminalSurface.h"

#include "ReportGeometry.h"

namespace {

// The screen's x of the column a run asked for at `x` units starts in.
int columnStart(int x)
{
    // Turns the column back into units, so that the gap between runs is measured from where the
    // text is really printed.
    return ReportGeometry::kLeft
           + TerminalSurface::kCharWidth * ReportGeometry::columnOf(x, TerminalSurface::kCharWidth);
}

} // namespace

std::string TerminalSurface::layoutLine(int x, std::string_view text, std::span<const int> tabStops, int tabOrigin)
{
    std::string line;
    forEachTabbedRun(
        x, text, tabStops, tabOrigin, kCharWidth,
        [](std::string_view run) { return static_cast<int>(run.size()) * kCharWidth; },
        [&](int pen, std::string_view run) {
            const int column = ReportGeometry::columnOf(pen, kCharWidth);
            // Only ever lengthens the line: text already past the column is kept, and the run
            // follows it directly.
            if (static_cast<int>(line.size()) < column)
                line.resize(static_cast<std::size_t>(column), ' ');
            line.append(run);
        },
        columnStart);
    // Padding before an empty last run would otherwise leave spaces at the end.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

void TerminalSurface::tabbedTextOut(int x, int, std::string_view text, std::span<const int> tabStops, int tabOrigin)
{
    m_line.clear();
    appendTerminalText(m_line, layoutLine(x, text, tabStops, tabOrigin), TerminalText::Decoded);
    m_line.push_back('\n');
    m_out << m_line;
}

void RawTextSurface::tabbedTextOut(int, int, std::string_view text, std::span<const int>, int)
{
    m_line.clear();
    for (;;) {
        const std::size_t tab = text.find('\t');
        appendTerminalText(m_line, text.substr(0, tab), m_how);
        if (tab == std::string_view::npos)
            break;
        m_line.push_back('\t');
        text.remove_prefix(tab + 1);
    }
    m_line.push_back('\n');
    m_out << m_line;
}
