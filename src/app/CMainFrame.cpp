#include "CMainFrame.h"

#include "Artwork.h"
#include "CChildFrame.h"
#include "CViewerApp.h"
#include "CommandRouter.h"
#include "CompareDialog.h"
#include "CompareWindow.h"
#include "Document.h"
#include "DroppedFiles.h"
#include "FilePaths.h"
#include "MdiArrange.h"
#include "MdiChildFrame.h"
#include "MessageBoxes.h"
#include "MultiDocTemplate.h"
#include "Product.h"
#include "VariantTableWindow.h"
#include "View.h"
#include "WN_VariantTree.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>

#include <iterator>

namespace {

// A first start's size: room for the Variant Tree and a report with its record sheet side by
// side, within the screen's free area (a frame's title and borders still fit on a small one).
constexpr QSize kFirstStartSize(1480, 940);

// The share of the screen a first window may take. A free area of 1920 x 1040 gives 1804 x 936, so
// the first window becomes 1480 x 936. Without a screen the full size comes back and limits
// nothing.
QSize roomForFirstStart(const QScreen* screen)
{
    if (!screen)
        return kFirstStartSize;
    const QRect room = screen->availableGeometry();
    return {room.width() * 94 / 100, room.height() * 90 / 100};
}

} // namespace

// The order matters: menus and toolbar take their actions from the router, updateMenus needs the
// finished menus and the MDI area, and the variant tree adds its commands to the View menu.
CMainFrame::CMainFrame(CViewerApp* app, QWidget* parent) : QMainWindow(parent), m_pApp(app)
{
    // Closing the window also deletes it, so pointers to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(Artwork::applicationIcon());

    createMdiArea();
    createActions();
    createMenus();
    createToolBar();
    bindCommands();

    updateMenus();
    updateFrameTitle();
    resize(kFirstStartSize.boundedTo(roomForFirstStart(screen())));
    createVariantTree();
}

CMainFrame::~CMainFrame()
{
    // Windows still in the area (the Variant Table) close as its children are deleted, and
    // would activate one another in a half-destroyed frame.
    m_pMdiArea->disconnect(this);
}

// A free width of 1366 leaves room for 1284, less than 1480, so the answer is yes; 1600 leaves
// 1504 and the answer is no.
bool CMainFrame::firstStartMaximised() const
{
    // A shorter screen only costs the sheet some height, which it scrolls; a narrower one would
    // cut off the sheet's figures, and the whole width gives back the margin left round the window.
    return kFirstStartSize.width() > roomForFirstStart(screen()).width();
}

void CMainFrame::createMdiArea()
{
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::onActiveChildChanged);

    m_pOpenHint = new QLabel(
        tr("Open a variant with Ctrl+O, by dropping a .mek file here, or by double-clicking it in the Variant Tree."),
        m_pMdiArea->viewport());
    m_pOpenHint->setObjectName(QStringLiteral("openHint"));
    m_pOpenHint->setAlignment(Qt::AlignCenter);
    m_pOpenHint->setWordWrap(true);
    // The window's ink on the area's grey: dark on a light desktop, light on a dark one.
    m_pOpenHint->setForegroundRole(QPalette::WindowText);
    // Drops and clicks go to the area as if the line were not there.
    m_pOpenHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pMdiArea->viewport()->installEventFilter(this);
}

