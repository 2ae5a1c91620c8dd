/*
 * Shows a document's record sheet in a scrollable area and answers questions about its locations.
 * Data flows one way: refresh() builds the sheet from the variant, relayout() measures it, and
 * painting, hit testing, tooltips and the accessible description read that stored layout. The
 * scroll bar values are the offset between sheet and viewport coordinates, so each conversion adds
 * or subtracts them. A variant change enters at refresh(), a font change at relayout() and a
 * resize at updateScrollRange(), each also running the steps that depend on it.
 */
#include "VW_RecordSheet.h"

#include "DO_MechDoc.h"
#include "DroppedFiles.h"
#include "MechVariant.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

VW_RecordSheet::VW_RecordSheet(DO_MechDoc* document, QWidget* parent)
    : QAbstractScrollArea(parent), m_pDocument(document)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    if (document)
        connect(document, &DO_MechDoc::variantChanged, this, &VW_RecordSheet::refresh);
    // The signal only tells of later changes, so a document that already holds a variant would
    // stay blank without this call.
    refresh();
}

VW_RecordSheet::~VW_RecordSheet() = default;

bool VW_RecordSheet::hasSheet() const { return m_sheet.has_value(); }

const RecordSheet& VW_RecordSheet::sheet() const { return *m_sheet; }

const SheetLayout& VW_RecordSheet::layout() const { return m_layout; }

const SheetLocationFigures& VW_RecordSheet::locationFigures(int location) const
{
    // The cast turns a negative location into a huge index, so at() sees it as past the end, like
    // any index that is too large.
    return m_layout.locations.at(std::size_t(location));
}

QString VW_RecordSheet::locationSummary(int location) const
{
    // Tested before the lookup, so a blank sheet or the -1 of locationAt() gives an empty string.
    if (!hasSheet() || location < 0 || location >= kLocationCount)
        return {};
    const SheetLocationFigures& figures = locationFigures(location);
    // One arg() call fills all six places in a single pass; with chained calls, a "%2" inside a
    // name would itself be replaced.
    QString summary =
        tr("%1 (%2): armour %3 front, %4 rear, at most %5; internal structure %6")
            .arg(figures.name, figures.id, figures.front, figures.rear, figures.maxArmor, figures.structure);
    if (figures.overMax)
        summary += tr("; over its maximum");
    return summary;
}

int VW_RecordSheet::locationAt(QPoint point) const
{
    if (!hasSheet())
        return -1;
    // From viewport to sheet: with the vertical bar at 100, the point (10, 20) is (10, 120) on the
    // sheet.
    const QPointF onSheet = QPointF(point) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // If shapes overlap, the lowest location number wins.
    for (int location = 0; location < kLocationCount; ++location) {
        if (m_layout.locations[std::size_t(location)].shape.contains(onSheet))
            return location;
    }
    return -1;
}

QPoint VW_RecordSheet::sheetToViewport(QPointF point) const
{
    // The inverse of the conversion in locationAt(), rounded to whole pixels. A point scrolled out
    // of view gives a position outside the viewport.
    return (point - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value())).toPoint();
}

void VW_RecordSheet::refresh()
{
    // The QPointer reads as null once the document is destroyed, and the sheet is then cleared
    // like that of a document without a variant.
    const MechVariant* variant = m_pDocument ? m_pDocument->m_pVariant.get() : nullptr;
    if (variant && variant->m_pRecord)
        m_sheet = buildRecordSheet(*variant);
    else
        m_sheet.reset();
    relayout();
}

void VW_RecordSheet::relayout()
{
    // Without a sheet a default layout replaces the old one, so no shape or size of the former
    // variant remains.
    m_layout = m_sheet ? layoutRecordSheet(*m_sheet, font(), viewport()) : SheetLayout();
    QStringList summaries;
    for (int location = 0; location < kLocationCount && hasSheet(); ++location)
        summaries << locationSummary(location);
    viewport()->setAccessibleDescription(summaries.join(QLatin1Char('\n')));
    // Must follow the new layout, whose size gives the range. updateGeometry() then tells the
    // parent's layout that sizeHint() may have changed.
    updateScrollRange();
    updateGeometry();
    viewport()->update();
}

void VW_RecordSheet::updateScrollRange()
{
    const QSize content = m_layout.size.toSize();
    const QSize client = viewport()->size();
    // Content 800 wide in a viewport of 500 scrolls from 0 to 300; content that fits gets the
    // range 0 to 0, which hides the bar.
    horizontalScrollBar()->setRange(0, qMax(0, content.width() - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    horizontalScrollBar()->setSingleStep(qMax(1, qRound(m_layout.line)));
    verticalScrollBar()->setRange(0, qMax(0, content.height() - client.height()));
    verticalScrollBar()->setPageStep(client.height());
    verticalScrollBar()->setSingleStep(qMax(1, qRound(m_layout.line)));
}

QSize VW_RecordSheet::sizeHint() const
{
    // The whole sheet, so that a new window shows as much of it as its area has room for.
    const QSize sheet = m_layout.size.isEmpty() ? QSize(300, 480) : m_layout.size.toSize();
    const int frames = verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return {sheet.width() + frames, sheet.height() + frames};
}

void VW_RecordSheet::paintEvent(QPaintEvent* event)
{
    if (!hasSheet())
        return;
    QPainter painter(viewport());
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The sheet moves by minus the offset and the exposed rectangle by plus the offset, into sheet
    // coordinates. Scrolled down by 100, sheet row 120 lands on viewport row 20.
    paintRecordSheet(painter, -offset, m_layout, palette(), QRectF(event->rect()).translated(offset));
}

// Shifts the pixels already drawn, so only the strip that comes into view needs a paint event.
void VW_RecordSheet::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void VW_RecordSheet::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void VW_RecordSheet::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // The layout is measured in the font; the colours are taken at each paint.
    if (event->type() == QEvent::FontChange)
        relayout();
    else if (event->type() == QEvent::PaletteChange)
        viewport()->update();
}

bool VW_RecordSheet::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int location = locationAt(help->pos());
        if (location >= 0)
            QToolTip::showText(help->globalPos(), locationSummary(location), viewport());
        else
            QToolTip::hideText();
        // Handled in both cases, so the base class does not go on to show a tooltip of its own.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void VW_RecordSheet::dragEnterEvent(QDragEnterEvent* event) { acceptLocalFileDrag(event); }

void VW_RecordSheet::dragMoveEvent(QDragMoveEvent* event) { acceptLocalFileDrag(event); }

void VW_RecordSheet::dropEvent(QDropEvent* event)
{
    const QStringList paths = droppedLocalFiles(event->mimeData());
    // A drop without local files is left unaccepted and emits nothing.
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT filesDropped(paths);
}
