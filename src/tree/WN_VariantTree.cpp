#include "WN_VariantTree.h"

#include "AfterFirstPaint.h"

#include "VariantListing.h"
#include "VariantTreeHost.h"
#include "WN_VariantTreeCtrl.h"

#include "FileDialogs.h"
#include "FilePaths.h"
#include "FileText.h"
#include "MechVariant.h"
#include "MekPaths.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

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

// Item data: a chassis node's index, so its state survives a refill.
constexpr int kChassisRole = Qt::UserRole + 2;

// Listing slices give way to the event loop this often; big folders show their progress.
constexpr qint64 kSliceBudgetNs = 8'000'000;
constexpr std::size_t kProgressFrom = 300;
// Directory events of one burst wait for each other this long; every file's size and times
// are compared within a second as well.
constexpr int kCoalesceMs = 100;
constexpr int kPollIntervalMs = 100;
constexpr int kPollRounds = 8; // ticks per sweep of every file

// What a file was when it was read: a rewrite in place changes its size or its times, a
// replacement (saved as a new file and renamed over the old) its inode.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
};

bool isDirectory(const std::string& path)
{
#ifndef _WIN32
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#else
    return QFileInfo(QString::fromStdString(path)).isDir();
#endif
}

FileStamp stampOf(const std::string& path)
{
    FileStamp stamp;
#ifndef _WIN32
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.mtimeNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.ctimeNs = qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    stamp.inode = info.st_ino;
#else
    const QFileInfo info(QString::fromStdString(path));
    stamp.exists = info.exists();
    stamp.size = info.size();
    stamp.mtimeNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
#endif
    return stamp;
}

// The small mark of a leaf to look at: a yellow triangle with an exclamation mark.
QIcon warningMark(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath triangle;
    triangle.moveTo(s / 2, 1);
    triangle.lineTo(s - 1, s - 1.5);
    triangle.lineTo(1, s - 1.5);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1));
    painter.setBrush(QColor(0xff, 0xc8, 0x1e));
    painter.drawPath(triangle);
    painter.setPen(QPen(Qt::black, std::max(1.0, s / 9)));
    painter.drawLine(QPointF(s / 2, s * 0.35), QPointF(s / 2, s * 0.62));
    painter.drawPoint(QPointF(s / 2, s * 0.76));
    return QIcon(pixmap);
}

