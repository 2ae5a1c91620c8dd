// The core's headers first: Qt's keyword macros would swallow the record's `slots`.
#include "Compare.h"
#include "MechVariant.h"

#include "CompareWindow.h"

#include "DO_MechDoc.h"
#include "DroppedFiles.h"
#include "FilePaths.h"
#include "FileText.h"
#include "Product.h"
#include "Theme.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Marks a cell drawn as a differing figure, so that tests and palette changes find them.
constexpr int kDiffersRole = Qt::UserRole + 1;

QString weightText(const std::optional<int64_t>& tenths)
{
    return tenths ? QString::fromStdString(tonsText(*tenths)) : QString();
}

QString numberText(const std::optional<int64_t>& value)
{
    return value ? QString::number(static_cast<qlonglong>(*value)) : QString();
}

// `spoken` names the columns whose heading alone would not say which side they are for
// ("Tons" of A or of B); a screen reader reads a cell with its column's heading.
QTableWidget* makeTable(const QStringList& headers, QWidget* parent, const QStringList& spoken = {})
{
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    for (int column = 0; column < spoken.size(); ++column)
        table->horizontalHeaderItem(column)->setData(Qt::AccessibleTextRole, spoken[column]);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Reachable from the keyboard, so that its cells can be walked with the arrow keys.
    table->setFocusPolicy(Qt::StrongFocus);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    return table;
}

// Each row's first cell as its heading too (the row headings are hidden): a screen reader
// reads a cell with the row's heading, "AC20" or "RT 3", as well as the column's.
void headRowsByTheirFirstCell(QTableWidget* table)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* first = table->item(row, 0);
        table->setVerticalHeaderItem(row, new QTableWidgetItem(first ? first->text() : QString()));
    }
}

} // namespace

CompareWindow::CompareWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    resize(900, 860);

    auto* layout = new QVBoxLayout(this);
    auto* sides = new QHBoxLayout;
    for (QLabel*& label : m_sideLabels) {
        label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        sides->addWidget(label, 1);
    }
    layout->addLayout(sides);

    m_pRows = makeTable(
        {tr("Item"), tr("A"), tr("Tons"), tr("Crits"), tr("B"), tr("Tons"), tr("Crits"), tr("Difference (A to B)")},
        this,
        {tr("Item"), tr("A"), tr("A tons"), tr("A crits"), tr("B"), tr("B tons"), tr("B crits"),
         tr("Difference (A to B)")});
    m_pArmour = makeTable({tr("Armour"), tr("A front"), tr("A rear"), tr("A max"), tr("B front"), tr("B rear"),
                           tr("B max"), tr("Difference")},
                          this);
    m_pSlots = makeTable({tr("Critical slot"), tr("A"), tr("B")}, this);

    // The tables above take what their rows need (fillRows, fillArmour), no more, and share
    // the rest with the slots.
    m_pSplitter = new QSplitter(Qt::Vertical, this);
    m_pSplitter->addWidget(m_pRows);
    m_pSplitter->addWidget(m_pArmour);
    m_pSplitter->addWidget(m_pSlots);
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 0);
    m_pSplitter->setStretchFactor(2, 1);
    layout->addWidget(m_pSplitter, 1);

    m_pVerdict = new QLabel(this);
    layout->addWidget(m_pVerdict);

    // Closed as a dialog or a document window is.
    auto* closing = new QAction(this);
    closing->setShortcuts(
        {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});
    closing->setShortcutContext(Qt::WindowShortcut);
    connect(closing, &QAction::triggered, this, &QWidget::close);
    addAction(closing);
}

CompareWindow::~CompareWindow() = default;

CompareWindow* CompareWindow::open(const QString& pathA, const QString& pathB, QWidget* parent)
{
    auto* window = new CompareWindow(parent);
    if (!window->setSide(0, pathA) || !window->setSide(1, pathB)) {
        delete window;
        return nullptr;
    }
    return window;
}

bool CompareWindow::setSide(int side, const QString& path)
{
    // The viewer's own open rules and message: the same document class loads the file.
    auto document = std::make_unique<DO_MechDoc>();
    if (!document->OnOpenDocument(path))
        return false;
    const auto at = static_cast<std::size_t>(side);
    m_documents[at] = std::move(document);
    m_paths[at] = FilePaths::absolute(path);
    if (m_documents[0] && m_documents[1])
        fill();
    return true;
}

