// The report of a DO_MechDoc in a scrolling view, in a fixed-pitch font: vertically by the
// lines last drawn, sideways as far as the widest line. A single .mek file dropped on the
// view replaces the variant it shows.
#pragma once

#include "View.h"

#include <QAbstractScrollArea>
#include <QSize>

#include <memory>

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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void OnDraw(QPainter& painter, const QRect& exposed);
    void SetScrollSizes(const ScrollSizes& sizes);
    void applyScrollRange();

    std::unique_ptr<QFont> m_pFont;
    ScrollSizes m_scrollSizes;
    int m_nReportWidth = -1; // -1: not measured for the variant shown
};
