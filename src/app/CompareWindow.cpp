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

#include <algorithm>

namespace {

// Marks a cell drawn as a differing figure, so that tests and palette changes find them.
constexpr int kDiffersRole = Qt::UserRole + 1;

// An unset weight gives an empty cell, which the reader can tell from the "-" that the fill
// functions write when a side has no such item at all.
QString weightText(const std::optional<int64_t>& tenths)
{
    return tenths ? QString::fromStdString(tonsText(*tenths)) : QString();
}

QString numberText(const std::optional<int64_t>& value)
{
    return value ? QString::number(static_cast<qlonglong>(*value)) : QString();
}

// The letters follow the side number: 0 is "A", 1 is "B", 5 is "F".
QString sideLetter(int side) { return QString(QChar(u'A' + side)); }

// `spoken` names the columns whose heading alone would not say which side they are for
// ("Tons" of A or of B); a screen reader reads a cell with its column's heading.
QTableWidget* makeTable(const QStringList& headers, QWidget* parent, const QStringList& spoken = {})
{
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    // The header items exist only once setHorizontalHeaderLabels has made them, so this follows
    // it, and `spoken` must not be longer than `headers`. Left empty, it leaves the headings to be
    // read as they are shown.
    for (int column = 0; column < spoken.size(); ++column)
        table->horizontalHeaderItem(column)->setData(Qt::AccessibleTextRole, spoken[column]);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Reachable from the keyboard, so that its cells can be walked with the arrow keys.
    table->setFocusPolicy(Qt::StrongFocus);
    table->verticalHeader()->hide();
    // Although hidden, the row header still sizes the rows to their contents, and its length() is
    // the height of all rows together. neededHeight and fitArmour count on that.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    return table;
}

// Each row's first cell as its heading too (the row headings are hidden): a screen reader
// reads a cell with the row's heading, "AC20" or "RT 3", as well as the column's.
void headRowsByTheirFirstCell(QTableWidget* table)
{
    // Call this once the rows are filled: it copies the text the first cells have now, and a row
    // added later would have no heading.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* first = table->item(row, 0);
        table->setVerticalHeaderItem(row, new QTableWidgetItem(first ? first->text() : QString()));
    }
}

} // namespace

// Builds an empty window for a fixed number of sides; open() then loads a document into each. Two
// sides get a layout of their own with a difference column, more sides get three columns each.
// Nothing is compared until every side has its document.
CompareWindow::CompareWindow(int sides, QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Closing destroys the window, so whoever keeps a pointer to it must expect it to go.
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    // Beyond two sides the width grows by 240 for each: three give 420 + 720 = 1140, six give
    // 1860.
    resize(sides == 2 ? 900 : 420 + 240 * sides, 860);
    // Documents and paths run parallel, both indexed by side. The documents start out null, which
    // is what loaded() tests.
    m_documents.resize(std::size_t(sides));
    for (int side = 0; side < sides; ++side)
        m_paths << QString();

    auto* layout = new QVBoxLayout(this);
    auto* labels = new QHBoxLayout;
    for (int side = 0; side < sides; ++side) {
        auto* label = new QLabel(this);
        // The labels show file names and text out of the files; as plain text, anything in them
        // that looks like markup is shown as it stands and not interpreted.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        labels->addWidget(label, 1);
        m_sideLabels << label;
    }
    layout->addLayout(labels);

    if (sides == 2) {
        // The order of these headings must agree with the columns fillRows writes to: three in a
        // row for each side, from DetailA and DetailB, and the difference last. sideAt also relies
        // on the groups of three when it turns a column into a side.
        m_pRows = makeTable(
            {tr("Item"), tr("A"), tr("Tons"), tr("Crits"), tr("B"), tr("Tons"), tr("Crits"), tr("Difference (A to B)")},
            this,
            {tr("Item"), tr("A"), tr("A tons"), tr("A crits"), tr("B"), tr("B tons"), tr("B crits"),
             tr("Difference (A to B)")});
        m_pArmour = makeTable({tr("Armour"), tr("A front"), tr("A rear"), tr("A max"), tr("B front"), tr("B rear"),
                               tr("B max"), tr("Difference")},
                              this);
        m_pSlots = makeTable({tr("Critical slot"), tr("A"), tr("B")}, this);
    } else {
        // Each variant's columns under its letter; how a figure differs from A's is its tooltip.
        QStringList rows{tr("Item")};
        QStringList spoken{tr("Item")};
        QStringList armour{tr("Armour")};
        QStringList slots{tr("Critical slot")};
        // With three sides the item table has 1 + 3 * 3 = 10 columns, and C's begin at column 7,
        // as detailColumn works it out. The armour table has the same grouping, while the slot
        // table has a single column per side.
        for (int side = 0; side < sides; ++side) {
            const QString letter = sideLetter(side);
            rows << letter << tr("Tons") << tr("Crits");
            spoken << letter << tr("%1 tons").arg(letter) << tr("%1 crits").arg(letter);
            armour << tr("%1 front").arg(letter) << tr("%1 rear").arg(letter) << tr("%1 max").arg(letter);
            slots << letter;
        }
        m_pRows = makeTable(rows, this, spoken);
        m_pArmour = makeTable(armour, this);
        m_pSlots = makeTable(slots, this);
        // No difference column takes the rest of the width: each variant's columns as wide as
        // their figures, so that the last one's look like the others'.
        for (QTableWidget* table : {m_pRows, m_pArmour, m_pSlots})
            table->horizontalHeader()->setStretchLastSection(false);
    }

    // The tables above take what their rows need (fillRows, fillArmour), no more, and share
    // the rest with the slots.
    m_pSplitter = new QSplitter(Qt::Vertical, this);
    // shareHeight hands out the heights by position, so the order must stay items, armour, slots.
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
    // Goes through close(), so that the window is also deleted, as WA_DeleteOnClose asks.
    connect(closing, &QAction::triggered, this, &QWidget::close);
    addAction(closing);
}

