/*
 * Records the report's drawing and turns it into one string plus the left and right edge of every
 * character. The constructor does all the measuring; the other methods only look up the stored
 * lines, going from offsets to places and back. Lines are kept in drawing order with rising start
 * offsets, which the search in lineOf needs.
 */
#include "ReportText.h"

#include "FileText.h"
#include "MechVariant.h"
#include "RecordingSurface.h"
#include "ReportGeometry.h"

#include <algorithm>

ReportText::ReportText(MechVariant& variant, const QFontMetrics& metrics) : m_nPitch(ReportGeometry::kLinePitch)
{
    // Laying the text out is no drawing on the view: the line count the view's scroll range
    // follows stays that of the last drawing.
    RecordingSurface recording;
    // Saved before and put back after DrawReport, which changes the count.
    const int32_t drawnLines = variant.m_nLineCount;
    variant.DrawReport(recording);
    variant.m_nLineCount = drawnLines;
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    for (std::size_t i = 0; i < recording.lines.size(); ++i) {
        const RecordedLine& drawn = recording.lines[i];
        // One character a byte: the file's code page has no byte that decodes to two.
        const QString decoded = fromFileText(drawn.text);
        Line line;
        // Taken before the line is appended: for "AB" and "C" the text is "AB\nC" and the starts
        // are 0 and 3.
        line.start = int(m_text.size());
        line.top = drawn.y;
        // The extra entry is the box of the line break. Characters that no run covers keep an
        // empty box at the line's left edge unless the tab step below sets them.
        line.left.assign(std::size_t(decoded.size()) + 1, drawn.x);
        line.right.assign(std::size_t(decoded.size()) + 1, drawn.x);
        int end = drawn.x; // where the last run drawn ends
        forEachTabbedRun(
            drawn.x, drawn.text, drawn.tabStops, drawn.tabOrigin, space,
            [&metrics](std::string_view run) { return metrics.horizontalAdvance(fromFileText(run)); },
            [&](int pen, std::string_view run) {
                // The run must be a view into drawn.text, as its place in the line is the distance
                // between the two pointers. That byte index also serves as the character index.
                const auto first = std::size_t(run.data() - drawn.text.data());
                // The tab before this run reaches from the last run's end to here.
                if (first > 0) {
                    line.left[first - 1] = end;
                    line.right[first - 1] = pen;
                }
                const QString shown = decoded.mid(qsizetype(first), qsizetype(run.size()));
                for (qsizetype c = 0; c < shown.size(); ++c) {
                    // Each edge is measured from the run's start, so one box ends where the next
                    // begins. At 8 units a character, the third one reaches from pen + 16 to pen +
                    // 24.
                    line.left[first + std::size_t(c)] = pen + metrics.horizontalAdvance(shown.left(c));
                    line.right[first + std::size_t(c)] = pen + metrics.horizontalAdvance(shown.left(c + 1));
                }
                end = pen + metrics.horizontalAdvance(shown);
            });
        line.left.back() = line.right.back() = end;
        m_nWidth = std::max(m_nWidth, ReportGeometry::widthFor(end));
        m_text += decoded;
        if (i + 1 < recording.lines.size())
            m_text += u'\n';
        m_lines.push_back(std::move(line));
    }
}

int ReportText::lineStart(int line) const
{
    return line >= 0 && line < lineCount() ? m_lines[std::size_t(line)].start : 0;
}

int ReportText::lineEnd(int line) const
{
    return line + 1 < lineCount() ? m_lines[std::size_t(line) + 1].start - 1 : characterCount();
}

int ReportText::lineOf(int offset) const
{
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), offset,
                                        [](int at, const Line& line) { return at < line.start; });
    return std::max(0, int(after - m_lines.begin()) - 1);
}

int ReportText::lineAt(int y) const
{
    for (int line = 0; line < lineCount(); ++line) {
        const int top = m_lines[std::size_t(line)].top;
        // The lower edge is excluded, so a y where two bands meet belongs to the lower line.
        if (y >= top && y < top + m_nPitch)
            return line;
    }
    return -1;
}

QRect ReportText::lineRect(int line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    return QRect(0, m_lines[std::size_t(line)].top, m_nWidth, m_nPitch);
}

QRect ReportText::characterRect(int offset) const
{
    // The text's end is a valid caret offset but has no character, so it gets an empty rectangle
    // too.
    if (offset < 0 || offset >= characterCount() || m_lines.empty())
        return {};
    const Line& line = m_lines[std::size_t(lineOf(offset))];
    const auto at = std::size_t(offset - line.start);
    return QRect(line.left[at], line.top, line.right[at] - line.left[at], m_nPitch);
}

int ReportText::offsetAt(QPoint point) const
{
    const int index = lineAt(point.y());
    if (index < 0)
        return -1;
    const Line& line = m_lines[std::size_t(index)];
    // Stops short of the extra last entry, so a line break is never hit.
    for (std::size_t c = 0; c + 1 < line.left.size(); ++c) {
        if (point.x() >= line.left[c] && point.x() < line.right[c])
            return line.start + int(c);
    }
    return -1;
}