QIcon blankMark(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

// A leaf: its file's real name (bytes), its sort key and the facts of its variant, from which
// the tooltip and the warning mark are made when they are asked for.
class LeafItem : public QTreeWidgetItem {
public:
    explicit LeafItem(VariantLeaf&& leaf) { update(std::move(leaf)); }

    void update(VariantLeaf&& leaf)
    {
        const std::string_view text(leaf.text);
        setText(0, fromFileText(text.substr(0, leaf.variantNameLength))
                       + FilePaths::display(fromListingPath(std::string(text.substr(leaf.variantNameLength)))));
        fileName = std::move(leaf.fileName);
        sortKey = std::move(leaf.text);
        facts = std::move(leaf.facts);
        m_widthGeneration = -1;
        m_filterText.clear();
        shown = true; // out of the tree and back, it is shown again
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0) {
            switch (role) {
            case Qt::ToolTipRole:
                return toolTip();
            case Qt::DecorationRole:
                if (facts.known) {
                    static const QIcon warning = warningMark(16);
                    static const QIcon blank = blankMark(16);
                    return facts.warns() ? warning : blank;
                }
                break;
            case WN_VariantTreeCtrl::kFileNameRole:
                return fromListingPath(fileName);
            case WN_VariantTreeCtrl::kTextWidthRole:
                // Measured when first shown: thousands of leaves stay folded away.
                if (const auto* tree = qobject_cast<const WN_VariantTreeCtrl*>(treeWidget())) {
                    if (m_widthGeneration != tree->fontGeneration()) {
                        m_width = tree->measure(text(0));
                        m_widthGeneration = tree->fontGeneration();
                    }
                    return m_width;
                }
                return QVariant();
            default:
                break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }

    // Works out now what the first keystroke in the filter and the first showing would.
    void warm() const
    {
        filterText();
        data(0, WN_VariantTreeCtrl::kTextWidthRole);
    }

    // The node's text and the leaf's, case-folded, for the filter.
    const QString& filterText() const
    {
        if (m_filterText.isEmpty())
            m_filterText = ((parent() ? parent()->text(0) : QString()) + QLatin1Char(' ') + text(0)).toCaseFolded();
        return m_filterText;
    }

    QString toolTip() const
    {
        QStringList lines;
        for (const std::string& line : describeFacts(facts))
            lines << QString::fromStdString(line);
        return lines.join(QLatin1Char('\n'));
    }

    std::string fileName; // the directory's bytes
    std::string sortKey;
    VariantFacts facts;
    bool shown = true; // what the filter last decided; asking the view is slow

private:
    mutable int m_width = 0;
    mutable int m_widthGeneration = -1;
    mutable QString m_filterText;
};

LeafItem* asLeaf(QTreeWidgetItem* item) { return item ? dynamic_cast<LeafItem*>(item) : nullptr; }

QTreeWidgetItem* newNode(const WN_VariantTreeCtrl& tree, int chassis, const std::string& text)
{
    QTreeWidgetItem* node = tree.newItem(QString::fromStdString(text));
    node->setData(0, kChassisRole, chassis);
    return node;
}

// What the dock holds. The dock's first width comes from its contents' size hint.
class PaneContents : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return QSize(WN_VariantTree::kPaneWidth, QWidget::sizeHint().height()); }
};

// The file-open dialog that also takes a folder: a folder typed or selected and confirmed is
// the answer, where the plain dialog would step into it; a double-click still steps in. So an
// empty folder can be chosen too.
class FileOrFolderDialog : public QFileDialog {
public:
    FileOrFolderDialog(QWidget* parent, const QString& title, const QString& start) : QFileDialog(parent, title, start)
    {
        setObjectName(QStringLiteral("VariantTreeDirectoryDialog"));
        setFileMode(ExistingFile);      // no filter: every file is listed
        setOption(DontUseNativeDialog); // a native dialog would not let accept() see folders
        setLabelText(FileName, tr("File or folder:"));
    }

    QString chosen() const { return m_chosen; }

    void accept() override
    {
        const QStringList selected = selectedFiles();
        if (selected.size() == 1 && QFileInfo(selected.first()).isDir()) {
            m_chosen = selected.first();
            done(Accepted);
            return;
        }
        QFileDialog::accept();
        if (result() == Accepted && !selectedFiles().isEmpty())
            m_chosen = selectedFiles().first();
    }

private:
    QString m_chosen;
};

} // namespace

PickFileDialog filePickerDialog()
{
    return [](QWidget* parent, const QString& title, const QString& startDirectory) {
        // The placeholder is no directory: the dialog then starts where the program runs.
        const QString start = QFileInfo(startDirectory).isDir() ? startDirectory : QString();
        FileOrFolderDialog dialog(parent, title, start);
        return FileDialogs::exec(dialog) == QDialog::Accepted ? dialog.chosen() : QString();
    };
}

struct WN_VariantTree::ListingJob {
    ListingJob(std::string dir, bool keep) : directory(std::move(dir)), builder(directory, true), keepView(keep) {}

    std::string directory; // the directory's bytes, ending in a separator
    std::vector<std::string> names;
    std::vector<std::size_t> order;
    std::size_t next = 0;
    VariantListingBuilder builder;
    MechVariant variant; // one record for the whole listing; Load resets it
    std::unordered_map<std::string, FileStamp> stamps;
    std::string path;
    bool keepView;
};

struct WN_VariantTree::LeafRecord {
    LeafItem* item = nullptr;
    FileStamp stamp;
};

