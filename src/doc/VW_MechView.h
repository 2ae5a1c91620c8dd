// The report of a DO_MechDoc in a scrolling view, in a fixed-pitch font: vertically by the
// lines last drawn, sideways as far as the widest line. A single .mek file dropped on the
// view replaces the variant it shows. With the focus it shows a caret line, which Up and Down
// move (Home and End go to the ends); a screen reader reads its text and the caret's line
// (ReportAccessible.h).
#pragma once

#include "ReportText.h"
#include "View.h"

#include <QAbstractScrollArea>
#include <QSize>

#include <memory>
#include <optional>

class DO_MechDoc;
class QFont;

class VW_MechView : public QAbstractScrollArea, public View {
    Q_OBJECT

public:
    // What the scroll bars are set from: the report's total size, the part one page step
    // moves, and one line step.
    struct ScrollSizes {
        QSize total;
        QSize page;
        QSize line;
        bool operator==(const ScrollSizes&) const = default;
    };

    explicit VW_MechView(DO_MechDoc* document, QWidget* parent = nullptr);
    ~VW_MechView() override;

    QWidget* widget() override { return this; }
    void OnUpdate() override;

    DO_MechDoc* GetDocument() const;
    const QFont* reportFont() const { return m_pFont.get(); }
    ScrollSizes scrollSizes() const { return m_scrollSizes; }

    // Sets the scroll sizes for a client area of cx x cy from the document's heights and the
    // report's width.
    void OnSize(int cx, int cy);

    // How far right the widest report line reaches, and a margin: measured in the report's
    // font once for each variant. 0 without a variant.
    int reportWidth();

    // What a drop of these files on the view does (also for drops on the record sheet
    // beside it).
    void OnDropFiles(const QStringList& paths);

    // The report's text and where each character stands, laid out once for each variant;
    // empty without one.
    const ReportText& reportText();
    // The caret's line, from 0. Moving it scrolls it into view and tells a screen reader.
    int caretLine() const { return m_nCaretLine; }
    void setCaretLine(int line);
    // The line brought into view, scrolling as little as needed.
    void ensureLineVisible(int line);
    // Where a point of the report (ReportText's coordinates) is in the viewport.
    QPoint reportToViewport(QPoint point) const;
    // The variant's name as the view shows it; empty without a variant.
    QString variantName() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void OnDraw(QPainter& painter, const QRect& exposed);
    void SetScrollSizes(const ScrollSizes& sizes);
    void applyScrollRange();

    void onVariantChanged();
    void paintCaret(QPainter& painter);

    std::unique_ptr<QFont> m_pFont;
    ScrollSizes m_scrollSizes;
    int m_nReportWidth = -1;                // -1: not measured for the variant shown
    std::optional<ReportText> m_reportText; // none: not laid out for the variant shown
    int m_nCaretLine = 0;
};
