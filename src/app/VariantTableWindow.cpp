/*
 * Shows the tree's variants as a sortable table that shares the tree's criteria, with menus to
 * open, compare and copy paths and an export of what is shown. Data comes from the tree:
 * listingChanged leads to refresh(), which hands the model new rows, and criteriaChanged to
 * showCriteria(), which filters them. A model reset empties the view's selection, so two slots
 * around it carry the selection across by file. The heading holds the columns' order and
 * visibility; these are saved to the settings when the user changes them and read back in the
 * constructor.
 */
#include "VariantTableWindow.h"

// The core's headers first: Qt's keyword macros would swallow the record's `slots`.
#include "Compare.h"

#include "AppSettings.h"
#include "CriteriaLine.h"
#include "FilePaths.h"
#include "PdfExport.h"
#include "PrintService.h"
#include "VariantCsv.h"
#include "VariantListing.h"
#include "VariantTableModel.h"
#include "WN_VariantTree.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace {

// The column number is also the index into kVariantColumns, so it must come from the model or the
// heading. The id, not the number, is what the settings store.
QString idOf(int column)
{
    const std::string_view id = kVariantColumns[static_cast<std::size_t>(column)].id;
    return QString::fromLatin1(id.data(), qsizetype(id.size()));
}

} // namespace

// The window keeps `tree` and a reference to `settings` for as long as it lives, so both must
// outlive it.
VariantTableWindow::VariantTableWindow(WN_VariantTree* tree, AppSettings& settings, Host host, QWidget* parent)
    : QWidget(parent), m_pTree(tree), m_settings(settings), m_host(std::move(host)),
      m_pModel(new VariantTableModel(this)), m_pCriteria(new QLineEdit(this)), m_pCount(new QLabel(this)),
      m_pView(new QTableView(this))
{
    setObjectName(QStringLiteral("VariantTable"));
    setWindowTitle(tr("Variant Table"));
    // Closing destroys the window, so a pointer to it is good only until then.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* criteriaRow = new QHBoxLayout;
    m_pCriteria->setObjectName(QStringLiteral("VariantTableCriteria"));
    m_pCriteria->setPlaceholderText(tr("Criteria, e.g. tons:75-100 jump>0 has:gauss"));
    m_pCriteria->setClearButtonEnabled(true);
    m_pCount->setObjectName(QStringLiteral("VariantTableCount"));
    m_pCount->setToolTip(tr("Variants shown / variants listed"));
    criteriaRow->addWidget(m_pCriteria, 1);
    criteriaRow->addWidget(m_pCount);
    layout->addLayout(criteriaRow);
    layout->addWidget(m_pView, 1);

    m_pView->setObjectName(QStringLiteral("VariantTableView"));
    m_pView->setModel(m_pModel);
    m_pView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pView->setWordWrap(false);
    m_pView->verticalHeader()->hide();
    // One line per row, whatever the font: a row's height is not measured from its cells.
    m_pView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pView->verticalHeader()->setDefaultSectionSize(m_pView->fontMetrics().height() + 6);
    QHeaderView* heading = m_pView->horizontalHeader();
    heading->setSectionsMovable(true);
    heading->setHighlightSections(false);
    // Unsorted until a heading is clicked: the listing's order.
    heading->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the indicator's column, which is why the indicator is
    // cleared first.
    m_pView->setSortingEnabled(true);
    heading->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(heading, &QHeaderView::customContextMenuRequested, this,
            [this, heading](const QPoint& at) { showColumnMenu(heading->mapToGlobal(at)); });
    connect(heading, &QHeaderView::sectionMoved, this, &VariantTableWindow::saveColumns);
    m_pView->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in its viewport's coordinates, so it is mapped from the
    // viewport and not from the view, which includes the headings.
    connect(m_pView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showContextMenu(m_pView->viewport()->mapToGlobal(at)); });
    connect(m_pView, &QAbstractItemView::activated, this, [this](const QModelIndex& index) { openRow(index.row()); });

    // At this signal the model still has its old rows, so the selected indexes can be turned into
    // file names.
    connect(m_pModel, &QAbstractItemModel::modelAboutToBeReset, this, &VariantTableWindow::rememberSelection);
    // Connected after setModel(), so the view and its selection model have dealt with the reset
    // before the selection is put back. Connected earlier, the restored selection would be cleared
    // again.
    connect(m_pModel, &QAbstractItemModel::modelReset, this, &VariantTableWindow::restoreSelection);
    // One criteria for the tree and the table: what is typed here goes to the tree's line,
    // which reads it once and tells both lists. Put back on this line, the text is the same and
    // goes no further.
    connect(m_pCriteria, &QLineEdit::textChanged, m_pTree, &WN_VariantTree::setCriteriaText);
    connect(m_pTree, &WN_VariantTree::criteriaChanged, this, &VariantTableWindow::showCriteria);
    connect(m_pTree, &WN_VariantTree::listingChanged, this, &VariantTableWindow::refresh);

    // The signals report only later changes, so the stored columns, the criteria and the listing
    // as they are now are fetched once by hand.
    restoreColumns();
    showCriteria();
    refresh();
    // Each heading whole; the names and the weapons wider, without measuring thousands of rows.
    const QFontMetrics metrics = heading->fontMetrics();
    const int em = metrics.horizontalAdvance(QLatin1Char('M'));
    for (int column = 0; column < m_pModel->columnCount(); ++column)
        m_pView->setColumnWidth(
            column, metrics.horizontalAdvance(m_pModel->headerData(column, Qt::Horizontal).toString()) + 2 * em);
    // These replace the widths just set for six columns. With an M 10 pixels wide, File gets 130
    // pixels. A hidden column keeps its width for when it is shown.
    for (const auto& [column, ems] : {std::pair{VariantColumn::File, 13}, std::pair{VariantColumn::Chassis, 11},
                                      std::pair{VariantColumn::Variant, 17}, std::pair{VariantColumn::Weapons, 20},
                                      std::pair{VariantColumn::Verdict, 12}, std::pair{VariantColumn::Reason, 20}})
        m_pView->setColumnWidth(int(column), ems * em);
    resize(900, 500);
}