struct WN_VariantTree::ViewState {
    bool rootExpanded = true;
    QList<int> expandedChassis;
    std::string selectedFile; // a leaf's name, or empty
    int selectedChassis = -1; // a node's chassis, or -1
    bool rootSelected = false;
    int vertical = 0;
    int horizontal = 0;
};

WN_VariantTree::WN_VariantTree(VariantTreeHost* pMainFrame, QWidget* parent, VariantTreeStart start)
    : QDockWidget(tr("Variant Tree"), parent), m_pMainFrame(pMainFrame), m_pTreeCtrl(new WN_VariantTreeCtrl(this)),
      m_pickFile(start.pickFile ? std::move(start.pickFile) : filePickerDialog()),
      m_pWatcher(new QFileSystemWatcher(this))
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
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(kCoalesceMs);
    connect(&m_changeTimer, &QTimer::timeout, this, &WN_VariantTree::applyChanges);
    m_warmTimer.setInterval(0);
    connect(&m_warmTimer, &QTimer::timeout, this, &WN_VariantTree::warmSlice);
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &WN_VariantTree::pollSlice);
    connect(m_pWatcher, &QFileSystemWatcher::directoryChanged, this, &WN_VariantTree::onDirectoryEvent);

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
    m_pFindAction->setStatusTip(tr("Type words to show only the variants that contain them all"));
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
    runAfterFirstPaint(this, [filter = m_pFilter] { filter->setClearButtonEnabled(true); });
    m_pFilter->installEventFilter(this);
    connect(m_pFilter, &QLineEdit::textChanged, this, &WN_VariantTree::applyFilter);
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
        m_leaves.clear();
        m_pollOrderStale = true;
        m_pTreeCtrl->clear();
        QTreeWidgetItem* top = m_pTreeCtrl->newItem(FilePaths::display(m_strCurMekDir));
        m_pTreeCtrl->addTopLevelItem(top);
        top->setExpanded(true);
        m_pTreeCtrl->updateContentWidth();
        updateCount();
    }
    if (!m_painted) {
        m_listingPending = true;
        m_pendingKeepView = m_pendingKeepView || keepView;
        return;
    }
    startListing(keepView);
}

void WN_VariantTree::startListing(bool keepView)
{
    m_listingPending = false;
    m_pendingKeepView = false;
    m_changedWhileListing = false;
    m_changeTimer.stop();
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
        job.stamps[name] = stampOf(job.path);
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
    for (auto& [name, record] : m_leaves)
        record.stamp = job->stamps[name];
    m_pProgressRow->hide();
    watchDirectory();
    m_warmNext = 0;
    m_warmTimer.start();
    Q_EMIT listingFinished();
    if (m_changedWhileListing) {
        m_namesChanged = true; // rewrites during the listing the timer finds by their stamps
        m_changeTimer.start();
    }
}

void WN_VariantTree::applyListing(VariantListing& listing, bool keepView)
{
    const ViewState state = keepView ? saveViewState() : ViewState{};
    m_pTreeCtrl->setUpdatesEnabled(false);
    m_pTreeCtrl->clear();
    m_leaves.clear();
    m_pollOrderStale = true;
    // Missing already at the start of the listing, it is looked for as it would be once gone.
    m_directoryMissing = m_strCurMekDir != kNoDirectory && !isDirectory(directoryBytes());

    QTreeWidgetItem* top = m_pTreeCtrl->newItem(FilePaths::display(m_strCurMekDir)); // the placeholder when none is set
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(qsizetype(listing.nodes.size()));
    m_leaves.reserve(listing.leafCount());
    for (ChassisNode& chassis : listing.nodes) {
        QTreeWidgetItem* node = newNode(*m_pTreeCtrl, chassis.chassisIndex, chassis.text);
        QList<QTreeWidgetItem*> leaves;
        leaves.reserve(qsizetype(chassis.leaves.size()));
        for (VariantLeaf& leaf : chassis.leaves) {
            const std::string name = leaf.fileName;
            auto* item = new LeafItem(std::move(leaf));
            m_leaves[name].item = item;
            leaves.append(item);
        }
        node->addChildren(leaves);
        nodes.append(node);
    }
    top->addChildren(nodes);
    m_pTreeCtrl->addTopLevelItem(top);
    top->setExpanded(true);
    if (keepView) {
        restoreViewState(state);
    } else {
        m_pTreeCtrl->setCurrentItem(nullptr);
        m_pTreeCtrl->clearSelection();
        m_expandedBeforeFilter.clear();
        m_filtering = false;
    }
    // Kept, a filter still knows the nodes the user had open before it.
    applyFilter();
    m_pTreeCtrl->updateContentWidth();
    m_pTreeCtrl->setUpdatesEnabled(true);
    if (keepView) {
        m_pTreeCtrl->verticalScrollBar()->setValue(state.vertical);
        m_pTreeCtrl->horizontalScrollBar()->setValue(state.horizontal);
    }
}

