#include "WN_VariantTree.h"

#include "AfterFirstPaint.h"

#include "CriteriaLine.h"
#include "ListingEdits.h"
#include "VariantFolderFollower.h"
#include "VariantLeafItem.h"
#include "VariantTreeFilter.h"
#include "VariantTreeHost.h"
#include "WN_VariantTreeCtrl.h"

#include "FilePaths.h"
#include "MechVariant.h"
#include "MekPaths.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

const QString kNoDirectory = QString::fromLatin1(kNoDirectorySet.data(), qsizetype(kNoDirectorySet.size()));

// The listing takes the file system's bytes; the pane keeps paths as FilePaths carries them,
// so a name that is not UTF-8 opens as it is listed.
std::string toListingPath(const QString& path) { return FilePaths::toNative(path).toStdString(); }

QString fromListingPath(const std::string& path) { return FilePaths::fromNative(QByteArrayView(path)); }

// A directory as the pane keeps it: ending in a separator, or the placeholder.
QString normalizedDirectory(const QString& directory)
{
    if (directory.isEmpty() || directory == kNoDirectory)
        return kNoDirectory;
    if (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('\\')))
        return directory;
    return directory + QLatin1Char('/');
}

// The directory a chosen path stands for: a folder itself, or the folder a file is in
// (everything up to and including the path's last separator).
QString directoryOfChoice(const QString& chosen)
{
    if (QFileInfo(chosen).isDir())
        return normalizedDirectory(QFileInfo(chosen).absoluteFilePath());
    std::string path = toListingPath(chosen);
    if (directoryPartOf(path).empty())
        path = toListingPath(FilePaths::absolute(chosen));
    return fromListingPath(std::string(directoryPartOf(path)));
}

// Listing slices give way to the event loop this often; big folders show their progress.
constexpr qint64 kSliceBudgetNs = 8'000'000;
constexpr std::size_t kProgressFrom = 300;

// What the dock holds. The dock's first width comes from its contents' size hint.
class PaneContents : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return QSize(WN_VariantTree::kPaneWidth, QWidget::sizeHint().height()); }
};

} // namespace

struct WN_VariantTree::ListingJob {
    ListingJob(std::string dir, bool keep) : directory(std::move(dir)), builder(directory, true), keepView(keep) {}

    std::string directory; // the directory's bytes, ending in a separator
    std::vector<std::string> names;
    std::vector<std::size_t> order;
    std::size_t next = 0;
    VariantListingBuilder builder;
    MechVariant variant; // one record for the whole listing; Load resets it
    VariantFolderFollower::Stamps stamps;
    std::string path;
    bool keepView;
};

WN_VariantTree::WN_VariantTree(VariantTreeHost* pMainFrame, QWidget* parent, VariantTreeStart start)
    : QDockWidget(tr("Variant Tree"), parent), m_pMainFrame(pMainFrame), m_pTreeCtrl(new WN_VariantTreeCtrl(this)),
      m_pickFile(start.pickFile ? std::move(start.pickFile) : filePickerDialog()),
      m_pFollower(new VariantFolderFollower(this)), m_filter(m_pTreeCtrl)
{
    setObjectName(QStringLiteral("VariantTree"));
    // No close button and no floating: the pane is always there, at the left.
    setFeatures(NoDockWidgetFeatures);
    setAllowedAreas(Qt::LeftDockWidgetArea);
    // The dock's splitter sets the width; the contents' size hint gives the first one.
    setMinimumWidth(kMinimumWidth);
    createActions();
    createWidgets();

    m_sliceTimer.setSingleShot(true);
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, &WN_VariantTree::listSlice);
    m_warmTimer.setInterval(0);
    connect(&m_warmTimer, &QTimer::timeout, this, &WN_VariantTree::warmSlice);
    connect(m_pFollower, &VariantFolderFollower::filesChanged, this, &WN_VariantTree::showChanges);
    connect(m_pFollower, &VariantFolderFollower::directoryGone, this, &WN_VariantTree::showMissingDirectory);
    connect(m_pFollower, &VariantFolderFollower::directoryBack, this, [this] { requestListing(true); });

    m_strCurMekDir = normalizedDirectory(start.directory.isEmpty() ? m_pMainFrame->treeDirectory() : start.directory);
    // The root alone until the first paint; then the listing runs in slices.
    QTreeWidgetItem* top = m_pTreeCtrl->newItem(FilePaths::display(m_strCurMekDir));
    m_pTreeCtrl->addTopLevelItem(top);
    top->setExpanded(true);
    updateCount();
}

WN_VariantTree::~WN_VariantTree() = default;

