/*
 * Turns the document's variant into a record sheet, measures it once and scrolls, paints and
 * hit-tests that one layout. A changed variant enters through refresh, which builds or clears the
 * sheet and hands on to relayout; a changed font goes straight to relayout, and a resize touches
 * only the scroll ranges. The scroll bars' values are the sole link between sheet and viewport
 * coordinates, so painting, hit-testing and focus scrolling all add or subtract them. The focused
 * location is kept apart from the layout and survives a new sheet.
 */
#include "RecordSheetView.h"

#include "DO_MechDoc.h"
#include "DroppedFiles.h"
#include "MechVariant.h"
#include "SheetAccessible.h"
#include "Theme.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

RecordSheetView::RecordSheetView(DO_MechDoc* document, QWidget* parent)
    : QAbstractScrollArea(parent), m_pDocument(document)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // With no sheet paintEvent draws nothing, so this automatic fill is what leaves the viewport
    // blank.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab reaches it from the report beside it, and a click gives it the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    if (document)
        connect(document, &DO_MechDoc::variantChanged, this, &RecordSheetView::refresh);
    installSheetAccessible();
    refresh();
}

RecordSheetView::~RecordSheetView() = default;

bool RecordSheetView::hasSheet() const { return m_sheet.has_value(); }

// Dereferences the optional unchecked, so call it only while hasSheet() is true; a refresh that
// finds no variant destroys the sheet this refers to.
const RecordSheet& RecordSheetView::sheet() const { return *m_sheet; }

const SheetLayout& RecordSheetView::layout() const { return m_layout; }

const SheetLocationFigures& RecordSheetView::locationFigures(int location) const
{
    // at() throws for an index outside the layout's locations, unlike the plain indexing used
    // below where the index is already known to be in range.
    return m_layout.locations.at(std::size_t(location));
}

QString RecordSheetView::locationSummary(int location) const
{
    if (!hasSheet() || location < 0 || location >= kLocationCount)
        return {};
    // The leading :: picks the free function; without it the member of the same name would hide
    // it.
    return QString::fromStdString(::locationSummary(*m_sheet, location));
}

void RecordSheetView::setFocusLocation(int location)
{
    // An index out of range is ignored and leaves the old focus in place.
    if (location < 0 || location >= kLocationCount)
        return;
    // Taken before the member is overwritten, so that setting the same location again still
    // scrolls it into view but is not announced twice.
    const bool moved = location != m_nFocusLocation;
    m_nFocusLocation = location;
    if (hasSheet()) {
        // The shape and its frame in view, scrolling as little as needed.
        const QRect shape = m_layout.locations[std::size_t(location)].shape.toAlignedRect().adjusted(-6, -6, 6, 6);
        QScrollBar* horizontal = horizontalScrollBar();
        QScrollBar* vertical = verticalScrollBar();
        const QSize client = viewport()->size();
        // The near edge is tested first and the far edge only otherwise. QRect::right() is the
        // last pixel inside, hence the + 1: with a client 400 wide at value 0, a shape whose right
        // is 449 gives 450 - 400 = 50, which shows pixels 50 to 449.
        if (shape.left() < horizontal->value())
            horizontal->setValue(shape.left());
        else if (shape.right() >= horizontal->value() + client.width())
            horizontal->setValue(shape.right() + 1 - client.width());
        if (shape.top() < vertical->value())
            vertical->setValue(shape.top());
        else if (shape.bottom() >= vertical->value() + client.height())
            vertical->setValue(shape.bottom() + 1 - client.height());
    }
    viewport()->update();
    if (moved && hasFocus())
        tellFocus();
}

void RecordSheetView::tellFocus()
{
    if (hasSheet())
        tellSheetFocus(this, m_nFocusLocation);
}

int RecordSheetView::locationAt(QPoint point) const
{
    if (!hasSheet())
        return -1;
    // Viewport to sheet: scrolled down by 200, a point at y 30 lies at y 230 on the sheet.
    // sheetToViewport does the reverse.
    const QPointF onSheet = QPointF(point) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (int location = 0; location < kLocationCount; ++location) {
        // Where shapes overlap or touch, the lowest index wins.
        if (m_layout.locations[std::size_t(location)].shape.contains(onSheet))
            return location;
    }
    return -1;
}

QPoint RecordSheetView::sheetToViewport(QPointF point) const
{
    return (point - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value())).toPoint();
}

void RecordSheetView::refresh()
{
    // The document is held by a QPointer, which turns null when the document is destroyed, so a
    // late refresh gives a blank sheet. A variant without a record does the same.
    const MechVariant* variant = m_pDocument ? m_pDocument->m_pVariant.get() : nullptr;
    if (variant && variant->m_pRecord)
        m_sheet = buildRecordSheet(*variant);
    else
        m_sheet.reset();
    relayout();
}