WN_VariantTree::ViewState WN_VariantTree::saveViewState() const
{
    ViewState state;
    QTreeWidgetItem* top = root();
    if (!top)
        return state;
    state.rootExpanded = top->isExpanded();
    for (int n = 0; n < top->childCount(); ++n) {
        if (top->child(n)->isExpanded())
            state.expandedChassis << top->child(n)->data(0, kChassisRole).toInt();
    }
    const QList<QTreeWidgetItem*> selected = m_pTreeCtrl->selectedItems();
    if (!selected.isEmpty()) {
        if (LeafItem* leaf = asLeaf(selected.first()))
            state.selectedFile = leaf->fileName;
        else if (selected.first() == top)
            state.rootSelected = true;
        else
            state.selectedChassis = selected.first()->data(0, kChassisRole).toInt();
    }
    state.vertical = m_pTreeCtrl->verticalScrollBar()->value();
    state.horizontal = m_pTreeCtrl->horizontalScrollBar()->value();
    return state;
}

void WN_VariantTree::restoreViewState(const ViewState& state)
{
    QTreeWidgetItem* top = root();
    top->setExpanded(state.rootExpanded);
    QTreeWidgetItem* selected = state.rootSelected ? top : nullptr;
    for (int n = 0; n < top->childCount(); ++n) {
        QTreeWidgetItem* node = top->child(n);
        const int chassis = node->data(0, kChassisRole).toInt();
        if (state.expandedChassis.contains(chassis))
            node->setExpanded(true);
        if (chassis == state.selectedChassis)
            selected = node;
    }
    if (!state.selectedFile.empty()) {
        const auto found = m_leaves.find(state.selectedFile);
        if (found != m_leaves.end())
            selected = found->second.item;
    }
    if (selected)
        m_pTreeCtrl->setCurrentItem(selected);
    else
        m_pTreeCtrl->clearSelection();
}

// ---- staying current ---------------------------------------------------------------------

void WN_VariantTree::watchDirectory()
{
    if (!m_pWatcher->directories().isEmpty())
        m_pWatcher->removePaths(m_pWatcher->directories());
    if (m_strCurMekDir == kNoDirectory) {
        m_pollTimer.stop();
        return;
    }
    // The parent too: it sees the directory itself go and come back. (The watcher takes
    // names Qt can encode: a directory whose name is not UTF-8 is only compared on the timer.)
    const std::string directory = watchedDirectory();
    const std::size_t separator = directory.find_last_of("/\\");
    const std::string parent =
        separator == std::string::npos ? std::string(".") : directory.substr(0, std::max<std::size_t>(separator, 1));
    QStringList paths;
    if (isDirectory(directory))
        paths << QFile::decodeName(QByteArray::fromStdString(directory));
    if (parent != directory && isDirectory(parent))
        paths << QFile::decodeName(QByteArray::fromStdString(parent));
    if (!paths.isEmpty())
        m_pWatcher->addPaths(paths);
    m_pollTimer.start();
}

std::string WN_VariantTree::watchedDirectory() const
{
    std::string directory = directoryBytes();
    while (directory.size() > 1 && isPathSeparator(directory.back()))
        directory.pop_back();
    return directory;
}