void WN_VariantTree::createActions()
{
    m_pDirectoryAction = new QAction(tr("Variant Tree &Directory..."), this);
    m_pDirectoryAction->setObjectName(QStringLiteral("VariantTreeDirectory"));
    m_pDirectoryAction->setStatusTip(tr("Choose the directory that the Variant Tree lists"));
    connect(m_pDirectoryAction, &QAction::triggered, this, [this] { PickDirectory(true); });

    m_pRefreshAction = new QAction(tr("&Refresh Variant Tree"), this);
    m_pRefreshAction->setObjectName(QStringLiteral("VariantTreeRefresh"));
    m_pRefreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    m_pRefreshAction->setStatusTip(tr("List the Variant Tree's directory again"));
    connect(m_pRefreshAction, &QAction::triggered, this, &WN_VariantTree::Refresh);

    m_pFindAction = new QAction(tr("&Find in Variant Tree"), this);
    m_pFindAction->setObjectName(QStringLiteral("VariantTreeFind"));
    m_pFindAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    m_pFindAction->setStatusTip(tr("Type criteria to show only the variants that meet them all"));
    connect(m_pFindAction, &QAction::triggered, this, [this] {
        m_pFilter->setFocus(Qt::ShortcutFocusReason);
        m_pFilter->selectAll();
    });
    // Their keys work in the pane on its own too; the main window adds them to its own.
    addActions(viewActions());
}