void CMainFrame::updateOpenHint()
{
    if (!m_pOpenHint)
        return;
    const QRect area = m_pMdiArea->viewport()->rect();
    m_pOpenHint->setGeometry(area.adjusted(area.width() / 10, 0, -area.width() / 10, 0));
    m_pOpenHint->setVisible(m_pMdiArea->subWindowList().isEmpty());
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pMdiArea && watched == m_pMdiArea->viewport()) {
        switch (event->type()) {
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            // The area lists its windows only once it has seen the event itself.
            QMetaObject::invokeMethod(this, &CMainFrame::updateOpenHint, Qt::QueuedConnection);
            break;
        case QEvent::Resize:
            updateOpenHint();
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Must run after createMenus, since the pane's commands go to the end of the View menu.
void CMainFrame::createVariantTree()
{
    // A dock area of its own, so the MDI area makes room for the pane instead of lying
    // under it; the dock layout also keeps it as high as the area beside it.
    m_pVariantTree = new WN_VariantTree(this, this, m_pApp->variantTreeStart());
    addDockWidget(Qt::LeftDockWidgetArea, m_pVariantTree);
    // The pane's own commands, in the View menu and with their keys anywhere in the window.
    m_pViewMenu->addSeparator();
    m_pViewMenu->addActions(m_pVariantTree->viewActions());
    addActions(m_pVariantTree->viewActions());
}

void CMainFrame::openDocumentFile(const QString& path) { m_pApp->OpenDocumentFile(path); }

QString CMainFrame::treeDirectory() { return m_pApp->settings().curMekDir(QString()); }

void CMainFrame::setTreeDirectory(const QString& directory) { m_pApp->settings().setCurMekDir(directory); }

// Null while the window is hidden, so a dialog given this parent stands on its own instead of
// belonging to a window nobody sees.
QWidget* CMainFrame::dialogParent() { return isVisible() ? this : nullptr; }

// Null when no document window is active or the active one has no document yet; callers must
// expect that.
Document* CMainFrame::activeDocument() const
{
    const CChildFrame* child = activeChild();
    return child ? child->document() : nullptr;
}

// Goes through the same subWindowList as the Window menu and keeps a document's first appearance:
// windows on A, B and A again give A, B. Windows without a document are passed over.
QList<Document*> CMainFrame::documentsInWindowOrder() const
{
    QList<Document*> documents;
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList()) {
        const auto* frame = qobject_cast<MdiChildFrame*>(window);
        Document* document = frame ? frame->document() : nullptr;
        if (document && !documents.contains(document))
            documents << document;
    }
    return documents;
}

// Null when the area is empty or the current window is of another kind.
CChildFrame* CMainFrame::activeChild() const
{
    // The current child stays current while another application is active.
    return qobject_cast<CChildFrame*>(m_pMdiArea->currentSubWindow());
}

// Runs from the most specific target to the most general: view, document, child frame, main frame,
// application. Without an active child only the last two remain. The pointers are borrowed and
// hold only as long as those objects live, so the list should not be kept.
std::vector<const CommandTarget*> CMainFrame::commandRoute() const
{
    std::vector<const CommandTarget*> route;
    if (const CChildFrame* child = activeChild()) {
        if (const View* view = child->view())
            route.push_back(view);
        if (const Document* document = child->document())
            route.push_back(document);
        route.push_back(child);
    }
    route.push_back(this);
    route.push_back(m_pApp);
    return route;
}

void CMainFrame::onActiveChildChanged()
{
    // The former child's signals are dropped first. Otherwise it would go on refreshing the frame
    // from the background, and every return to it would add another connection. Before the first
    // activation there is nothing to disconnect, which does no harm.
    disconnect(m_activeTitleConnection);
    disconnect(m_activeStateConnection);
    if (CChildFrame* child = activeChild()) {
        // A file dropped on the view retitles it, and may give it something to copy and print.
        m_activeTitleConnection = connect(child, &QWidget::windowTitleChanged, this, [this] {
            updateFrameTitle();
            updateMenus();
            m_pRouter->updateActions();
        });
        // Queued: the MDI area puts back its own caption when a child is restored.
        m_activeStateConnection = connect(child, &QMdiSubWindow::windowStateChanged, this,
                                          &CMainFrame::updateFrameTitle, Qt::QueuedConnection);
    }
    // Runs without a child as well, so closing the last window brings back the plain menus and
    // title.
    updateMenus();
    updateFrameTitle();
    m_pRouter->updateActions();
}

// A child that is not maximised gives "name - title". For a maximised one only the program's name
// is set, or its caption would appear twice.
void CMainFrame::updateFrameTitle()
{
    const CChildFrame* child = activeChild();
    const Document* document = child ? child->document() : nullptr;
    // A maximised child's caption the MDI area adds itself, as " - [caption]".
    if (!document || child->isMaximized())
        setWindowTitle(Product::name);
    else
        setWindowTitle(QStringLiteral("%1 - %2").arg(Product::name, document->title()));
}

// The new window shows the same document, not a copy of its file. Without a document or a template
// nothing happens.
void CMainFrame::OnWindowNew()
{
    CChildFrame* child = activeChild();
    Document* document = child ? child->document() : nullptr;
    if (!document)
        return;
    if (MultiDocTemplate* docTemplate = m_pApp->docTemplate()) {
        MdiChildFrame* frame = docTemplate->CreateNewFrame(document);
        docTemplate->InitialUpdateFrame(frame);
    }
}

// The chosen file becomes side A and the active document side B. Both paths are copied into the
// handler, so the open one is fixed when the menu is built, whatever is active later.
void CMainFrame::addLeafActions(QMenu* menu, const QString& path)
{
    const CChildFrame* child = activeChild();
    const QString open = child && child->document() ? child->document()->pathName() : QString();
    QAction* compare = menu->addAction(tr("Compare With Open &Variant..."), this,
                                       [this, path, open] { openCompareWindow(path, open); });
    // Only with a window whose variant came from a file.
    compare->setEnabled(!open.isEmpty());
}

void CMainFrame::OnWindowCompare()
{
    MultiDocTemplate* docTemplate = m_pApp->docTemplate();
    const CChildFrame* child = activeChild();
    QStringList filters;
    if (docTemplate)
        filters << docTemplate->GetDocString(MultiDocTemplate::filterName);
    filters << tr("All Files (*.*)");
    CompareDialog dialog(docTemplate ? docTemplate->documents() : QList<Document*>{},
                         child ? child->document() : nullptr, filters, this);
    if (dialog.exec() != QDialog::Accepted || dialog.paths().size() < 2)
        return;
    openCompareWindows(dialog.paths());
}

CompareWindow* CMainFrame::openCompareWindow(const QString& pathA, const QString& pathB)
{
    return openCompareWindows({pathA, pathB});
}

VariantTableWindow* CMainFrame::variantTable() const
{
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList())
        if (auto* table = qobject_cast<VariantTableWindow*>(window->widget()))
            return table;
    return nullptr;
}

