#include "RecordSheetView.h"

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

RecordSheetView::RecordSheetView(DO_MechDoc* document, QWidget* parent)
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
        connect(document, &DO_MechDoc::variantChanged, this, &RecordSheetView::refresh);
    refresh();
}

RecordSheetView::~RecordSheetView() = default;

bool RecordSheetView::hasSheet() const { return m_sheet.has_value(); }

const RecordSheet& RecordSheetView::sheet() const { return *m_sheet; }

const SheetLayout& RecordSheetView::layout() const { return m_layout; }

const SheetLocationFigures& RecordSheetView::locationFigures(int location) const
{
    return m_layout.locations.at(std::size_t(location));
}

QString RecordSheetView::locationSummary(int location) const
{
    if (!hasSheet() || location < 0 || location >= kLocationCount)
        return {};
    const SheetLocationFigures& figures = locationFigures(location);
    QString summary =
        tr("%1 (%2): armour %3 front, %4 rear, at most %5; internal structure %6")
            .arg(figures.name, figures.id, figures.front, figures.rear, figures.maxArmor, figures.structure);
    if (figures.overMax)
        summary += tr("; over its maximum");
    return summary;
}

int RecordSheetView::locationAt(QPoint point) const
{
    if (!hasSheet())
        return -1;
    const QPointF onSheet = QPointF(point) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (int location = 0; location < kLocationCount; ++location) {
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
    const MechVariant* variant = m_pDocument ? m_pDocument->m_pVariant.get() : nullptr;
    if (variant && variant->m_pRecord)
        m_sheet = buildRecordSheet(*variant);
    else
        m_sheet.reset();
    relayout();
}

void RecordSheetView::relayout()
{
    m_layout = m_sheet ? layoutRecordSheet(*m_sheet, font(), viewport()) : SheetLayout();
    QStringList summaries;
    for (int location = 0; location < kLocationCount && hasSheet(); ++location)
        summaries << locationSummary(location);
    viewport()->setAccessibleDescription(summaries.join(QLatin1Char('\n')));
    updateScrollRange();
    updateGeometry();
    viewport()->update();
}

void RecordSheetView::updateScrollRange()
{
    const QSize content = m_layout.size.toSize();
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, content.width() - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    horizontalScrollBar()->setSingleStep(qMax(1, qRound(m_layout.line)));
    verticalScrollBar()->setRange(0, qMax(0, content.height() - client.height()));
    verticalScrollBar()->setPageStep(client.height());
    verticalScrollBar()->setSingleStep(qMax(1, qRound(m_layout.line)));
}

QSize RecordSheetView::sizeHint() const
{
    // The whole sheet, so that a new window shows as much of it as its area has room for.
    const QSize sheet = m_layout.size.isEmpty() ? QSize(300, 480) : m_layout.size.toSize();
    const int frames = verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return {sheet.width() + frames, sheet.height() + frames};
}

void RecordSheetView::paintEvent(QPaintEvent* event)
{
    if (!hasSheet())
        return;
    QPainter painter(viewport());
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    paintRecordSheet(painter, -offset, m_layout, palette(), QRectF(event->rect()).translated(offset));
}

void RecordSheetView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void RecordSheetView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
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
    const QStringList paths = droppedLocalFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT filesDropped(paths);
}
