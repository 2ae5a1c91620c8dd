/*
 * Ties one view to an MDI child window, from setView() until the frame closes or is destroyed. The
 * caption is pulled from the view's document, which calls back whenever its title or the window
 * numbers change. Move, resize and state events together maintain the last normal geometry, so it
 * can still be read while the frame is minimised or maximised.
 */
#include "MdiChildFrame.h"

#include "Document.h"
#include "View.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QWindowStateChangeEvent>

MdiChildFrame::MdiChildFrame(QWidget* parent) : QMdiSubWindow(parent) { setAttribute(Qt::WA_DeleteOnClose); }

MdiChildFrame::~MdiChildFrame()
{
    if (m_pView)
        delete m_pView->widget();
}

void MdiChildFrame::setView(View* view)
{
    m_pView = view;
    view->setFrame(this);
    setWidget(contentFor(view));
    // Must follow setFrame(): the count skips views without a frame, so this one would stay
    // unnumbered.
    if (Document* doc = view->document())
        doc->UpdateFrameCounts();
}

QWidget* MdiChildFrame::contentFor(View* view) { return view->widget(); }

void MdiChildFrame::closeEvent(QCloseEvent* event)
{
    QMdiSubWindow::closeEvent(event);
    // The base handler decides first; if the close is refused, the view stays with its document.
    if (event->isAccepted() && m_pView)
        m_pView->leaveDocument();
}

Document* MdiChildFrame::document() const { return m_pView ? m_pView->document() : nullptr; }

void MdiChildFrame::OnUpdateFrameTitle()
{
    const Document* doc = document();
    if (!doc)
        return;
    QString caption = doc->title();
    // Number 2 of a document titled "atlas" reads "atlas:2"; 0 adds nothing.
    if (m_nWindow > 0)
        caption += QLatin1Char(':') + QString::number(m_nWindow);
    setWindowTitle(caption);
}

namespace {
bool minimisedOrMaximised(Qt::WindowStates state) { return state & (Qt::WindowMinimized | Qt::WindowMaximized); }
} // namespace

QRect MdiChildFrame::normalGeometry() const
{
    return minimisedOrMaximised(windowState()) ? m_normalGeometry : geometry();
}

void MdiChildFrame::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    // Geometry taken while minimised or maximised would overwrite the place to be remembered.
    if (!minimisedOrMaximised(windowState()))
        m_normalGeometry = geometry();
}

void MdiChildFrame::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    if (!minimisedOrMaximised(windowState()))
        m_normalGeometry = geometry();
}

void MdiChildFrame::changeEvent(QEvent* event)
{
    // A frame minimised or maximised before it was ever shown had its move and resize events
    // only afterwards, in that state: where it stood is what it leaves now.
    if (event->type() == QEvent::WindowStateChange && m_normalGeometry.isNull()
        && !minimisedOrMaximised(static_cast<QWindowStateChangeEvent*>(event)->oldState())
        && minimisedOrMaximised(windowState()))
        m_normalGeometry = geometry();
    QMdiSubWindow::changeEvent(event);
}

void MdiChildFrame::activateFrame()
{
    // Only a minimised frame is restored; a maximised one stays maximised.
    if (isMinimized())
        showNormal();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    raise();
}