void WN_VariantTree::createWidgets()
{
    auto* contents = new PaneContents(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(2, 2, 2, 0);
    m_pFilter = new QLineEdit(contents);
    m_pFilter->setObjectName(QStringLiteral("VariantTreeFilter"));
    m_pFilter->setPlaceholderText(tr("Filter (Ctrl+F)"));
    // The clear button's icon comes from the desktop's icon theme, whose first lookup took
    // half of the start on X; the line is empty (and the button hidden) until the user types,
    // so the button is added once the window is on the screen.
    // The help for its tooltip is put there then too, off the start's path.
    runAfterFirstPaint(this, [this] {
        m_pFilter->setClearButtonEnabled(true);
        CriteriaLine::show(m_pFilter, m_criteria);
    });
    m_pFilter->installEventFilter(this);
    connect(m_pFilter, &QLineEdit::textChanged, this, &WN_VariantTree::criteriaTyped);
    m_pCount = new QLabel(contents);
    m_pCount->setObjectName(QStringLiteral("VariantTreeCount"));
    m_pCount->setToolTip(tr("Variants shown / variants listed"));
    filterRow->addWidget(m_pFilter, 1);
    filterRow->addWidget(m_pCount);
    layout->addLayout(filterRow);

    m_pProgressRow = new QWidget(contents);
    auto* progressRow = new QHBoxLayout(m_pProgressRow);
    progressRow->setContentsMargins(2, 0, 2, 0);
    progressRow->addWidget(new QLabel(tr("Listing..."), m_pProgressRow));
    m_pProgress = new QProgressBar(m_pProgressRow);
    m_pProgress->setObjectName(QStringLiteral("VariantTreeProgress"));
    m_pProgress->setTextVisible(false);
    m_pProgress->setMaximumHeight(m_pFilter->sizeHint().height() / 2);
    progressRow->addWidget(m_pProgress, 1);
    m_pProgressRow->hide();
    layout->addWidget(m_pProgressRow);

    layout->addWidget(m_pTreeCtrl, 1);
    setWidget(contents);
}

void WN_VariantTree::AskFirstDirectory()
{
    if (m_strCurMekDir == kNoDirectory)
        PickDirectory(true);
}

QTreeWidgetItem* WN_VariantTree::root() const { return m_pTreeCtrl->topLevelItem(0); }

std::string WN_VariantTree::directoryBytes() const { return toListingPath(m_strCurMekDir); }

// ---- listing ---------------------------------------------------------------------------

void WN_VariantTree::treePainted()
{
    if (m_painted)
        return;
    m_painted = true;
    // After this paint has reached the screen, not within it.
    if (m_listingPending)
        QTimer::singleShot(0, this, [this] { requestListing(m_pendingKeepView); });
}

void WN_VariantTree::requestListing(bool keepView)
{
    if (!keepView && (!root() || root()->text(0) != FilePaths::display(m_strCurMekDir))) {
        // Another directory: its root at once, alone while it is listed.
        if (m_job)
            m_job.reset();
        m_sliceTimer.stop();
        m_listing.nodes.clear();
        m_pFollower->pause(true);
        m_pTreeCtrl->clear();
        QTreeWidgetItem* top = m_pTreeCtrl->newItem(FilePaths::display(m_strCurMekDir));
        m_pTreeCtrl->addTopLevelItem(top);
        top->setExpanded(true);
        m_pTreeCtrl->updateContentWidth();
        updateCount();
        Q_EMIT listingChanged();
    }
    if (!m_painted) {
        m_listingPending = true;
        m_pendingKeepView = m_pendingKeepView || keepView;
        m_pFollower->pause(false);
        return;
    }
    startListing(keepView);
}

void WN_VariantTree::startListing(bool keepView)
{
    m_listingPending = false;
    m_pendingKeepView = false;
    m_pFollower->pause(false);
    m_job = std::make_unique<ListingJob>(m_strCurMekDir == kNoDirectory ? std::string() : directoryBytes(), keepView);
    if (!m_job->directory.empty()) {
        std::error_code error;
        m_job->names = readVariantNames(m_job->directory, error);
        m_job->order = walkOrder(m_job->names);
    }
    m_job->path = m_job->directory;
    m_pProgress->setRange(0, int(m_job->order.size()));
    m_pProgress->setValue(0);
    m_sliceTimer.start();
}

void WN_VariantTree::FillTree()
{
    startListing(false);
    m_sliceTimer.stop();
    runSlice(*m_job, -1);
    finishListing();
}

void WN_VariantTree::Refresh() { requestListing(true); }

bool WN_VariantTree::runSlice(ListingJob& job, qint64 budgetNs)
{
    QElapsedTimer clock;
    clock.start();
    while (job.next < job.order.size()) {
        const std::string& name = job.names[job.order[job.next++]];
        job.path.resize(job.directory.size());
        job.path.append(name);
        // Stamped before it is read: a change while it is read shows at the next comparison.
        job.stamps[name] = VariantFolderFollower::stampOf(job.path);
        const int loaded = job.variant.Load(job.path.c_str()); // a file that cannot be read is listed all the same
        job.builder.add(name, job.variant, loaded);
        if (budgetNs >= 0 && clock.nsecsElapsed() > budgetNs)
            break;
    }
    return job.next >= job.order.size();
}

void WN_VariantTree::listSlice()
{
    if (!m_job)
        return;
    if (!runSlice(*m_job, kSliceBudgetNs)) {
        showListingProgress();
        m_sliceTimer.start();
        return;
    }
    finishListing();
}

void WN_VariantTree::showListingProgress()
{
    m_pProgress->setValue(int(m_job->next));
    if (m_job->order.size() >= kProgressFrom && m_pProgressRow->isHidden())
        m_pProgressRow->show();
}

void WN_VariantTree::finishListing()
{
    std::unique_ptr<ListingJob> job = std::move(m_job);
    const std::string rootText = job->directory.empty() ? std::string(kNoDirectorySet) : job->directory;
    VariantListing listing = std::move(job->builder).finish();
    listing.rootText = rootText;
    applyListing(listing, job->keepView);
    m_pProgressRow->hide();
    m_pFollower->follow(job->directory, std::move(job->stamps));
    m_warmNext = 0;
    m_warmTimer.start();
    Q_EMIT listingFinished();
}

void WN_VariantTree::applyListing(VariantListing& listing, bool keepView)
{
    const WN_VariantTreeCtrl::ViewState state =
        keepView ? m_pTreeCtrl->saveViewState() : WN_VariantTreeCtrl::ViewState{};
    m_pTreeCtrl->setUpdatesEnabled(false);
    m_pTreeCtrl->clear();

    QTreeWidgetItem* top = m_pTreeCtrl->newItem(FilePaths::display(m_strCurMekDir)); // the placeholder when none is set
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(qsizetype(listing.nodes.size()));
    for (ChassisNode& chassis : listing.nodes) {
        QTreeWidgetItem* node = m_pTreeCtrl->newChassisItem(chassis);
        QList<QTreeWidgetItem*> leaves;
        leaves.reserve(qsizetype(chassis.leaves.size()));
        for (VariantLeaf& leaf : chassis.leaves)
            leaves.append(new VariantLeafItem(leaf));
        node->addChildren(leaves);
        nodes.append(node);
    }
    m_listing = std::move(listing);
    top->addChildren(nodes);
    m_pTreeCtrl->addTopLevelItem(top);
    top->setExpanded(true);
    if (keepView) {
        m_pTreeCtrl->restoreViewState(state, leafNamed(state.selectedFile));
    } else {
        m_pTreeCtrl->setCurrentItem(nullptr);
        m_pTreeCtrl->clearSelection();
        m_filter.forget();
    }
    // Kept, a filter still knows the nodes the user had open before it.
    applyFilter();
    m_pTreeCtrl->updateContentWidth();
    m_pTreeCtrl->setUpdatesEnabled(true);
    if (keepView)
        m_pTreeCtrl->restoreScrollPosition(state);
    Q_EMIT listingChanged();
}

// ---- filter ------------------------------------------------------------------------------

void WN_VariantTree::setCriteriaText(const QString& text)
{
    if (m_pFilter->text() != text)
        m_pFilter->setText(text);
}

void WN_VariantTree::criteriaTyped()
{
    m_criteria = CriteriaLine::parse(m_pFilter->text());
    CriteriaLine::show(m_pFilter, m_criteria);
    applyFilter();
    Q_EMIT criteriaChanged();
}

void WN_VariantTree::applyFilter()
{
    m_filter.apply(m_criteria);
    updateCount();
}

void WN_VariantTree::updateCount() { m_pCount->setText(countText()); }

QString WN_VariantTree::countText() const { return m_filter.countText(); }

bool WN_VariantTree::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pFilter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape && !m_pFilter->text().isEmpty()) {
            m_pFilter->clear();
            return true;
        }
        if (key == Qt::Key_Escape || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // On to the tree, at the first leaf shown unless a shown item is selected: the
            // current item may be a leaf the filter has just hidden.
            QTreeWidgetItem* top = root();
            QTreeWidgetItem* current = m_pTreeCtrl->currentItem();
            const auto shown = [](const QTreeWidgetItem* item) {
                for (; item; item = item->parent())
                    if (item->isHidden())
                        return false;
                return true;
            };
            if (!current || current == top || !shown(current) || !current->isSelected()) {
                QTreeWidgetItem* first = nullptr;
                for (int n = 0; top && !first && n < top->childCount(); ++n) {
                    QTreeWidgetItem* node = top->child(n);
                    for (int l = 0; !node->isHidden() && l < node->childCount(); ++l) {
                        if (!node->child(l)->isHidden()) {
                            node->setExpanded(true);
                            first = node->child(l);
                            break;
                        }
                    }
                }
                if (first)
                    m_pTreeCtrl->setCurrentItem(first);
            }
            m_pTreeCtrl->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

// ---- commands ----------------------------------------------------------------------------

QString WN_VariantTree::pathOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return QString();
    if (item == root())
        return m_strCurMekDir == kNoDirectory ? QString() : m_strCurMekDir;
    // The real name, not the lower-cased one in the text: case-sensitive file systems and
    // names with parentheses open too.
    const QVariant fileName = item->data(0, WN_VariantTreeCtrl::kFileNameRole);
    return fileName.isValid() ? m_strCurMekDir + fileName.toString() : QString();
}