CompareWindow::~CompareWindow() = default;

CompareWindow* CompareWindow::open(const QString& pathA, const QString& pathB, QWidget* parent)
{
    return open(QStringList{pathA, pathB}, parent);
}

// Gives a window with all its sides loaded and compared but not yet shown, or null when the number
// of paths is out of range or one of the files could not be opened. The comparison runs once, at
// the last file, because setSide fills the tables only when no side is empty.
CompareWindow* CompareWindow::open(const QStringList& paths, QWidget* parent)
{
    if (paths.size() < 2 || paths.size() > qsizetype(kMostCompared))
        return nullptr;
    auto* window = new CompareWindow(int(paths.size()), parent);
    for (int side = 0; side < paths.size(); ++side) {
        if (!window->setSide(side, paths[side])) {
            // The window was never shown, so nothing will close it and it has to be deleted here.
            delete window;
            return nullptr;
        }
    }
    return window;
}

// The condition for fill(), which reads every side's document. It is false while open() is still
// loading, when show or palette events must not lead to a comparison.
bool CompareWindow::loaded() const
{
    return std::all_of(m_documents.begin(), m_documents.end(), [](const auto& document) { return bool(document); });
}

// The first of a side's three columns in the item table; tons and crits are the next two. Beyond
// two sides it is counted out: side 2 gives 1 + 3 * 2 = 7.
int CompareWindow::detailColumn(int side) const
{
    return side == 0 ? DetailA : sideCount() == 2 ? DetailB : 1 + 3 * side;
}

// Loads the file into a new document and swaps it in only after that succeeded, so a file that
// can't be opened, or a side out of range, leaves the window as it was. Used for the first loading
// and for a file dropped on a side later.
bool CompareWindow::setSide(int side, const QString& path)
{
    // The viewer's own open rules and message: the same document class loads the file.
    auto document = std::make_unique<DO_MechDoc>();
    if (!document->OnOpenDocument(path))
        return false;
    if (side < 0 || side >= sideCount())
        return false;
    // The side's former document is destroyed here; the fill below then builds the comparison and
    // the cells anew from the present documents.
    m_documents[std::size_t(side)] = std::move(document);
    m_paths[side] = FilePaths::absolute(path);
    if (loaded())
        fill();
    return true;
}

