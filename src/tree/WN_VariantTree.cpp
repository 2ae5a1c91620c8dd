#include "WN_VariantTree.h"

#include "VariantListing.h"
#include "VariantTreeHost.h"
#include "WN_VariantTreeCtrl.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace {

const QString kNoDirectory = QString::fromLatin1(kNoDirectorySet.data(), qsizetype(kNoDirectorySet.size()));

// The listing takes UTF-8 paths everywhere; on Unix the file system's own bytes.
std::string toListingPath(const QString& path)
{
#ifdef _WIN32
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QString fromListingPath(const std::string& path)
{
#ifdef _WIN32
    return QString::fromStdString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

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
    QString path = chosen;
    if (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\')))
        path = QFileInfo(path).absoluteFilePath();
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.left(separator + 1);
}

// The whole tree below a detached root, so that it enters the view in one insertion.
QTreeWidgetItem* buildTree(const WN_VariantTreeCtrl& tree, const VariantListing& listing, const QString& rootText)
{
    const auto newItem = [&tree](const QString& text) { return tree.newItem(text); };
    QTreeWidgetItem* root = newItem(rootText);
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(qsizetype(listing.nodes.size()));
    for (const ChassisNode& chassis : listing.nodes) {
        QTreeWidgetItem* node = newItem(QString::fromStdString(chassis.text));
        QList<QTreeWidgetItem*> leaves;
        leaves.reserve(qsizetype(chassis.leaves.size()));
        for (const VariantLeaf& leaf : chassis.leaves) {
            const std::string_view text(leaf.text);
            QTreeWidgetItem* item =
                newItem(QString::fromLatin1(text.data(), qsizetype(leaf.variantNameLength))
                        + fromListingPath(std::string(text.substr(leaf.variantNameLength))));
            item->setData(0, WN_VariantTreeCtrl::kFileNameRole, fromListingPath(leaf.fileName));
            leaves.append(item);
        }
        node->addChildren(leaves);
        nodes.append(node);
    }
    root->addChildren(nodes);
    return root;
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
    FileOrFolderDialog(QWidget* parent, const QString& title, const QString& start)
        : QFileDialog(parent, title, start)
    {
        setObjectName(QStringLiteral("VariantTreeDirectoryDialog"));
        setFileMode(ExistingFile); // no filter: every file is listed
        setOption(DontUseNativeDialog); // a native dialog would not let accept() see folders
        setLabelText(FileName, tr("File or folder:"));
        resize(std::max(width(), 800), std::max(height(), 500));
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
        return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QString();
    };
}

WN_VariantTree::WN_VariantTree(VariantTreeHost* pMainFrame, QWidget* parent, VariantTreeStart start)
    : QDockWidget(tr("Variant Tree"), parent)
    , m_pMainFrame(pMainFrame)
    , m_pTreeCtrl(new WN_VariantTreeCtrl(this))
    , m_pickFile(start.pickFile ? std::move(start.pickFile) : filePickerDialog())
    , m_pDirectoryAction(new QAction(tr("Variant Tree &Directory..."), this))
{
    setObjectName(QStringLiteral("VariantTree"));
    // No close button and no floating: the pane is always there, at the left.
    setFeatures(NoDockWidgetFeatures);
    setAllowedAreas(Qt::LeftDockWidgetArea);
    // The dock's splitter sets the width; sizeHint gives the first one.
    setMinimumWidth(kMinimumWidth);
    auto* contents = new PaneContents(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pTreeCtrl);
    setWidget(contents);

    m_pDirectoryAction->setObjectName(QStringLiteral("VariantTreeDirectory"));
    m_pDirectoryAction->setStatusTip(tr("Choose the directory that the Variant Tree lists"));
    connect(m_pDirectoryAction, &QAction::triggered, this, [this] { PickDirectory(true); });

    m_strCurMekDir = normalizedDirectory(start.directory.isEmpty() ? m_pMainFrame->treeDirectory() : start.directory);
    FillTree();
}

void WN_VariantTree::AskFirstDirectory()
{
    if (m_strCurMekDir == kNoDirectory)
        PickDirectory(true);
}

WN_VariantTree::~WN_VariantTree() = default;

void WN_VariantTree::FillTree()
{
    const VariantListing listing = listVariants(toListingPath(m_strCurMekDir));

    m_pTreeCtrl->setUpdatesEnabled(false);
    m_pTreeCtrl->clear();
    QTreeWidgetItem* root = buildTree(*m_pTreeCtrl, listing, m_strCurMekDir); // the placeholder when none is set
    m_pTreeCtrl->addTopLevelItem(root);
    root->setExpanded(true);
    m_pTreeCtrl->updateContentWidth();
    m_pTreeCtrl->setCurrentItem(nullptr);
    m_pTreeCtrl->clearSelection();
    m_pTreeCtrl->setUpdatesEnabled(true);
}

void WN_VariantTree::OpenSelected()
{
    const QList<QTreeWidgetItem*> selected = m_pTreeCtrl->selectedItems();
    if (selected.isEmpty())
        return;
    // The real name, not the lower-cased one in the text: case-sensitive file systems and
    // names with parentheses open too.
    const QVariant fileName = selected.first()->data(0, WN_VariantTreeCtrl::kFileNameRole);
    if (!fileName.isValid())
        return;
    m_pMainFrame->openDocumentFile(m_strCurMekDir + fileName.toString());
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
        FillTree();
}

QList<QAction*> WN_VariantTree::viewActions() const { return {m_pDirectoryAction}; }

void WN_VariantTree::setDirectoryForRun(const QString& directory)
{
    m_strCurMekDir = normalizedDirectory(directory);
    FillTree();
}
