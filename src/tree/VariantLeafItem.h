// A leaf of the Variant Tree: the variant's name and its file's, and the variant's row
// (VariantRow.h) that the listing worked out, from which its tooltip and its warning mark are
// made when they are asked for and which the filter's criteria match. Where it stands is the
// listing's business (ListingEdits.h), not the item's.
#pragma once

#include "VariantListing.h"

#include <QCoreApplication>
#include <QString>
#include <QTreeWidgetItem>

#include <memory>
#include <string>

class VariantLeafItem : public QTreeWidgetItem {
    Q_DECLARE_TR_FUNCTIONS(VariantLeafItem)
public:
    explicit VariantLeafItem(const VariantLeaf& leaf) { update(leaf); }

    // The file was read again.
    void update(const VariantLeaf& leaf);

    QVariant data(int column, int role) const override;

    // Works out now what the first showing would.
    void warm() const;
    QString toolTip() const;

    const std::string& fileName() const { return m_fileName; } // the directory's bytes
    // Null in a listing made without rows.
    const VariantRow* row() const { return m_row.get(); }

    bool shown = true; // what the filter last decided; asking the view is slow

private:
    std::string m_fileName;
    std::shared_ptr<const VariantRow> m_row;
    mutable int m_width = 0;
    mutable int m_widthGeneration = -1;
};

// The item as a leaf, or null for the root and the chassis nodes.
inline VariantLeafItem* asLeaf(QTreeWidgetItem* item) { return item ? dynamic_cast<VariantLeafItem*>(item) : nullptr; }