// Compares the documents and rewrites labels, title, verdict and tables. It may run any number of
// times, after a drop or a palette change, but needs a document on every side.
void CompareWindow::fill()
{
    std::vector<CompareSource> sources;
    for (int side = 0; side < sideCount(); ++side) {
        const QByteArray name = QFileInfo(m_paths[side]).fileName().toUtf8();
        sources.push_back(compareSourceOf(*m_documents[std::size_t(side)]->m_pVariant,
                                          std::string(name.constData(), std::size_t(name.size()))));
    }
    // Made for two sides as well, since the labels take chassis and variant from it. The pairwise
    // comparison is made for two sides only, so fillRows, fillArmour and fillSlots must not be
    // called with more.
    m_pSeveral = std::make_unique<SeveralComparison>(compareSeveral(sources));
    if (sideCount() == 2)
        m_pComparison = std::make_unique<VariantComparison>(compareVariants(sources[0], sources[1]));
    const SeveralComparison& several = *m_pSeveral;

    QStringList titles;
    for (int side = 0; side < sideCount(); ++side) {
        const auto s = std::size_t(side);
        // One arg() call with all four texts replaces the markers in a single pass; chained calls
        // would also replace a "%2" that happens to be part of a file name.
        m_sideLabels[side]->setText(QStringLiteral("%1: %2\n%3, %4")
                                        .arg(sideLetter(side), QFileInfo(m_paths[side]).fileName(),
                                             fromFileText(several.chassis[s]), fromFileText(several.variants[s])));
        titles << FilePaths::titleName(m_paths[side]);
    }
    if (sideCount() == 2)
        setWindowTitle(tr("Compare %1 and %2 - %3").arg(titles[0], titles[1], Product::name));
    else
        setWindowTitle(tr("Compare %1 - %2").arg(titles.join(QStringLiteral(", ")), Product::name));
    if (sideCount() == 2)
        m_pVerdict->setText(m_pComparison->same() ? tr("The same: every figure, group and slot is equal.")
                                                  : tr("Different: the highlighted figures differ."));
    else
        m_pVerdict->setText(several.same() ? tr("The same: every figure, group and slot is equal.")
                                           : tr("Different: the highlighted figures differ from A's."));
    if (sideCount() == 2) {
        fillRows();
        fillArmour();
        fillSlots();
    } else {
        fillSeveralRows();
        fillSeveralArmour();
        fillSeveralSlots();
    }
    // Comes last because the shares depend on the heights of the rows just filled.
    shareHeight();
}

// Makes a cell and gives it to the table, which owns it and deletes whatever was in that place.
// The returned pointer is for further touches such as a font or tooltip, and holds only until the
// cell is replaced or its row removed.
QTableWidgetItem* CompareWindow::cell(QTableWidget* table, int row, int column, const QString& text, bool differs,
                                      Qt::Alignment alignment)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setData(kDiffersRole, differs);
    if (differs) {
        // The colours are copied into the item, so they don't change with the palette by
        // themselves; changeEvent fills the tables again for that.
        const SurfaceColours colours = surfaceColours(palette());
        item->setBackground(colours.compareMark);
        item->setForeground(colours.compareInk);
        // What the highlight shows, for a screen reader.
        item->setData(Qt::AccessibleDescriptionRole, tr("differs"));
    }
    table->setItem(row, column, item);
    return item;
}

// Accepts null and items without the role, both of which count as not highlighted.
bool CompareWindow::isHighlighted(const QTableWidgetItem* item) { return item && item->data(kDiffersRole).toBool(); }

// Appends a row for one item, preceded by a heading when a run of weapons or ammunition begins,
// and returns the row's number. `section` is the caller's memory of the previous row's kind and
// starts out empty. Because of the headings the returned number can be larger than the item's
// index in the comparison, so the caller must use it for the other cells.
int CompareWindow::addItemRow(CompareRowKind kind, std::optional<CompareRowKind>& section, const std::string& label,
                              bool differs)
{
    const bool group = kind == CompareRowKind::Weapon || kind == CompareRowKind::Ammo;
    // An empty `section` is unequal to every kind, so a weapon as the very first row gets its
    // heading too. The rows Weapon, Weapon, Ammo give two headings, before the first and the
    // third.
    if (group && kind != section) {
        // A heading row for the weapons and for the ammunition, as the report groups them.
        const int at = m_pRows->rowCount();
        m_pRows->insertRow(at);
        QTableWidgetItem* heading =
            cell(m_pRows, at, Item, kind == CompareRowKind::Weapon ? tr("Weapons") : tr("Ammunition"), false);
        QFont font = heading->font();
        font.setItalic(true);
        heading->setFont(font);
        m_pRows->setSpan(at, Item, 1, m_pRows->columnCount());
    }
    // Noted for the kinds without a heading as well, so weapons that come after such a row start a
    // new group.
    section = kind;

    const int at = m_pRows->rowCount();
    m_pRows->insertRow(at);
    QTableWidgetItem* item = cell(m_pRows, at, Item, fromFileText(label), false);
    if (differs) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return at;
}

