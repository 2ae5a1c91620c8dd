#include "WN_VariantTree.h"

#include "VariantListing.h"
#include "VariantTreeHost.h"
#include "WN_VariantTreeCtrl.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTreeWidgetItem>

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

// Everything up to and including the last separator of a file's path.
QString directoryOfFile(const QString& filePath)
{
    QString path = filePath;
    if (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\')))
        path = QFileInfo(path).absoluteFilePath();
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.left(separator + 1);
}

QTreeWidgetItem* newItem(const QString& text)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    return item;
}

// The whole tree below a detached root, so that it enters the view in one insertion.
QTreeWidgetItem* buildTree(const VariantListing& listing, const QString& rootText)
{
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

} // namespace

PickFileDialog filePickerDialog()
{
    return [](QWidget* parent, const QString& title, const QString& startDirectory) {
        // The placeholder is no directory: the dialog then starts where the program runs.
        const QString start = QFileInfo(startDirectory).isDir() ? startDirectory : QString();
        return QFileDialog::getOpenFileName(parent, title, start); // no filter: every file is listed
    };
}

WN_VariantTree::WN_VariantTree(VariantTreeHost* pMainFrame, QWidget* parent, VariantTreeStart start)
    : QDockWidget(tr("Variant Tree"), parent)
    , m_pMainFrame(pMainFrame)
    , m_pTreeCtrl(new WN_VariantTreeCtrl(this))
    , m_pickFile(start.pickFile ? std::move(start.pickFile) : filePickerDialog())
{
    setObjectName(QStringLiteral("VariantTree"));
    // No close button and no floating: the pane is always there, at the left.
    setFeatures(NoDockWidgetFeatures);
    setAllowedAreas(Qt::LeftDockWidgetArea);
    setFixedWidth(kPaneWidth);
    setWidget(m_pTreeCtrl);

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
    QTreeWidgetItem* root = buildTree(listing, m_strCurMekDir); // the placeholder when none is set
    m_pTreeCtrl->addTopLevelItem(root);
    root->setExpanded(true);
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
    const QString chosen = m_pickFile(m_pMainFrame->dialogParent(), tr("Pick a file to set the current directory"),
                                      m_strCurMekDir);
    if (chosen.isEmpty())
        return;
    m_strCurMekDir = directoryOfFile(chosen);
    m_pMainFrame->setTreeDirectory(m_strCurMekDir);
    if (refill)
        FillTree();
}

void WN_VariantTree::setDirectoryForRun(const QString& directory)
{
    m_strCurMekDir = normalizedDirectory(directory);
    FillTree();
}