void CompareWindow::fill()
{
    std::array<CompareSource, 2> sources;
    for (std::size_t side = 0; side < 2; ++side) {
        const QByteArray name = QFileInfo(m_paths[side]).fileName().toUtf8();
        sources[side] = compareSourceOf(*m_documents[side]->m_pVariant, std::string(name.constData(), name.size()));
    }
    m_pComparison = std::make_unique<VariantComparison>(compareVariants(sources[0], sources[1]));
    const VariantComparison& comparison = *m_pComparison;

    for (std::size_t side = 0; side < 2; ++side)
        m_sideLabels[side]->setText(QStringLiteral("%1: %2\n%3, %4")
                                        .arg(side == 0 ? "A" : "B", QFileInfo(m_paths[side]).fileName(),
                                             fromFileText(comparison.chassis[side]),
                                             fromFileText(comparison.variants[side])));
    setWindowTitle(tr("Compare %1 and %2 - %3")
                       .arg(FilePaths::titleName(m_paths[0]), FilePaths::titleName(m_paths[1]), Product::name));
    m_pVerdict->setText(comparison.same() ? tr("The same: every figure, group and slot is equal.")
                                          : tr("Different: the highlighted figures differ."));
    fillRows();
    fillArmour();
    fillSlots();
    shareHeight();
}

QTableWidgetItem* CompareWindow::cell(QTableWidget* table, int row, int column, const QString& text, bool differs,
                                      Qt::Alignment alignment)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setData(kDiffersRole, differs);
    if (differs) {
        const SurfaceColours colours = surfaceColours(palette());
        item->setBackground(colours.compareMark);
        item->setForeground(colours.compareInk);
        // What the highlight shows, for a screen reader.
        item->setData(Qt::AccessibleDescriptionRole, tr("differs"));
    }
    table->setItem(row, column, item);
    return item;
}

bool CompareWindow::isHighlighted(const QTableWidgetItem* item) { return item && item->data(kDiffersRole).toBool(); }

void CompareWindow::fillRows()
{
    const VariantComparison& comparison = *m_pComparison;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_pRows->setRowCount(0);
    std::optional<CompareRowKind> section;
    for (const CompareRow& row : comparison.rows) {
        const bool group = row.kind == CompareRowKind::Weapon || row.kind == CompareRowKind::Ammo;
        if (group && row.kind != section) {
            // A heading row for the weapons and for the ammunition, as the report groups them.
            const int at = m_pRows->rowCount();
            m_pRows->insertRow(at);
            QTableWidgetItem* heading =
                cell(m_pRows, at, Item, row.kind == CompareRowKind::Weapon ? tr("Weapons") : tr("Ammunition"), false);
            QFont font = heading->font();
            font.setItalic(true);
            heading->setFont(font);
            m_pRows->setSpan(at, Item, 1, ColumnCount);
        }
        section = row.kind;

        const int at = m_pRows->rowCount();
        m_pRows->insertRow(at);
        QTableWidgetItem* label = cell(m_pRows, at, Item, fromFileText(row.label), false);
        if (row.differs()) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        for (int side = 0; side < 2; ++side) {
            const std::optional<CompareCell>& figures = row.sides[static_cast<std::size_t>(side)];
            const int first = side == 0 ? DetailA : DetailB;
            if (!figures) {
                cell(m_pRows, at, first, QStringLiteral("-"), false);
                continue;
            }
            cell(m_pRows, at, first, fromFileText(figures->detail), row.detailDiffers);
            cell(m_pRows, at, first + 1, weightText(figures->tons), row.tonsDiffers && figures->tons, right);
            cell(m_pRows, at, first + 2, numberText(figures->slots), row.slotsDiffers && figures->slots, right);
        }
        QTableWidgetItem* difference = cell(m_pRows, at, Difference, QString::fromUtf8(row.difference.c_str()), false);
        QFont font = difference->font();
        font.setBold(true);
        difference->setFont(font);
    }
    headRowsByTheirFirstCell(m_pRows);
    m_pRows->resizeColumnsToContents();
    // As tall as its rows and no taller, so that what is left goes to the slots.
    m_pRows->setMaximumHeight(neededHeight(m_pRows));
}