VariantTableWindow::~VariantTableWindow() = default;

// Flattens the listing, chassis by chassis, into one row per leaf. The rows are copied, so the
// model does not depend on the tree's listing afterwards.
void VariantTableWindow::refresh()
{
    std::vector<VariantTableModel::Row> rows;
    const VariantListing& listing = m_pTree->listing();
    rows.reserve(listing.leafCount());
    for (const ChassisNode& node : listing.nodes)
        for (const VariantLeaf& leaf : node.leaves)
            rows.push_back(leaf.row);
    m_pModel->setRows(std::move(rows));
    updateCount();
}

void VariantTableWindow::showCriteria()
{
    // Only when it differs: typed here, the text is this line's already, and a new text would
    // move the cursor to the end.
    const QString text = m_pTree->filterLine()->text();
    if (m_pCriteria->text() != text)
        m_pCriteria->setText(text);
    // The line and the model both take the criteria as the tree has read them, so tree and table
    // filter by the same reading.
    CriteriaLine::show(m_pCriteria, m_pTree->criteria());
    m_pModel->setCriteria(m_pTree->criteria());
    updateCount();
}

// The first number counts the rows that meet the criteria, the second those of the whole listing:
// 12/340.
void VariantTableWindow::updateCount()
{
    m_pCount->setText(QStringLiteral("%1/%2").arg(m_pModel->rowCount()).arg(m_pModel->totalCount()));
}

// Files are remembered instead of rows, because indexes do not survive a reset and the same
// variant may come back in another place.
void VariantTableWindow::rememberSelection()
{
    m_selectedFiles.clear();
    for (const QModelIndex& index : m_pView->selectionModel()->selectedRows())
        m_selectedFiles.push_back(m_pModel->rowAt(index.row()).file);
    const QModelIndex current = m_pView->currentIndex();
    // An empty name records that there was no current cell; restoreSelection() then leaves the
    // current index alone.
    m_currentFile = current.isValid() ? m_pModel->rowAt(current.row()).file : std::string();
    m_currentColumn = current.isValid() ? current.column() : 0;
}

