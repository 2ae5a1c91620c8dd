// The report of a DO_MechDoc in a vertically scrolling view, in a fixed-pitch font. A single
// .mek file dropped on the view replaces the variant it shows.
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

    // Sets the scroll sizes for a client area of cx x cy from the document's heights.
    void OnSize(int cx, int cy);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void OnDraw(QPainter& painter, const QRect& exposed);
    void OnDropFiles(const QStringList& paths);
    void SetScrollSizes(const ScrollSizes& sizes);
    void applyScrollRange();

    std::unique_ptr<QFont> m_pFont;
    ScrollSizes m_scrollSizes;
};
