// The record sheet of a DO_MechDoc, beside its report in a child window: the sheet laid out
// once for each variant, font and palette, and painted from that layout. It tells its
// figures per location (for a tooltip, accessibility and tests) from the same layout it
// paints. Files dropped on it go where drops on the report go.
#pragma once

#include "RecordSheet.h"
#include "SheetPainter.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QStringList>

#include <optional>

class DO_MechDoc;

class RecordSheetView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit RecordSheetView(DO_MechDoc* document, QWidget* parent = nullptr);
    ~RecordSheetView() override;

    DO_MechDoc* document() const { return m_pDocument; }

    // False while the document holds no variant: the sheet is then blank.
    bool hasSheet() const;
    // The sheet and its layout as painted. Valid while hasSheet().
    const RecordSheet& sheet() const;
    const SheetLayout& layout() const;

    // What the diagram shows of a location, and a sentence of it; the shape's rectangle is
    // in the sheet's coordinates (see sheetToViewport).
    const SheetLocationFigures& locationFigures(int location) const;
    QString locationSummary(int location) const;
    // The location whose shape is under `point` of the viewport, or -1.
    int locationAt(QPoint point) const;
    QPoint sheetToViewport(QPointF point) const;

    // The sheet is made anew from the document: after its variant changed.
    void refresh();

    QSize sizeHint() const override;

Q_SIGNALS:
    void filesDropped(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void relayout();
    void updateScrollRange();

    QPointer<DO_MechDoc> m_pDocument;
    std::optional<RecordSheet> m_sheet;
    SheetLayout m_layout;
};
