// The Variant Table's rows: the listing's VariantRows that meet the criteria, in the order of
// the column sorted by (compareRows) or, unsorted, in the listing's order. One column per
// VariantColumn, in kVariantColumns' order; the view moves and hides them. The model keeps its
// sort and its criteria when the rows are replaced, so a live refresh shows the same order.
#pragma once

#include "Criteria.h"
#include "VariantRow.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

class VariantTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Row = std::shared_ptr<const VariantRow>;

    // The file's name (the directory's bytes) of a row, as a QByteArray.
    static constexpr int kFileNameRole = Qt::UserRole + 1;

    explicit VariantTableModel(QObject* parent = nullptr);

    // Every row of the listing, in its order; null rows are left out.
    void setRows(std::vector<Row> rows);
    void setCriteria(Criteria criteria);
    const Criteria& criteria() const { return m_criteria; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A column below 0 gives the listing's order back.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The row shown at `row`.
    const VariantRow& rowAt(int row) const { return *m_shown[static_cast<std::size_t>(row)]; }
    // The shown row of a file, or -1.
    int rowOfFile(const std::string& fileName) const;
    // All rows, shown or not.
    std::size_t totalCount() const { return m_all.size(); }

private:
    void order();  // m_all into m_sorted
    void filter(); // m_sorted into m_shown

    std::vector<Row> m_all;                    // the listing's order
    std::vector<const VariantRow*> m_tieOrder; // m_all in compareTies' order
    std::vector<const VariantRow*> m_sorted;   // m_all in the sort's order
    std::vector<const VariantRow*> m_shown;    // m_sorted's rows that meet the criteria
    Criteria m_criteria;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