VariantTableWindow* CMainFrame::activeVariantTable() const
{
    const QMdiSubWindow* window = m_pMdiArea->currentSubWindow();
    return window ? qobject_cast<VariantTableWindow*>(window->widget()) : nullptr;
}

VariantTableWindow* CMainFrame::openVariantTable()
{
    VariantTableWindow* table = variantTable();
    if (!table) {
        if (!m_pVariantTree)
            return nullptr;
        VariantTableWindow::Host host{[this](const QString& path) { m_pApp->OpenDocumentFile(path); },
                                      [this](const QStringList& paths) { openCompareWindows(paths); }};
        table = new VariantTableWindow(m_pVariantTree, m_pApp->settings(), std::move(host));
        QMdiSubWindow* window = m_pMdiArea->addSubWindow(table);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Most of the area: a table is read across.
        window->resize(m_pMdiArea->viewport()->size() * 0.95);
        window->show();
    }
    m_pMdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(table->parentWidget()));
    table->tableView()->setFocus();
    return table;
}

CompareWindow* CMainFrame::openCompareWindows(const QStringList& paths)
{
    QStringList absolute;
    for (const QString& path : paths)
        absolute << FilePaths::absolute(path);
    CompareWindow* window = nullptr;
    for (CompareWindow* open : findChildren<CompareWindow*>(Qt::FindDirectChildrenOnly))
        if (open->paths() == absolute)
            window = open;
    if (!window)
        window = CompareWindow::open(absolute, this);
    if (!window)
        return nullptr;
    window->show();
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return window;
}

void CMainFrame::openDroppedFiles(const QStringList& paths)
{
    // After a drop the program the files came from may still be in front.
    activateWindow();
    for (const QString& path : paths)
        m_pApp->OpenDocumentFile(path);
}

