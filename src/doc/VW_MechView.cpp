/*
 * Shows a document's report in a scroll area and handles its caret line, keys, clicks and dropped
 * files. Drawing and hit-testing use the report's own coordinates, with the scroll bar values as
 * the offset to the viewport. The report's width and its laid-out text are cached on first
 * request, and a change of variant discards both. Scroll ranges are refreshed through OnSize on a
 * resize, on a new variant and after a paint that finds the report's height changed. Key and mouse
 * input reaches the caret through setCaretLine, which clamps, scrolls and repaints.
 */
#include "VW_MechView.h"

#include "DO_MechDoc.h"
#include "DroppedFiles.h"
#include "FilePaths.h"
#include "FileText.h"
#include "MdiChildFrame.h"
#include "MechVariant.h"
#include "MessageBoxes.h"
#include "PainterSurface.h"
#include "Product.h"
#include "ReportAccessible.h"
#include "ReportFont.h"
#include "ReportGeometry.h"
#include "Theme.h"

#include <QAccessible>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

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
    // The view can exist without a document, so the methods below test for null before they use
    // one.
    if (document)
        connect(document, &DO_MechDoc::variantChanged, this, &VW_MechView::onVariantChanged);
    installReportAccessible();
}

void VW_MechView::onVariantChanged()
{
    // This must be cleared before OnSize below, which asks reportWidth() and would otherwise get
    // the previous variant's width.
    m_nReportWidth = -1;
    // The old text is saved before the reset because the text update event reports both old and
    // new. It is empty if the text was never laid out.
    const QString before = m_reportText ? m_reportText->text() : QString();
    m_reportText.reset();
    // Another variant is read from its top.
    m_nCaretLine = 0;
    OnSize(viewport()->width(), viewport()->height());
    // The new text is laid out here only when accessibility is active; otherwise it waits for its
    // first use.
    if (QAccessible::isActive()) {
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        QAccessibleTextUpdateEvent text(this, 0, before, reportText().text());
        QAccessible::updateAccessibility(&text);
    }
}

VW_MechView::~VW_MechView() = default;

// The unchecked cast holds because the constructor accepts nothing but a DO_MechDoc; null stays
// null.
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
    // A page step is one line short of the view, so a line of context remains: a height of 480
    // with lines of 16 gives 464. In a view lower than one line this goes negative, and
    // applyScrollRange raises it to 0.
    SetScrollSizes(
        {QSize(reportWidth(), reportHeight), QSize(cx, cy == 0 ? 0 : cy - lineHeight), QSize(charWidth, lineHeight)});
}

int VW_MechView::reportWidth()
{
    if (m_nReportWidth >= 0)
        return m_nReportWidth;
    DO_MechDoc* doc = GetDocument();
    // This 0 is not cached, so a variant that arrives later is still measured.
    if (!doc || !doc->m_pVariant)
        return 0;
    // The leading :: picks the free function; without it the name would mean this method.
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
    // The range is what overhangs the viewport: a report 1000 high in a view of 480 scrolls from 0
    // to 520. A report that fits gives 0, which hides the bar under the as-needed policy.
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
    // The painter is shifted by the scroll position, so the exposed rectangle has to be moved into
    // report coordinates as well.
    OnDraw(painter, event->rect().translated(offset));
    // Painting ends before OnSize can move the scroll bars and so scroll the viewport.
    painter.end();

    // A view is sized before its first drawing, and a dropped file brings a new line count,
    // so the scroll range is set again whenever a drawing leaves it behind the report.
    const int reportHeight = GetDocument() ? GetDocument()->ReportHeight() : 0;
    // Once OnSize has stored the new height the two agree, so this does not repeat on every paint.
    // The stored height starts at -1, so a first paint always passes if no size was set before.
    if (reportHeight != m_scrollSizes.total.height())
        OnSize(viewport()->width(), viewport()->height());
}

void VW_MechView::OnDraw(QPainter& painter, const QRect& exposed)
{
    DO_MechDoc* doc = GetDocument();
    if (!doc)
        return;
    // The caret's frame is painted before the text, which therefore stays on top of it.
    if (hasFocus())
        paintCaret(painter);
    if (m_pFont)
        painter.setFont(*m_pFont);
    painter.setPen(surfaceColours(palette()).ink);
    PainterSurface surface(painter, exposed);
    doc->DrawReport(surface);
}