void CompareWindow::fillArmour()
{
    const VariantComparison& comparison = *m_pComparison;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_pArmour->setRowCount(static_cast<int>(comparison.armour.size()));
    int at = 0;
    for (const CompareArmour& row : comparison.armour) {
        cell(m_pArmour, at, 0, QString::fromLatin1(kLocationIds[static_cast<std::size_t>(row.location)].data(), 2),
             false);
        for (int side = 0; side < 2; ++side) {
            const auto s = static_cast<std::size_t>(side);
            const int first = 1 + 3 * side;
            cell(m_pArmour, at, first, QString::number(row.front[s]), row.frontDiffers, right);
            cell(m_pArmour, at, first + 1, QString::number(row.rear[s]), row.rearDiffers, right);
            cell(m_pArmour, at, first + 2, row.maxArmor[s] ? QString::number(*row.maxArmor[s]) : QStringLiteral("-"),
                 row.maxDiffers, right);
        }
        cell(m_pArmour, at, 7, QString::fromUtf8(row.difference.c_str()), false);
        ++at;
    }
    headRowsByTheirFirstCell(m_pArmour);
    m_pArmour->resizeColumnsToContents();
    // Eight locations: all of them in view, no room wasted under them (a fixed height, so that
    // the splitter leaves no gap beside it either).
    m_pArmour->setFixedHeight(m_pArmour->horizontalHeader()->height() + m_pArmour->verticalHeader()->length()
                              + 2 * m_pArmour->frameWidth());
}

void CompareWindow::fillSlots()
{
    const VariantComparison& comparison = *m_pComparison;
    m_pSlots->setRowCount(0);
    if (comparison.slots.empty()) {
        m_pSlots->insertRow(0);
        cell(m_pSlots, 0, 0, tr("Every critical slot is the same."), false);
        m_pSlots->setSpan(0, 0, 1, 3);
        headRowsByTheirFirstCell(m_pSlots);
        return;
    }
    for (const CompareSlot& slot : comparison.slots) {
        const int at = m_pSlots->rowCount();
        m_pSlots->insertRow(at);
        QString where = QString::fromLatin1(kLocationIds[static_cast<std::size_t>(slot.location)].data(), 2);
        if (slot.slot >= 0)
            where += QStringLiteral(" %1").arg(slot.slot + 1);
        cell(m_pSlots, at, 0, where, false);
        for (int side = 0; side < 2; ++side) {
            const std::string& text = slot.text[static_cast<std::size_t>(side)];
            cell(m_pSlots, at, 1 + side, text.empty() ? tr("(none)") : fromFileText(text), true);
        }
    }
    headRowsByTheirFirstCell(m_pSlots);
    m_pSlots->resizeColumnsToContents();
}

int CompareWindow::neededHeight(const QTableWidget* table)
{
    return table->horizontalHeader()->height() + table->verticalHeader()->length() + 2 * table->frameWidth()
           + table->horizontalScrollBar()->sizeHint().height();
}

void CompareWindow::shareHeight()
{
    // The armour its eight rows; of the rest, each table what it needs when both fit, else the
    // one that needs less its need (when that is under half), the other the remainder.
    QList<int> sizes = m_pSplitter->sizes();
    int total = 0;
    for (int size : sizes)
        total += size;
    if (total <= 0)
        return;
    const int rest = total - m_pArmour->height();
    const int rows = neededHeight(m_pRows);
    const int slots = neededHeight(m_pSlots);
    int rowsShare = rest / 2;
    if (rows + slots <= rest || rows < rest / 2)
        rowsShare = std::min(rows, rest);
    else if (slots < rest / 2)
        rowsShare = rest - slots;
    m_pSplitter->setSizes({rowsShare, m_pArmour->height(), rest - rowsShare});
}

void CompareWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only now has the splitter its height.
    if (!event->spontaneous() && m_documents[0] && m_documents[1])
        shareHeight();
}

void CompareWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The highlight follows the desktop's palette.
    if (event->type() == QEvent::PaletteChange && m_documents[0] && m_documents[1])
        fill();
}

void CompareWindow::dragEnterEvent(QDragEnterEvent* event) { acceptLocalFileDrag(event); }

void CompareWindow::dragMoveEvent(QDragMoveEvent* event) { acceptLocalFileDrag(event); }

void CompareWindow::dropEvent(QDropEvent* event)
{
    const QStringList paths = droppedLocalFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    setSide(sideAt(event->position().toPoint()), paths.constFirst());
}

int CompareWindow::sideAt(QPoint at) const
{
    // On a table, the side whose columns are under the pointer; elsewhere the half.
    for (QTableWidget* table : {m_pRows, m_pArmour}) {
        const QPoint inView = table->viewport()->mapFrom(this, at);
        if (!table->viewport()->rect().contains(inView))
            continue;
        const int column = table->columnAt(inView.x());
        if (column == 0)
            break;
        if (column > 0)
            return column <= CritsA ? 0 : 1;
    }
    if (sideLabel(1)->geometry().contains(at))
        return 1;
    return at.x() < width() / 2 ? 0 : 1;
}