void WN_VariantTree::onDirectoryEvent(const QString& path)
{
    // The parent's events matter only when they are about the directory itself, which
    // applyChanges sees by its absence or return; its other files are none of the tree's.
    if (QFile::encodeName(path) == QByteArray::fromStdString(watchedDirectory()))
        m_namesChanged = true;
    if (!m_changeTimer.isActive())
        m_changeTimer.start();
}

void WN_VariantTree::pollSlice()
{
    if (m_job)
        return;
    // A directory that is gone is looked for too: its parent may be gone as well, or not
    // watchable, and a folder moved into its place sends the parent's event only.
    if (m_directoryMissing) {
        if (isDirectory(directoryBytes()) && !m_changeTimer.isActive())
            m_changeTimer.start();
        return;
    }
    if (m_leaves.empty())
        return;
    if (m_pollOrderStale) {
        m_pollOrder.clear();
        m_pollOrder.reserve(m_leaves.size());
        for (const auto& entry : m_leaves)
            m_pollOrder.push_back(entry.first);
        m_pollNext = 0;
        m_pollOrderStale = false;
    }
    const std::size_t count = (m_pollOrder.size() + kPollRounds - 1) / kPollRounds;
    std::string path = directoryBytes();
    const std::size_t directoryLength = path.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_pollNext >= m_pollOrder.size())
            m_pollNext = 0;
        const std::string& name = m_pollOrder[m_pollNext++];
        const auto found = m_leaves.find(name);
        path.resize(directoryLength);
        path.append(name);
        if (found != m_leaves.end() && stampOf(path) != found->second.stamp) {
            m_suspects.insert(name);
            if (!m_changeTimer.isActive())
                m_changeTimer.start();
        }
    }
}

void WN_VariantTree::warmSlice()
{
    // A few hundred leaves a turn of the event loop, while the user looks at the new tree.
    QTreeWidgetItem* top = root();
    std::size_t index = 0;
    std::size_t done = 0;
    for (int n = 0; top && n < top->childCount(); ++n) {
        QTreeWidgetItem* node = top->child(n);
        if (index + std::size_t(node->childCount()) <= m_warmNext) {
            index += std::size_t(node->childCount());
            continue;
        }
        for (int l = int(m_warmNext - index); l < node->childCount() && done < 500; ++l, ++done)
            static_cast<const LeafItem*>(node->child(l))->warm();
        m_warmNext += done;
        return;
    }
    m_warmTimer.stop();
}

void WN_VariantTree::showMissingDirectory()
{
    if (m_directoryMissing)
        return;
    m_directoryMissing = true;
    m_leaves.clear();
    m_pollOrderStale = true;
    QTreeWidgetItem* top = root();
    qDeleteAll(top->takeChildren());
    m_pTreeCtrl->updateContentWidth();
    updateCount();
}

void WN_VariantTree::updateFromDirectory()
{
    m_namesChanged = true;
    m_checkEveryFile = true;
    applyChanges();
}