SavedWindows CMainFrame::openWindows() const
{
    SavedWindows saved;
    QList<const QMdiSubWindow*> kept;
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        const auto* frame = qobject_cast<const MdiChildFrame*>(window);
        const Document* document = frame ? frame->document() : nullptr;
        // A document that came from no file has nothing to open again.
        if (!document || document->pathName().isEmpty())
            continue;
        SavedWindow place;
        place.file = document->pathName();
        place.geometry = frame->normalGeometry();
        if (frame->isMinimized())
            place.state = SavedWindow::State::Minimised;
        else if (frame->isMaximized())
            place.state = SavedWindow::State::Maximised;
        if (const auto* child = qobject_cast<const CChildFrame*>(frame))
            place.recordSheetShown = child->isRecordSheetShown();
        saved.windows << place;
        kept << window;
    }
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::StackingOrder)) {
        const qsizetype index = kept.indexOf(window);
        if (index >= 0)
            saved.stacking << int(index);
    }
    saved.active = int(kept.indexOf(m_pMdiArea->currentSubWindow()));
    return saved;
}

QStringList CMainFrame::reopenWindows(const SavedWindows& saved)
{
    MultiDocTemplate* docTemplate = m_pApp->docTemplate();
    if (!docTemplate)
        return {};
    QList<MdiChildFrame*> frames;
    QStringList refused;
    for (const SavedWindow& window : saved.windows) {
        MdiChildFrame* frame = nullptr;
        if (Document* open = docTemplate->findOpenDocument(window.file)) {
            // A second window on the same variant, as New Window made it.
            frame = docTemplate->CreateNewFrame(open);
            docTemplate->InitialUpdateFrame(frame);
        } else {
            // A file gone or refused since is a line to read, not a box to answer at every start.
            MessageBoxes::Collector refusal;
            if (Document* document = m_pApp->OpenDocumentFile(window.file))
                frame = document->views().constLast()->frame();
            for (const MessageBoxes::Message& message : std::as_const(refusal.messages))
                if (!refused.contains(message.text))
                    refused << message.text;
        }
        if (auto* child = qobject_cast<CChildFrame*>(frame))
            child->showRecordSheet(window.recordSheetShown);
        frames << frame;
    }

    QList<MdiArrange::Place> bottomFirst;
    for (int index : saved.stacking) {
        if (index < 0 || index >= frames.size() || !frames[index])
            continue;
        const SavedWindow& window = saved.windows[index];
        bottomFirst << MdiArrange::Place{frames[index], window.geometry, window.state == SavedWindow::State::Minimised,
                                         window.state == SavedWindow::State::Maximised};
    }
    QMdiSubWindow* active = saved.active >= 0 && saved.active < frames.size() ? frames[saved.active] : nullptr;
    MdiArrange::restoreWindows(m_pMdiArea, bottomFirst, active);
    return refused;
}

void CMainFrame::showStatusLine(const QString& text)
{
    if (!m_pStatusBar) {
        m_pStatusBar = statusBar();
        m_pStatusLine = new QLabel(m_pStatusBar);
        m_pStatusLine->setObjectName(QStringLiteral("statusLine"));
        m_pStatusBar->addWidget(m_pStatusLine, 1);
    }
    m_pStatusLine->setText(text);
    m_pStatusLine->setToolTip(text);
    m_pStatusBar->show();
}

void CMainFrame::clearStatusLine()
{
    if (!m_pStatusBar)
        return;
    m_pStatusLine->clear();
    m_pStatusBar->hide();
}

// The layout is saved first, while the documents and their windows are still there. The base class
// then handles the event, and an accepted close deletes this window.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    m_pApp->saveWindowLayout();
    m_pApp->CloseAllDocuments();
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) { acceptLocalFileDrag(event); }

// Moves are answered like the entry, so the drag stays accepted while it crosses the window.
void CMainFrame::dragMoveEvent(QDragMoveEvent* event) { acceptLocalFileDrag(event); }

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList paths = takeDroppedFiles(event);
    if (paths.isEmpty())
        return;
    openDroppedFiles(paths);
}
