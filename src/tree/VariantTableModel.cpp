/*
 * Serves the table from three lists, each built from the one before: the rows as given, the same
 * rows sorted, and those of them that meet the criteria. New rows or a new sort rebuild the last
 * two; new criteria rebuild only the last. The sorted and shown lists hold plain pointers to rows
 * that m_all owns, so they must be rebuilt whenever m_all changes. Each change is a full model
 * reset, which makes the views drop their indexes.
 */
#include "VariantTableModel.h"

#include "VariantMarks.h"
#include "Windows1252.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

// Does not check the range: callers must first rule out a negative section and one past the last
// column.
VariantColumn columnAt(int section) { return kVariantColumns[static_cast<std::size_t>(section)].column; }

// The cell that says why its row is marked.
bool isWarningCell(const VariantRow& row, VariantColumn column)
{
    // An unreadable row is marked at its reason and not at its free tons, whatever tonnage it
    // holds.
    switch (column) {
    case VariantColumn::FreeTons:
        return row.readable && row.overTonnage();
    case VariantColumn::Notes:
        return !row.noteIds.empty();
    case VariantColumn::Reason:
        return !row.readable;
    default:
        return false;
    }
}

// What a marked cell's mark means, for a screen reader; empty for an unmarked one.
QString markMeaning(const VariantRow& row, VariantColumn column)
{
    // The file cell bears the icon for the whole row, so it names every reason at once: a readable
    // row with both faults reads "marked: over its tonnage, has construction notes".
    if (column == VariantColumn::File) {
        if (!row.warns())
            return {};
        QStringList why;
        if (!row.readable)
            why << VariantTableModel::tr("cannot be read");
        if (row.readable && row.overTonnage())
            why << VariantTableModel::tr("over its tonnage");
        if (!row.noteIds.empty())
            why << VariantTableModel::tr("has construction notes");
        return VariantTableModel::tr("marked: %1").arg(why.join(QStringLiteral(", ")));
    }
    if (!isWarningCell(row, column))
        return {};
    switch (column) {
    case VariantColumn::FreeTons:
        return VariantTableModel::tr("marked: over its tonnage");
    case VariantColumn::Notes: {
        QStringList notes;
        // The notes are in Windows-1252, and fromStdString expects UTF-8.
        for (const std::string& note : row.notes)
            notes << QString::fromStdString(windows1252ToUtf8(note));
        return VariantTableModel::tr("marked: %1").arg(notes.join(QStringLiteral("; ")));
    }
    // The test above lets through only the three warning columns, so what arrives here is the
    // reason column.
    default:
        return VariantTableModel::tr("marked: cannot be read");
    }
}