void WN_VariantTree::applyChanges()
{
    if (m_job) {
        m_changedWhileListing = true;
        return;
    }
    const bool namesChanged = std::exchange(m_namesChanged, false);
    const bool checkEveryFile = std::exchange(m_checkEveryFile, false);
    std::unordered_set<std::string> suspects = std::exchange(m_suspects, {});
    if (m_strCurMekDir == kNoDirectory)
        return;
    const std::string directory = directoryBytes();
    if (!isDirectory(directory)) {
        showMissingDirectory();
        watchDirectory(); // the parent may have come or gone as well
        return;
    }
    if (m_directoryMissing) {
        requestListing(true);
        return;
    }
    if (!m_pWatcher->directories().contains(QFile::decodeName(QByteArray::fromStdString(watchedDirectory()))))
        watchDirectory(); // back again: inotify forgot the old one

    // A directory event: names that came or went. The timer: files whose size, times or
    // inode moved. Only those are read again.
    std::vector<std::string> names;
    std::vector<std::string> removed;
    std::vector<std::pair<std::string, FileStamp>> changed; // added or rewritten
    std::string path = directory;
    const auto stamped = [&path, &directory](const std::string& name) {
        path.resize(directory.size());
        path.append(name);
        return stampOf(path);
    };
    if (namesChanged) {
        std::error_code error;
        names = readVariantNames(directory, error);
        const std::unordered_set<std::string> present(names.begin(), names.end());
        for (const auto& entry : m_leaves) {
            if (!present.count(entry.first))
                removed.push_back(entry.first);
        }
        for (const std::string& name : names) {
            const auto found = m_leaves.find(name);
            if (found == m_leaves.end()) {
                changed.emplace_back(name, stamped(name));
            } else if (checkEveryFile || suspects.count(name)) {
                const FileStamp stamp = stamped(name);
                if (stamp != found->second.stamp)
                    changed.emplace_back(name, stamp);
            }
        }
    } else {
        for (const std::string& name : suspects) {
            const auto found = m_leaves.find(name);
            if (found == m_leaves.end())
                continue;
            const FileStamp stamp = stamped(name);
            if (!stamp.exists)
                removed.push_back(name); // gone before its directory event came
            else if (stamp != found->second.stamp)
                changed.emplace_back(name, stamp);
        }
    }
    if (removed.empty() && changed.empty())
        return;
    // Reading most of the files again costs what a full listing costs; that keeps the view too.
    if (changed.size() > std::max<std::size_t>(64, m_leaves.size() / 2)) {
        requestListing(true);
        return;
    }

    const ViewState state = saveViewState();
    m_pTreeCtrl->setUpdatesEnabled(false);
    for (const std::string& name : removed) {
        QTreeWidgetItem* item = m_leaves[name].item;
        QTreeWidgetItem* node = item->parent();
        delete item;
        if (node && node->childCount() == 0)
            delete node;
        m_leaves.erase(name);
    }
    MechVariant variant;
    for (const auto& [name, stamp] : changed) {
        path.resize(directory.size());
        path.append(name);
        const int loaded = variant.Load(path.c_str());
        VariantLeaf leaf = makeLeaf(name, variant, loaded, true);
        const int chassis = listedChassisOf(name);
        QTreeWidgetItem* node = nodeFor(chassis);
        LeafRecord& record = m_leaves[name];
        record.stamp = stamp;
        if (record.item) {
            node = record.item->parent();
            node->removeChild(record.item);
            record.item->update(std::move(leaf));
        } else {
            record.item = new LeafItem(std::move(leaf));
        }
        insertLeafSorted(node, record.item);
    }
    m_pollOrderStale = true;
    if (namesChanged)
        orderNodesAsTheWalk(names); // only new names bring new nodes
    restoreViewState(state);
    applyFilter();
    m_pTreeCtrl->updateContentWidth();
    m_pTreeCtrl->setUpdatesEnabled(true);
    m_pTreeCtrl->verticalScrollBar()->setValue(state.vertical);
    m_pTreeCtrl->horizontalScrollBar()->setValue(state.horizontal);
}

QTreeWidgetItem* WN_VariantTree::nodeFor(int chassis)
{
    QTreeWidgetItem* top = root();
    for (int n = 0; n < top->childCount(); ++n) {
        if (top->child(n)->data(0, kChassisRole).toInt() == chassis)
            return top->child(n);
    }
    // Placed where it belongs by orderNodesAsTheWalk.
    QTreeWidgetItem* node = newNode(*m_pTreeCtrl, chassis, std::string(chassisDisplayName(chassis)));
    top->addChild(node);
    return node;
}

void WN_VariantTree::insertLeafSorted(QTreeWidgetItem* node, QTreeWidgetItem* leaf)
{
    const std::string& key = asLeaf(leaf)->sortKey;
    int low = 0;
    int high = node->childCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (lessLeafText(key, asLeaf(node->child(middle))->sortKey))
            high = middle;
        else
            low = middle + 1;
    }
    node->insertChild(low, leaf);
}

