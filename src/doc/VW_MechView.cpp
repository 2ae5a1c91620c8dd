#include "VW_MechView.h"

#include "DO_MechDoc.h"
#include "DroppedFiles.h"
#include "FilePaths.h"
#include "MdiChildFrame.h"
#include "MechVariant.h"
#include "MessageBoxes.h"
#include "PainterSurface.h"
#include "Product.h"
#include "ReportFont.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

std::unique_ptr<QFont> makeReportFont() { return std::make_unique<QFont>(reportFont()); }

} // namespace

VW_MechView::VW_MechView(DO_MechDoc* document, QWidget* parent)
    : QAbstractScrollArea(parent), View(document), m_pFont(makeReportFont())
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (document) {
        connect(document, &DO_MechDoc::variantChanged, this, [this] {
            m_nReportWidth = -1;
            OnSize(viewport()->width(), viewport()->height());
        });
    }
}

VW_MechView::~VW_MechView() = default;

DO_MechDoc* VW_MechView::GetDocument() const { return static_cast<DO_MechDoc*>(document()); }

void VW_MechView::OnUpdate() { viewport()->update(); }

QSize VW_MechView::sizeHint() const
{
    // Room for the widest report line and a screenful of lines.
    return {520, 480};
}

void VW_MechView::OnSize(int cx, int cy)
{
    const DO_MechDoc* doc = GetDocument();
    const int reportHeight = doc ? doc->ReportHeight() : 0;
    const int lineHeight = doc ? doc->LineHeight() : 0;
    // Sideways a step is one character of the report's font.
    const int charWidth = lineHeight > 0 && m_pFont ? QFontMetrics(*m_pFont).averageCharWidth() : 0;
    SetScrollSizes(
        {QSize(reportWidth(), reportHeight), QSize(cx, cy == 0 ? 0 : cy - lineHeight), QSize(charWidth, lineHeight)});
}

int VW_MechView::reportWidth()
{
    if (m_nReportWidth >= 0)
        return m_nReportWidth;
    DO_MechDoc* doc = GetDocument();
    if (!doc || !doc->m_pVariant)
        return 0;
    m_nReportWidth = ::reportWidth(*doc->m_pVariant, QFontMetrics(m_pFont ? *m_pFont : font()));
    return m_nReportWidth;
}

void VW_MechView::SetScrollSizes(const ScrollSizes& sizes)
{
    m_scrollSizes = sizes;
    applyScrollRange();
}

void VW_MechView::applyScrollRange()
{
    const QSize client = viewport()->size();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, qMax(0, m_scrollSizes.total.height() - client.height()));
    vertical->setPageStep(qMax(0, m_scrollSizes.page.height()));
    vertical->setSingleStep(m_scrollSizes.line.height());
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, qMax(0, m_scrollSizes.total.width() - client.width()));
    horizontal->setPageStep(qMax(0, m_scrollSizes.page.width()));
    horizontal->setSingleStep(m_scrollSizes.line.width());
}

void VW_MechView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    OnSize(viewport()->width(), viewport()->height());
}

void VW_MechView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-offset);
    OnDraw(painter, event->rect().translated(offset));
    painter.end();

    // A view is sized before its first drawing, and a dropped file brings a new line count,
    // so the scroll range is set again whenever a drawing leaves it behind the report.
    const int reportHeight = GetDocument() ? GetDocument()->ReportHeight() : 0;
    if (reportHeight != m_scrollSizes.total.height())
        OnSize(viewport()->width(), viewport()->height());
}

void VW_MechView::OnDraw(QPainter& painter, const QRect& exposed)
{
    DO_MechDoc* doc = GetDocument();
    if (!doc)
        return;
    if (m_pFont)
        painter.setFont(*m_pFont);
    painter.setPen(palette().color(QPalette::Text));
    PainterSurface surface(painter, exposed);
    doc->DrawReport(surface);
}

void VW_MechView::keyPressEvent(QKeyEvent* event)
{
    // The arrows and the page keys are the scroll area's own; Home and End go to the ends.
    if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
        QScrollBar* vertical = verticalScrollBar();
        vertical->setValue(event->key() == Qt::Key_Home ? vertical->minimum() : vertical->maximum());
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void VW_MechView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void VW_MechView::dragEnterEvent(QDragEnterEvent* event) { acceptLocalFileDrag(event); }

void VW_MechView::dragMoveEvent(QDragMoveEvent* event) { acceptLocalFileDrag(event); }

void VW_MechView::dropEvent(QDropEvent* event)
{
    const QStringList paths = droppedLocalFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    OnDropFiles(paths);
}

void VW_MechView::OnDropFiles(const QStringList& paths)
{
    activateWindow();
    if (MdiChildFrame* child = frame())
        child->activateFrame();

    if (paths.size() != 1) {
        MessageBoxes::show({this, tr("Please drop multiple files on the application's title bar."),
                            Product::errorCaption(), QMessageBox::Ok, QMessageBox::NoIcon});
        return;
    }

    DO_MechDoc* doc = GetDocument();
    if (!doc)
        return;
    const QString& path = paths.constFirst();
    // A file that cannot be opened leaves the window as it was: its variant, title and file.
    if (!doc->OnOpenDocument(path))
        return;
    // The document now stands for the dropped file, so opening that file again finds this
    // window, and opening the one it showed before opens it anew.
    doc->setFilePath(FilePaths::absolute(path));
    doc->SetTitle(FilePaths::titleName(path));
    viewport()->update();
}