void VW_MechView::paintCaret(QPainter& painter)
{
    const QRect line = reportText().lineRect(m_nCaretLine);
    if (line.isEmpty())
        return;
    // A frame round the whole line, as wide as the report or the view, whichever is wider.
    const int right = std::max(line.right(), horizontalScrollBar()->value() + viewport()->width() - 1);
    // QRect's right edge is inclusive: scrolled by 100 in a view 500 wide, right is 599 and the
    // band ends at 598. The further inset by 1 below makes room for the pen of width 2.
    const QRect band(QPoint(1, line.top()), QPoint(right - 1, line.bottom()));
    painter.save();
    painter.setPen(QPen(surfaceColours(palette()).focus, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band.adjusted(1, 1, -1, -1));
    painter.restore();
}

// Lays the text out on first use. The reference lasts until the next variant change, which
// destroys the object, so callers should not keep it.
const ReportText& VW_MechView::reportText()
{
    if (!m_reportText) {
        DO_MechDoc* doc = GetDocument();
        if (doc && doc->m_pVariant && doc->m_pVariant->m_pRecord)
            m_reportText.emplace(*doc->m_pVariant, QFontMetrics(m_pFont ? *m_pFont : font()));
        else
            m_reportText.emplace();
    }
    return *m_reportText;
}

QString VW_MechView::variantName() const
{
    const DO_MechDoc* doc = GetDocument();
    if (!doc || !doc->m_pVariant || !doc->m_pVariant->m_pRecord)
        return QString();
    return fromFileText(doc->m_pVariant->m_pRecord->variantName()).trimmed();
}

void VW_MechView::setCaretLine(int line)
{
    const int last = std::max(0, reportText().lineCount() - 1);
    line = std::clamp(line, 0, last);
    const bool moved = line != m_nCaretLine;
    m_nCaretLine = line;
    // This runs even if the caret did not move, so a key pressed at either end still brings its
    // line back into view.
    ensureLineVisible(line);
    viewport()->update();
    // A key that left the caret where it was is not announced.
    if (moved && QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, reportText().lineStart(line));
        QAccessible::updateAccessibility(&event);
    }
}

void VW_MechView::ensureLineVisible(int line)
{
    const QRect rect = reportText().lineRect(line);
    if (rect.isEmpty())
        return;
    QScrollBar* vertical = verticalScrollBar();
    const int top = vertical->value();
    // top + height is the first pixel row below the view. A line whose bottom is 519 in a view of
    // 480 scrolls to 519 + 1 - 480 = 40, putting it exactly at the lower edge. A line already in
    // view, other than the first, causes no scrolling.
    const int height = viewport()->height();
    // The first line shows the margin above it, the last the one below.
    if (line == 0)
        vertical->setValue(vertical->minimum());
    else if (line == reportText().lineCount() - 1 && rect.bottom() >= top + height)
        vertical->setValue(vertical->maximum());
    else if (rect.top() < top)
        vertical->setValue(rect.top());
    else if (rect.bottom() >= top + height)
        vertical->setValue(rect.bottom() + 1 - height);
}

// The inverse of the sum in mousePressEvent, which adds the scroll position to get from the
// viewport to the report.
QPoint VW_MechView::reportToViewport(QPoint point) const
{
    return point - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void VW_MechView::keyPressEvent(QKeyEvent* event)
{
    // Up and Down move the caret a line, the page keys a page of lines; Home and End go to
    // the ends. Left and Right are the scroll area's own.
    const int page = std::max(1, viewport()->height() / ReportGeometry::kLinePitch - 1);
    switch (event->key()) {
    case Qt::Key_Up:
        setCaretLine(m_nCaretLine - 1);
        break;
    case Qt::Key_Down:
        setCaretLine(m_nCaretLine + 1);
        break;
    case Qt::Key_PageUp:
        setCaretLine(m_nCaretLine - page);
        break;
    case Qt::Key_PageDown:
        setCaretLine(m_nCaretLine + page);
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool home = event->key() == Qt::Key_Home;
        // In an empty report End passes -1, which setCaretLine clamps to 0.
        setCaretLine(home ? 0 : reportText().lineCount() - 1);
        QScrollBar* vertical = verticalScrollBar();
        // Scrolling all the way shows the margin too, which ensureLineVisible leaves out when the
        // last line is already in view.
        vertical->setValue(home ? vertical->minimum() : vertical->maximum());
        break;
    }
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void VW_MechView::mousePressEvent(QMouseEvent* event)
{
    // A click puts the caret on the line under it.
    const QPoint onReport =
        event->position().toPoint() + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int line = reportText().lineAt(onReport.y());
    // A negative result means no line lies at that height, and the caret stays put.
    if (line >= 0)
        setCaretLine(line);
    QAbstractScrollArea::mousePressEvent(event);
}

void VW_MechView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The caret's frame is drawn only with the focus, so gaining or losing it needs a repaint.
    viewport()->update();
}

void VW_MechView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Moves the pixels already drawn, so only the uncovered strip has to be painted.
void VW_MechView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void VW_MechView::dragEnterEvent(QDragEnterEvent* event) { acceptLocalFileDrag(event); }

void VW_MechView::dragMoveEvent(QDragMoveEvent* event) { acceptLocalFileDrag(event); }

void VW_MechView::dropEvent(QDropEvent* event)
{
    const QStringList paths = takeDroppedFiles(event);
    if (paths.isEmpty())
        return;
    OnDropFiles(paths);
}

void VW_MechView::OnDropFiles(const QStringList& paths)
{
    // The window and its frame come forward before the paths are checked, so this happens even
    // when nothing is opened.
    activateWindow();
    if (MdiChildFrame* child = frame())
        child->activateFrame();

    // Exactly one path goes on; any other number ends with the message and leaves the document
    // untouched.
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
