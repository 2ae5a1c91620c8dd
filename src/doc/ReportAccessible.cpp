/*
 * Presents the report view to assistive technology as read-only, multi-line text. A client asks
 * interface_cast for the text interface, whose methods translate between character offsets, report
 * lines and screen points through the view's ReportText. No text or position is stored here:
 * answers are read from the view at the time of the call, so they follow a changed report. The
 * caret is a line of the view, and moving it or scrolling to a substring works by whole lines.
 */
#include "ReportAccessible.h"

#include "AccessibleFactory.h"
#include "ReportText.h"
#include "VW_MechView.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace {

class ReportAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReportAccessible(VW_MechView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the text interface is a second base at its own address, and a bare
        // this turned into void* would point at the wrong one.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        // A name set on the widget wins; the variant's name only fills in for an empty one. The
        // description works the same way.
        if (type == QAccessible::Name && view()->accessibleName().isEmpty())
            return view()->variantName();
        if (type == QAccessible::Description && view()->accessibleDescription().isEmpty())
            return VW_MechView::tr("Loadout report");
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The role is editable text, so the state has to say that it cannot be changed.
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    // The report has no selection.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    // The caret has no column: setting an offset in the middle of a line selects that line, and
    // the position reported is the line's start.
    int cursorPosition() const override { return report().lineStart(view()->caretLine()); }
    void setCursorPosition(int position) override { view()->setCaretLine(report().lineOf(position)); }

    QString text(int startOffset, int endOffset) const override
    {
        const QString& all = report().text();
        // A negative or too large end means the end of the text. It is settled first because
        // std::clamp needs an upper bound not below 0. Of 10 characters, (3, -1) gives 3 to 9, and
        // (8, 5) moves the start to 5 and gives an empty string.
        if (endOffset < 0 || endOffset > all.size())
            endOffset = int(all.size());
        startOffset = std::clamp(startOffset, 0, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }

    // Lines are the report's; the other boundaries Qt finds in the text.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        return lineText(report().lineOf(offset), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
        // On the first line this asks for line -1, which lineText answers with an empty string and
        // offsets of -1. textAfterOffset runs past the last line in the same way.
        return lineText(report().lineOf(offset) - 1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
        return lineText(report().lineOf(offset) + 1, startOffset, endOffset);
    }

    int characterCount() const override { return report().characterCount(); }

    QRect characterRect(int offset) const override
    {
        const QRect onReport = report().characterRect(offset);
        // A null rectangle has to stay null; mapped, it would gain a screen position and look like
        // a real place.
        if (onReport.isNull())
            return {};
        return QRect(view()->viewport()->mapToGlobal(view()->reportToViewport(onReport.topLeft())), onReport.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint inViewport = view()->viewport()->mapFromGlobal(point);
        // Mapping the report's origin gives its place in the viewport, and subtracting that undoes
        // the scrolling: with the origin at y -200, a point at y 30 is at y 230 in the report.
        return report().offsetAt(inViewport - view()->reportToViewport(QPoint()));
    }

    // Only the start counts; a substring running over several lines brings its first line into
    // view.
    void scrollToSubstring(int startIndex, int) override { view()->ensureLineVisible(report().lineOf(startIndex)); }

    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        // One run without attributes spans the whole text, so a client walking the runs is done
        // after one call.
        return QString();
    }

private:
    // Unchecked, but sound because the constructor accepts only a VW_MechView.
    VW_MechView* view() const { return static_cast<VW_MechView*>(object()); }
    const ReportText& report() const { return view()->reportText(); }

    // A line with its line break, as a screen reader reads a line; empty past either end.
    QString lineText(int line, int* startOffset, int* endOffset) const
    {
        if (line < 0 || line >= report().lineCount()) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        *startOffset = report().lineStart(line);
        *endOffset = std::min(report().lineEnd(line) + 1, characterCount());
        // The + 1 takes in the line break, and the minimum drops it where the text ends without
        // one: in "ab", break, "cd" with 5 characters, the first line is 0 to 3 and the second 3
        // to 5, not 6.
        return text(*startOffset, *endOffset);
    }
};

} // namespace

void installReportAccessible() { installAccessibleFactory<VW_MechView, ReportAccessible>(); }