QString toolTipOf(const VariantRow& row)
{
    QStringList lines;
    for (const std::string& line : describeRow(row))
        lines << QString::fromStdString(line);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

VariantTableModel::VariantTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void VariantTableModel::setRows(std::vector<Row> rows)
{
    beginResetModel();
    // Nulls go first, since everything below dereferences the rows.
    rows.erase(std::remove(rows.begin(), rows.end(), nullptr), rows.end());
    // This may free the old rows, leaving the sorted and shown lists pointing at them until
    // order() and filter() have run; the reset around it keeps views from reading meanwhile.
    m_all = std::move(rows);
    // The ties' order once, so that a click on a heading sorts by its column alone.
    m_tieOrder.clear();
    m_tieOrder.reserve(m_all.size());
    for (const Row& row : m_all)
        m_tieOrder.push_back(row.get());
    std::sort(m_tieOrder.begin(), m_tieOrder.end(),
              [](const VariantRow* a, const VariantRow* b) { return compareTies(*a, *b) < 0; });
    order();
    filter();
    endResetModel();
}

// The sorted list does not depend on the criteria, so filtering it again is enough.
void VariantTableModel::setCriteria(Criteria criteria)
{
    beginResetModel();
    m_criteria = std::move(criteria);
    filter();
    endResetModel();
}

void VariantTableModel::sort(int column, Qt::SortOrder order)
{
    // A negative column is let through: order() takes it to mean unsorted.
    if (column >= columnCount())
        return;
    beginResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    // The parameter hides the method of the same name, hence this->.
    this->order();
    filter();
    endResetModel();
}

void VariantTableModel::order()
{
    m_sorted.clear();
    m_sorted.reserve(m_all.size());
    // Unsorted means the order in which setRows received the rows, not the ties' order.
    if (m_sortColumn < 0) {
        for (const Row& row : m_all)
            m_sorted.push_back(row.get());
        return;
    }
    // compareRows' order (descending: backwards, ties too) from the ties' order and a stable
    // sort by the column's cells.
    const VariantColumn column = columnAt(m_sortColumn);
    if (m_sortOrder == Qt::AscendingOrder) {
        m_sorted = m_tieOrder;
        std::stable_sort(m_sorted.begin(), m_sorted.end(), [column](const VariantRow* a, const VariantRow* b) {
            return compareCells(*a, *b, column) < 0;
        });
    } else {
        // Starting from the reversed ties and swapping the operands gives the exact reverse of the
        // ascending order. With ties in the order x, y, z and cells 5, 5, 3, ascending gives z, x,
        // y and descending y, x, z.
        m_sorted.assign(m_tieOrder.rbegin(), m_tieOrder.rend());
        std::stable_sort(m_sorted.begin(), m_sorted.end(), [column](const VariantRow* a, const VariantRow* b) {
            return compareCells(*b, *a, column) < 0;
        });
    }
}

// Keeps the order of m_sorted, so order() has to run first when both are needed.
void VariantTableModel::filter()
{
    m_shown.clear();
    if (m_criteria.empty()) {
        m_shown = m_sorted;
        return;
    }
    for (const VariantRow* row : m_sorted)
        if (m_criteria.matches(*row))
            m_shown.push_back(row);
}

// Searches the shown rows only, so a file the criteria hide gives -1 just as an unknown one does.
// The names are compared byte for byte, letter case included.
int VariantTableModel::rowOfFile(const std::string& fileName) const
{
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        if (m_shown[i]->file == fileName)
            return int(i);
    return -1;
}

// The table is flat: a valid parent is a cell, and cells have no children.
int VariantTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }

int VariantTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(kVariantColumns.size());
}

QVariant VariantTableModel::data(const QModelIndex& index, int role) const
{
    // rowAt and columnAt are reached only with a position inside the current table, so an index
    // past its end yields an empty value.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const VariantRow& row = rowAt(index.row());
    const VariantColumn column = columnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(cellText(row, column));
    case Qt::ToolTipRole:
        return toolTipOf(row);
    case Qt::DecorationRole:
        if (column == VariantColumn::File) {
            // Made on the first request and then shared by all unmarked rows. The warning icon is
            // asked for each time, so it follows a change of the application's palette.
            static const QIcon blank = VariantMarks::blankIcon();
            return row.warns() ? VariantMarks::warningIcon(QApplication::palette()) : blank;
        }
        return {};
    case Qt::BackgroundRole:
        if (isWarningCell(row, column))
            return VariantMarks::warningGround(QApplication::palette());
        return {};
    case Qt::ForegroundRole:
        if (isWarningCell(row, column))
            return VariantMarks::warningInk(QApplication::palette());
        return {};
    case Qt::AccessibleDescriptionRole:
        return markMeaning(row, column);
    // Words start at the left edge; the other kinds of cell are set to the right, so that their
    // last digits line up.
    case Qt::TextAlignmentRole:
        return columnSpec(column).kind == CellKind::Text || columnSpec(column).kind == CellKind::Severity
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case kFileNameRole:
        // Handed over as bytes, without decoding, so the receiver gets the file's exact name.
        return QByteArray::fromStdString(row.file);
    default:
        return {};
    }
}

QVariant VariantTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A row is named by its variant (the row headings are hidden): a screen reader reads each
    // cell with it and with its column's heading.
    if (orientation == Qt::Vertical && role == Qt::AccessibleTextRole && section >= 0 && section < rowCount())
        return QString::fromStdString(rowHeading(rowAt(section)));
    // Row headings in other roles end here as well and get the base class's answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnSpec& described = kVariantColumns[static_cast<std::size_t>(section)];
    // The heading is passed with its length, as a string_view need not end in a null.
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(described.heading.data(), qsizetype(described.heading.size()));
    if (role == Qt::AccessibleTextRole) {
        const std::string_view spoken = spokenHeading(described.column);
        return QString::fromUtf8(spoken.data(), qsizetype(spoken.size()));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