// A remembered file that is no longer in the table is passed over. The next reset remembers only
// what is then selected, so loosening the criteria later does not bring it back.
void VariantTableWindow::restoreSelection()
{
    // One pass over the rows, each run of selected rows one range: a whole table selected
    // stays cheap to put back.
    const std::unordered_set<std::string_view> selected(m_selectedFiles.begin(), m_selectedFiles.end());
    QItemSelection selection;
    const int last = m_pModel->columnCount() - 1;
    // Runs one step past the last row, so that a run reaching the end is closed too. With rows 2,
    // 3 and 5 of six selected, row 4 closes the range 2-3 and the extra step 6 closes 5-5.
    for (int row = 0, runStart = -1; row <= m_pModel->rowCount(); ++row) {
        const bool in = row < m_pModel->rowCount() && selected.count(m_pModel->rowAt(row).file) != 0;
        if (in && runStart < 0)
            runStart = row;
        if (!in && runStart >= 0) {
            selection.select(m_pModel->index(runStart, 0), m_pModel->index(row - 1, last));
            runStart = -1;
        }
    }
    QItemSelectionModel* model = m_pView->selectionModel();
    const int current = m_currentFile.empty() ? -1 : m_pModel->rowOfFile(m_currentFile);
    // NoUpdate moves the current cell without touching the selection, which the next call then
    // replaces as a whole.
    if (current >= 0)
        model->setCurrentIndex(m_pModel->index(current, m_currentColumn), QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect);
}

QStringList VariantTableWindow::selectedPaths() const
{
    QModelIndexList rows = m_pView->selectionModel()->selectedRows();
    // The selection model lists rows in no promised order. Sorting makes the result follow the
    // table from top to bottom, and Compare receives the paths in that order.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& index : rows)
        paths << m_pTree->pathOfFile(m_pModel->rowAt(index.row()).file);
    return paths;
}

void VariantTableWindow::openRow(int row)
{
    // An activated row can be opened only while it is in the table and the host gave a handler;
    // otherwise nothing happens.
    if (row >= 0 && row < m_pModel->rowCount() && m_host.open)
        m_host.open(m_pTree->pathOfFile(m_pModel->rowAt(row).file));
}