void RecordSheetView::relayout()
{
    // Measured against the viewport as the paint device, the one paintEvent draws on. Without a
    // sheet an empty layout replaces the old one, so its size no longer feeds the scroll ranges.
    m_layout = m_sheet ? layoutRecordSheet(*m_sheet, font(), viewport()) : SheetLayout();
    ++m_nGeneration;
    updateScrollRange();
    updateGeometry();
    viewport()->update();
}

void RecordSheetView::updateScrollRange()
{
    const QSize content = m_layout.size.toSize();
    const QSize client = viewport()->size();
    // The range is what does not fit: a sheet 900 wide in a client of 400 scrolls from 0 to 500. A
    // sheet that fits gives 0, never a negative range, and the as-needed policy then hides the
    // bar.
    horizontalScrollBar()->setRange(0, qMax(0, content.width() - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    // One step is a text line of the layout; at least 1, because an empty layout may round to 0.
    horizontalScrollBar()->setSingleStep(qMax(1, qRound(m_layout.line)));
    verticalScrollBar()->setRange(0, qMax(0, content.height() - client.height()));
    verticalScrollBar()->setPageStep(client.height());
    verticalScrollBar()->setSingleStep(qMax(1, qRound(m_layout.line)));
}

QSize RecordSheetView::sizeHint() const
{
    // The whole sheet, so that a new window shows as much of it as its area has room for.
    const QSize sheet = m_layout.size.isEmpty() ? QSize(300, 480) : m_layout.size.toSize();
    // The vertical bar's width is added to both dimensions, leaving room for either bar.
    const int frames = verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return {sheet.width() + frames, sheet.height() + frames};
}

void RecordSheetView::paintEvent(QPaintEvent* event)
{
    if (!hasSheet())
        return;
    QPainter painter(viewport());
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The sheet's origin moves up and left by the scroll offset, while the exposed rectangle moves
    // the other way into sheet coordinates, so that the painter can tell which part is needed.
    paintRecordSheet(painter, -offset, m_layout, palette(), QRectF(event->rect()).translated(offset));
    if (hasFocus()) {
        painter.translate(-offset);
        paintFocus(painter);
    }
}

void RecordSheetView::paintFocus(QPainter& painter)
{
    // A frame round the focused location's shape, clear of its own frame.
    const QRectF shape = m_layout.locations[std::size_t(m_nFocusLocation)].shape;
    // The gap equals the pen's width and the pen straddles its path, so half a width stays clear:
    // at the minimum of 3 the frame covers 1.5 to 4.5 units outside the shape, within the 6 pixel
    // margin that setFocusLocation scrolls into view.
    const qreal gap = std::max<qreal>(3, m_layout.pen * 3);
    const qreal radius = m_layout.line * 0.5;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(surfaceColours(palette()).focus, std::max<qreal>(3, m_layout.pen * 3)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(shape.adjusted(-gap, -gap, gap, gap), radius, radius);
    painter.restore();
}

void RecordSheetView::keyPressEvent(QKeyEvent* event)
{
    std::optional<DiagramStep> step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = DiagramStep::Left;
        break;
    case Qt::Key_Right:
        step = DiagramStep::Right;
        break;
    case Qt::Key_Up:
        step = DiagramStep::Up;
        break;
    case Qt::Key_Down:
        step = DiagramStep::Down;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (hasSheet())
        setFocusLocation(diagramNeighbour(kArmourDiagram, m_nFocusLocation, *step));
    // Arrow keys are consumed even without a sheet, so they neither reach the base class, which
    // would scroll, nor go on to the parent.
    event->accept();
}

void RecordSheetView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // After the widget's own focus news, so that a screen reader ends on the location.
    QMetaObject::invokeMethod(this, &RecordSheetView::tellFocus, Qt::QueuedConnection);
}

void RecordSheetView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Shifts the pixels already drawn and repaints only the uncovered strip. This relies on the whole
// viewport content, focus frame included, moving with the scroll bars.
void RecordSheetView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void RecordSheetView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The layout does not depend on the viewport's size, so only the ranges and page steps change.
    updateScrollRange();
}

void RecordSheetView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // The layout is measured in the font; the colours are taken at each paint.
    if (event->type() == QEvent::FontChange)
        relayout();
    else if (event->type() == QEvent::PaletteChange)
        viewport()->update();
}

bool RecordSheetView::viewportEvent(QEvent* event)
{
    // Tooltip events are caught here because their position is then in viewport coordinates, as
    // locationAt expects.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int location = locationAt(help->pos());
        if (location >= 0)
            QToolTip::showText(help->globalPos(), locationSummary(location), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void RecordSheetView::dragEnterEvent(QDragEnterEvent* event) { acceptLocalFileDrag(event); }

void RecordSheetView::dragMoveEvent(QDragMoveEvent* event) { acceptLocalFileDrag(event); }

void RecordSheetView::dropEvent(QDropEvent* event)
{
    const QStringList paths = takeDroppedFiles(event);
    // Without paths the signal is not sent, so receivers get at least one.
    if (paths.isEmpty())
        return;
    Q_EMIT filesDropped(paths);
}
