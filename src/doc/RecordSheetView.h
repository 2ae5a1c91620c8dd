// The record sheet of a DO_MechDoc, beside its report in a child window: the sheet laid out
// once for each variant, font and palette, and painted from that layout. It tells its
// figures per location (for a tooltip, accessibility and tests) from the same layout it
// paints. With the focus, the arrow keys move a focus frame from location to location across
// the armour diagram; a screen reader reads the sheet's parts (SheetAccessible.h). Files
// dropped on it go where drops on the report go.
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

    // What the diagram shows of a location, and the core's sentence of it; the shape's
    // rectangle is in the sheet's coordinates (see sheetToViewport).
    const SheetLocationFigures& locationFigures(int location) const;
    QString locationSummary(int location) const;

    // The location the keyboard focus is on (MekLocationIndex); moving it scrolls its shape
    // into view and tells a screen reader.
    int focusLocation() const { return m_nFocusLocation; }
    void setFocusLocation(int location);
    // Goes up by one each time the sheet is laid out anew.
    int layoutGeneration() const { return m_nGeneration; }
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
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void relayout();
    void updateScrollRange();
    void paintFocus(QPainter& painter);
    void tellFocus();

    QPointer<DO_MechDoc> m_pDocument;
    std::optional<RecordSheet> m_sheet;
    SheetLayout m_layout;
    int m_nFocusLocation = HD;
    int m_nGeneration = 0;
};