// Run this after the armour cells are set, as headings, column widths and height are all taken
// from them.
void CompareWindow::fitArmour()
{
    headRowsByTheirFirstCell(m_pArmour);
    m_pArmour->resizeColumnsToContents();
    // Eight locations: all of them in view, no room wasted under them (a fixed height, so that
    // the splitter leaves no gap beside it either).
    m_pArmour->setFixedHeight(m_pArmour->horizontalHeader()->height() + m_pArmour->verticalHeader()->length()
                              + 2 * m_pArmour->frameWidth());
}

// Adds one line to the slot table. `texts` and `marked` hold one entry per side and must be
// equally long.
void CompareWindow::addSlotRow(int location, int slot, const std::vector<std::string>& texts,
                               const std::vector<char>& marked)
{
    const int at = m_pSlots->rowCount();
    m_pSlots->insertRow(at);
    // The length is given because only the two characters of the id are wanted; nothing here
    // relies on a terminating zero. Slots count from 0 in the record and from 1 on screen, so slot
    // 2 is shown as 3. A negative slot leaves the location without a number.
    QString where = QString::fromLatin1(kLocationIds[static_cast<std::size_t>(location)].data(), 2);
    if (slot >= 0)
        where += QStringLiteral(" %1").arg(slot + 1);
    cell(m_pSlots, at, 0, where, false);
    for (std::size_t side = 0; side < texts.size(); ++side)
        cell(m_pSlots, at, 1 + int(side), texts[side].empty() ? tr("(none)") : fromFileText(texts[side]),
             marked[side] != 0);
}

// Expects the table to have been emptied, and puts one sentence across all its columns.
void CompareWindow::showSameSlots()
{
    m_pSlots->insertRow(0);
    cell(m_pSlots, 0, 0, tr("Every critical slot is the same."), false);
    m_pSlots->setSpan(0, 0, 1, m_pSlots->columnCount());
    headRowsByTheirFirstCell(m_pSlots);
}

// Two sides: fills the item table from the pairwise comparison, whose flags hold for both sides of
// a row at once.
void CompareWindow::fillRows()
{
    const VariantComparison& comparison = *m_pComparison;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_pRows->setRowCount(0);
    std::optional<CompareRowKind> section;
    for (const CompareRow& row : comparison.rows) {
        const int at = addItemRow(row.kind, section, row.label, row.differs());
        for (int side = 0; side < 2; ++side) {
            const std::optional<CompareCell>& figures = row.sides[static_cast<std::size_t>(side)];
            const int first = side == 0 ? DetailA : DetailB;
            // A side without the item gets a plain dash, and its tons and crits cells stay unset.
            if (!figures) {
                cell(m_pRows, at, first, QStringLiteral("-"), false);
                continue;
            }
            cell(m_pRows, at, first, fromFileText(figures->detail), row.detailDiffers);
            // A figure is marked only where there is one: if A has a weight and B has none, A's
            // cell is highlighted and B's stays blank and plain.
            cell(m_pRows, at, first + 1, weightText(figures->tons), row.tonsDiffers && figures->tons, right);
            cell(m_pRows, at, first + 2, numberText(figures->slots), row.slotsDiffers && figures->slots, right);
        }
        // The difference is text made by the comparison and read as UTF-8, whereas labels and
        // details come from the variant files and go through fromFileText.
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

// Sets the number of rows outright and replaces each cell, so a second fill needs no clearing
// first.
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
            // A's front, rear and max are columns 1 to 3, B's 4 to 6, which leaves column 7 for
            // the difference.
            const int first = 1 + 3 * side;
            cell(m_pArmour, at, first, QString::number(row.front[s]), row.frontDiffers, right);
            cell(m_pArmour, at, first + 1, QString::number(row.rear[s]), row.rearDiffers, right);
            cell(m_pArmour, at, first + 2, row.maxArmor[s] ? QString::number(*row.maxArmor[s]) : QStringLiteral("-"),
                 row.maxDiffers, right);
        }
        cell(m_pArmour, at, 7, QString::fromUtf8(row.difference.c_str()), false);
        ++at;
    }
    fitArmour();
}