void WN_VariantTree::orderNodesAsTheWalk(const std::vector<std::string>& names)
{
    // As a new listing would place them: in the order the walk first meets each chassis.
    std::vector<int> order;
    for (const std::size_t entry : walkOrder(names)) {
        const int chassis = listedChassisOf(names[entry]);
        if (std::find(order.begin(), order.end(), chassis) == order.end())
            order.push_back(chassis);
    }
    QTreeWidgetItem* top = root();
    bool inOrder = top->childCount() == int(order.size());
    for (int n = 0; inOrder && n < top->childCount(); ++n)
        inOrder = top->child(n)->data(0, kChassisRole).toInt() == order[std::size_t(n)];
    if (inOrder)
        return;
    QList<QTreeWidgetItem*> nodes = top->takeChildren();
    std::stable_sort(nodes.begin(), nodes.end(), [&order](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const auto rank = [&order](QTreeWidgetItem* node) {
            return std::find(order.begin(), order.end(), node->data(0, kChassisRole).toInt()) - order.begin();
        };
        return rank(a) < rank(b);
    });
    top->addChildren(nodes);
}

// ---- filter ------------------------------------------------------------------------------

void WN_VariantTree::applyFilter()
{
    const QStringList words = m_pFilter->text().toCaseFolded().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QTreeWidgetItem* top = root();
    if (!top)
        return;
    const bool filtering = !words.isEmpty();
    if (filtering && !m_filtering) {
        // Cleared again, the tree comes back as the user had opened it.
        m_expandedBeforeFilter.clear();
        for (int n = 0; n < top->childCount(); ++n) {
            if (top->child(n)->isExpanded())
                m_expandedBeforeFilter << top->child(n)->data(0, kChassisRole).toInt();
        }
    }
    const bool wasFiltering = m_filtering;
    m_filtering = filtering;
    if (!filtering && !wasFiltering) {
        updateCount();
        return;
    }

    const bool updates = m_pTreeCtrl->updatesEnabled();
    m_pTreeCtrl->setUpdatesEnabled(false);
    for (int n = 0; n < top->childCount(); ++n) {
        QTreeWidgetItem* node = top->child(n);
        bool anyShown = false;
        for (int l = 0; l < node->childCount(); ++l) {
            auto* item = static_cast<LeafItem*>(node->child(l));
            bool shown = true;
            if (filtering) {
                const QString& text = item->filterText();
                for (const QString& word : words) {
                    if (!text.contains(word)) {
                        shown = false;
                        break;
                    }
                }
            }
            if (item->shown != shown) {
                item->setHidden(!shown);
                item->shown = shown;
            }
            anyShown = anyShown || shown;
        }
        if (node->isHidden() == anyShown)
            node->setHidden(!anyShown);
        const bool expand = filtering ? anyShown : m_expandedBeforeFilter.contains(node->data(0, kChassisRole).toInt());
        if (node->isExpanded() != expand)
            node->setExpanded(expand);
    }
    if (!filtering)
        m_expandedBeforeFilter.clear();
    m_pTreeCtrl->updateContentWidth();
    m_pTreeCtrl->setUpdatesEnabled(updates);
    updateCount();
}

void WN_VariantTree::updateCount() { m_pCount->setText(countText()); }

QString WN_VariantTree::countText() const
{
    int shown = 0;
    int all = 0;
    if (QTreeWidgetItem* top = root()) {
        for (int n = 0; n < top->childCount(); ++n) {
            QTreeWidgetItem* node = top->child(n);
            all += node->childCount();
            if (!m_filtering) {
                shown += node->childCount();
                continue;
            }
            for (int l = 0; l < node->childCount(); ++l)
                shown += static_cast<const LeafItem*>(node->child(l))->shown ? 1 : 0;
        }
    }
    return QStringLiteral("%1/%2").arg(shown).arg(all);
}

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