QString WN_VariantTree::pathOfFile(const std::string& fileName) const
{
    return m_strCurMekDir == kNoDirectory ? QString() : m_strCurMekDir + fromListingPath(fileName);
}

void WN_VariantTree::OpenSelected()
{
    const QList<QTreeWidgetItem*> selected = m_pTreeCtrl->selectedItems();
    if (selected.isEmpty() || !asLeaf(selected.first()))
        return;
    m_pMainFrame->openDocumentFile(pathOf(selected.first()));
}

void WN_VariantTree::showContextMenu(QTreeWidgetItem* item, const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("VariantTreeMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool leaf = asLeaf(item) != nullptr;
    const QString path = pathOf(item);

    QAction* open = menu->addAction(tr("&Open"), this, &WN_VariantTree::OpenSelected);
    open->setEnabled(leaf);
    menu->setDefaultAction(open);
    // The host's own commands on a leaf's file stand right after Open.
    if (leaf)
        m_pMainFrame->addLeafActions(menu, path);
    QAction* copy = menu->addAction(tr("Copy &Path"), this,
                                    [path] { QApplication::clipboard()->setText(FilePaths::display(path)); });
    copy->setEnabled(!path.isEmpty());
    menu->addSeparator();
    menu->addAction(m_pDirectoryAction);
    menu->addAction(m_pRefreshAction);
    menu->popup(globalPos);
}

void WN_VariantTree::PickDirectory(bool refill)
{
    const QString chosen = m_pickFile(m_pMainFrame->dialogParent(),
                                      tr("Pick a file or a folder to set the current directory"), m_strCurMekDir);
    if (chosen.isEmpty())
        return;
    m_strCurMekDir = directoryOfChoice(chosen);
    m_pMainFrame->setTreeDirectory(m_strCurMekDir);
    if (refill)
        requestListing(false);
}

QList<QAction*> WN_VariantTree::viewActions() const { return {m_pDirectoryAction, m_pRefreshAction, m_pFindAction}; }

void WN_VariantTree::setDirectoryForRun(const QString& directory)
{
    m_strCurMekDir = normalizedDirectory(directory);
    requestListing(false);
}