// The comparison lists only slots that differ, and an empty list means all are equal. That is why
// both sides of each row are marked without a further test.
void CompareWindow::fillSlots()
{
    const VariantComparison& comparison = *m_pComparison;
    m_pSlots->setRowCount(0);
    if (comparison.slots.empty()) {
        showSameSlots();
        return;
    }
    for (const CompareSlot& slot : comparison.slots)
        addSlotRow(slot.location, slot.slot, {slot.text[0], slot.text[1]}, {1, 1});
    headRowsByTheirFirstCell(m_pSlots);
    m_pSlots->resizeColumnsToContents();
}

// More than two sides: each cell carries its own flags, measured against A, and the difference
// goes into the tooltips of the highlighted cells because there is no column for it.
void CompareWindow::fillSeveralRows()
{
    const SeveralComparison& comparison = *m_pSeveral;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_pRows->setRowCount(0);
    std::optional<CompareRowKind> section;
    for (const SeveralRow& row : comparison.rows) {
        const int at = addItemRow(row.kind, section, row.label, row.differs());
        for (int side = 0; side < sideCount(); ++side) {
            const SeveralCell& figures = row.cells[std::size_t(side)];
            const int first = detailColumn(side);
            const QString difference = QString::fromUtf8(figures.difference.c_str());
            QList<QTableWidgetItem*> items;
            // Unlike with two sides, the dash can be highlighted here: that an item is absent may
            // itself be the difference from A, and the tooltip needs a marked cell to hang on.
            if (!figures.figures) {
                items << cell(m_pRows, at, first, QStringLiteral("-"), figures.detailDiffers);
            } else {
                items << cell(m_pRows, at, first, fromFileText(figures.figures->detail), figures.detailDiffers);
                items << cell(m_pRows, at, first + 1, weightText(figures.figures->tons),
                              figures.tonsDiffers && figures.figures->tons, right);
                items << cell(m_pRows, at, first + 2, numberText(figures.figures->slots),
                              figures.slotsDiffers && figures.figures->slots, right);
            }
            for (QTableWidgetItem* item : items)
                if (isHighlighted(item))
                    item->setToolTip(tr("From A: %1").arg(difference));
        }
    }
    headRowsByTheirFirstCell(m_pRows);
    m_pRows->resizeColumnsToContents();
    m_pRows->setMaximumHeight(neededHeight(m_pRows));
}

// As fillArmour, but with flags and a difference text for each side, so one row can have C marked
// and B plain.
void CompareWindow::fillSeveralArmour()
{
    const SeveralComparison& comparison = *m_pSeveral;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_pArmour->setRowCount(static_cast<int>(comparison.armour.size()));
    int at = 0;
    for (const SeveralArmour& row : comparison.armour) {
        cell(m_pArmour, at, 0, QString::fromLatin1(kLocationIds[static_cast<std::size_t>(row.location)].data(), 2),
             false);
        for (int side = 0; side < sideCount(); ++side) {
            const auto s = static_cast<std::size_t>(side);
            const int first = 1 + 3 * side;
            const QList<QTableWidgetItem*> items{
                cell(m_pArmour, at, first, QString::number(row.front[s]), row.frontDiffers[s], right),
                cell(m_pArmour, at, first + 1, QString::number(row.rear[s]), row.rearDiffers[s], right),
                cell(m_pArmour, at, first + 2,
                     row.maxArmor[s] ? QString::number(*row.maxArmor[s]) : QStringLiteral("-"), row.maxDiffers[s],
                     right)};
            for (QTableWidgetItem* item : items)
                if (isHighlighted(item))
                    item->setToolTip(tr("From A: %1").arg(QString::fromUtf8(row.difference[s].c_str())));
        }
        ++at;
    }
    fitArmour();
}

