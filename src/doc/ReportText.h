// The report as text with places: its lines as the core draws them (tabs kept, the file's
// characters decoded as the view shows them), joined by line breaks, and where each character
// stands in the view's font. What a screen reader reads of the report view, and where the
// view's caret line is.
#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <vector>

class MechVariant;

class ReportText {
public:
    ReportText() = default;
    // Lays out the report of a loaded variant in `metrics`, by the tab rule the view paints with.
    ReportText(MechVariant& variant, const QFontMetrics& metrics);

    // Every line, each but the last followed by '\n'.
    const QString& text() const { return m_text; }
    int characterCount() const { return int(m_text.size()); }
    int lineCount() const { return int(m_lines.size()); }

    // The offset of the line's first character, and the line an offset is on (the line break
    // after a line is on it; an offset past the end is on the last line).
    int lineStart(int line) const;
    int lineEnd(int line) const; // the offset of its line break, or the text's end
    int lineOf(int offset) const;
    // The line whose band holds `y`, or -1.
    int lineAt(int y) const;

    // In the report's coordinates: the band of a line (the pitch high, as wide as the report),
    // and the box of one character (a tab reaches to where the next run starts; a line break
    // is an empty box at the line's end).
    QRect lineRect(int line) const;
    QRect characterRect(int offset) const;
    // The character whose box holds `point`, or -1.
    int offsetAt(QPoint point) const;

private:
    struct Line {
        int start = 0; // in m_text
        int top = 0;
        // Where each character starts and ends; one more than the characters: the line's end.
        std::vector<int> left;
        std::vector<int> right;
    };

    QString m_text;
    std::vector<Line> m_lines;
    int m_nWidth = 0;
    int m_nPitch = 0;
};