// The menu deletes itself when closed, so the returned pointer is good only while it is open.
QMenu* VariantTableWindow::showContextMenu(const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("VariantTableMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Read once and copied into the actions, so they work on the rows selected when the menu
    // opened, even if the listing is refreshed while it is up.
    const QStringList paths = selectedPaths();
    QAction* open = menu->addAction(tr("&Open"), this, [this, paths] {
        for (const QString& path : paths)
            m_host.open(path);
    });
    open->setEnabled(!paths.isEmpty());
    menu->setDefaultAction(open);
    QAction* compare = menu->addAction(tr("&Compare Selected"), this, [this, paths] { m_host.compare(paths); });
    compare->setEnabled(paths.size() >= 2 && paths.size() <= qsizetype(kMostCompared) && m_host.compare);
    compare->setStatusTip(tr("Compare 2 to %1 selected variants side by side").arg(kMostCompared));
    QAction* copy = menu->addAction(tr("Copy &Path"), this, [paths] {
        QStringList shown;
        for (const QString& path : paths)
            shown << FilePaths::display(path);
        QApplication::clipboard()->setText(shown.join(QLatin1Char('\n')));
    });
    copy->setEnabled(!paths.isEmpty());
    // Returns at once, without waiting for a choice, so whatever the actions need must be held by
    // them and not by this call.
    menu->popup(globalPos);
    return menu;
}

QMenu* VariantTableWindow::showColumnMenu(const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("VariantTableColumnMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QHeaderView* heading = m_pView->horizontalHeader();
    // Counted before the entries are made, because it decides whether a shown column may still be
    // switched off.
    const int shown = heading->count() - heading->hiddenSectionCount();
    // In the order shown, so the menu reads as the heading does.
    for (int visual = 0; visual < heading->count(); ++visual) {
        const int column = heading->logicalIndex(visual);
        QAction* action = menu->addAction(m_pModel->headerData(column, Qt::Horizontal).toString());
        action->setObjectName(idOf(column));
        action->setCheckable(true);
        action->setChecked(!heading->isSectionHidden(column));
        // The last column shown stays.
        action->setEnabled(heading->isSectionHidden(column) || shown > 1);
        // Connected after setChecked(), so that ticking the box for the present state does not
        // count as a change and write the settings.
        connect(action, &QAction::toggled, this, [this, column](bool on) { setColumnShown(column, on); });
    }
    menu->popup(globalPos);
    return menu;
}

// Hiding a section sends no sectionMoved, so the change has to be saved here.
void VariantTableWindow::setColumnShown(int column, bool shown)
{
    m_pView->horizontalHeader()->setSectionHidden(column, !shown);
    saveColumns();
}

// Writes the ids in the order shown, separated by commas, with a dash before a hidden one. Columns
// a, b and c with b hidden and dragged to the front give "-b,a,c".
void VariantTableWindow::saveColumns()
{
    const QHeaderView* heading = m_pView->horizontalHeader();
    QStringList ids;
    for (int visual = 0; visual < heading->count(); ++visual) {
        const int column = heading->logicalIndex(visual);
        ids << (heading->isSectionHidden(column) ? QStringLiteral("-") : QString()) + idOf(column);
    }
    m_settings.writeProfileString(AppSettings::settingsSection, AppSettings::variantTableColumnsKey,
                                  ids.join(QLatin1Char(',')));
}

void VariantTableWindow::restoreColumns()
{
    const QString stored = m_settings.profileString(AppSettings::settingsSection, AppSettings::variantTableColumnsKey);
    QHeaderView* heading = m_pView->horizontalHeader();
    // The next place to fill: each known id is moved there, and what lies to the left is settled.
    // From the order a b c d, "c,-a" gives c a b d with a hidden. Columns the setting does not
    // name follow in their former order.
    int visual = 0;
    // An empty setting gives no parts, and the heading keeps the model's order.
    for (QString id : stored.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool hidden = id.startsWith(QLatin1Char('-'));
        if (hidden)
            id.remove(0, 1);
        const std::optional<VariantColumn> column = columnNamed(id.toStdString());
        if (!column)
            continue; // a column of another version
        const int logical = int(*column);
        const int from = heading->visualIndex(logical);
        if (from < visual)
            continue; // named twice
        heading->moveSection(from, visual++);
        heading->setSectionHidden(logical, hidden);
    }
    // With every column hidden there would be no heading left to right-click for the column menu,
    // so the leftmost is shown again.
    if (heading->hiddenSectionCount() == heading->count())
        heading->setSectionHidden(heading->logicalIndex(0), false);
}

// Exports the table as it stands: only the rows that meet the criteria, in the present sort order,
// and only the visible columns from left to right.
QByteArray VariantTableWindow::csv() const
{
    const QHeaderView* heading = m_pView->horizontalHeader();
    std::vector<ColumnSpec> columns;
    for (int visual = 0; visual < heading->count(); ++visual) {
        const int column = heading->logicalIndex(visual);
        if (!heading->isSectionHidden(column))
            columns.push_back(kVariantColumns[static_cast<std::size_t>(column)]);
    }
    const CsvStyle style{"\r\n", true};
    std::string out = "\xEF\xBB\xBF"; // the byte-order mark by which spreadsheets take it as UTF-8
    appendCsvHeader(out, columns, style);
    for (int row = 0; row < m_pModel->rowCount(); ++row)
        appendCsvRow(out, m_pModel->rowAt(row), columns, style);
    return QByteArray::fromStdString(out);
}

bool VariantTableWindow::exportCsv()
{
    // An empty file name makes the tree answer with its directory. When that is empty too, the
    // home directory is offered.
    const QString directory = m_pTree->pathOfFile({});
    const QString suggested =
        QDir(directory.isEmpty() ? QDir::homePath() : directory).filePath(QStringLiteral("variants.csv"));
    const QString chosen = PrintService::askOutputPath(
        {tr("Export Table as CSV"), tr("CSV files (*.csv)"), QStringLiteral("csv"), suggested}, this);
    if (chosen.isEmpty())
        return false;
    QString reason;
    // The text is built only now, after the dialog has closed, so it holds the rows as they are at
    // the time of writing. A failed write is reported, while a cancelled question returns false
    // quietly.
    if (!writeOutputFile(chosen, csv(), &reason)) {
        PrintService::showWriteError(this, chosen, reason);
        return false;
    }
    return true;
}