void CompareWindow::fillSeveralSlots()
{
    const SeveralComparison& comparison = *m_pSeveral;
    m_pSlots->setRowCount(0);
    if (comparison.slots.empty()) {
        showSameSlots();
        return;
    }
    // Here a listed slot need not differ on every side, so the marks come from the comparison, one
    // per side.
    for (const SeveralSlot& slot : comparison.slots)
        addSlotRow(slot.location, slot.slot, slot.text, slot.differs);
    headRowsByTheirFirstCell(m_pSlots);
    m_pSlots->resizeColumnsToContents();
}

// The height at which a table shows all its rows. Room for the horizontal scroll bar is always
// included, so that the bar covers no row if the columns turn out too wide; its size hint serves
// even while the bar is hidden.
int CompareWindow::neededHeight(const QTableWidget* table)
{
    return table->horizontalHeader()->height() + table->verticalHeader()->length() + 2 * table->frameWidth()
           + table->horizontalScrollBar()->sizeHint().height();
}

// With 600 to share, items needing 200 and slots needing 300 both fit: the items get 200, the
// slots the other 400. Items needing 700 and slots needing 100 give 500 and 100. If both need 700,
// each gets 300.
void CompareWindow::shareHeight()
{
    // The armour its eight rows; of the rest, each table what it needs when both fit, else the
    // one that needs less its need (when that is under half), the other the remainder.
    QList<int> sizes = m_pSplitter->sizes();
    int total = 0;
    for (int size : sizes)
        total += size;
    // Before the first layout the splitter has no height to share; showEvent calls again once it
    // has.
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

// Spontaneous show events, such as the window being restored from its icon, are passed over, so
// that a split the user has dragged is kept.
void CompareWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only now has the splitter its height.
    if (!event->spontaneous() && loaded())
        shareHeight();
}

// Filling again also divides the heights anew, through shareHeight.
void CompareWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The highlight follows the desktop's palette.
    if (event->type() == QEvent::PaletteChange && loaded())
        fill();
}

void CompareWindow::dragEnterEvent(QDragEnterEvent* event) { acceptLocalFileDrag(event); }

void CompareWindow::dragMoveEvent(QDragMoveEvent* event) { acceptLocalFileDrag(event); }

// Only the first of several dropped files is used. It replaces the variant on the side under the
// pointer, and if it can't be opened that side keeps the one it had.
void CompareWindow::dropEvent(QDropEvent* event)
{
    const QStringList paths = takeDroppedFiles(event);
    if (paths.isEmpty())
        return;
    setSide(sideAt(event->position().toPoint()), paths.constFirst());
}

// Finds the side for a point in the window's coordinates; the result is always a valid side. It
// tries the item and armour tables, then the labels, then the share of the width.
int CompareWindow::sideAt(QPoint at) const
{
    // On a table, the side whose columns are under the pointer; elsewhere the half.
    for (QTableWidget* table : {m_pRows, m_pArmour}) {
        const QPoint inView = table->viewport()->mapFrom(this, at);
        if (!table->viewport()->rect().contains(inView))
            continue;
        const int column = table->columnAt(inView.x());
        // The first column belongs to no side, so the tables are given up and the position across
        // the window decides. To the right of the last column columnAt gives -1, which ends the
        // same way.
        if (column == 0)
            break;
        // Columns 1 to 3 give side 0 and 4 to 6 side 1. With two sides the difference column, 7,
        // works out as 2 and is held to B.
        if (column > 0)
            return std::min((column - 1) / 3, sideCount() - 1);
    }
    // Side 0 needs no test of its own, since a point over A's label falls to the width rule below.
    for (int side = sideCount() - 1; side > 0; --side)
        if (sideLabel(side)->geometry().contains(at))
            return side;
    // Splits the width into equal strips: at 900 wide with two sides, x = 449 gives 898 / 900 = 0
    // and x = 500 gives 1000 / 900 = 1. The slot table is judged this way too. The bounds keep a
    // zero width or a point beyond the edge from giving an invalid side.
    return std::clamp(at.x() * sideCount() / std::max(1, width()), 0, sideCount() - 1);
}
