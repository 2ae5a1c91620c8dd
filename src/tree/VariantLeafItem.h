// A leaf of the Variant Tree: the variant's name and its file's, and the facts the listing
// found out about the variant, from which its tooltip and its warning mark are made when they
// are asked for. Where it stands is the listing's business (ListingEdits.h), not the item's.
#pragma once

#include "VariantListing.h"

#include <QCoreApplication>
#include <QString>
#include <QTreeWidgetItem>

#include <string>

class VariantLeafItem : public QTreeWidgetItem {
    Q_DECLARE_TR_FUNCTIONS(VariantLeafItem)
public:
    // The leaf's text and file name, with the facts taken from it (the listing keeps the rest).
    VariantLeafItem(const VariantLeaf& leaf, VariantFacts facts) { update(leaf, std::move(facts)); }

    // The file was read again.
    void update(const VariantLeaf& leaf, VariantFacts facts);

    QVariant data(int column, int role) const override;

    // Works out now what the first keystroke in the filter and the first showing would.
    void warm() const;
    // The variant's name and the file's, as the filter's words are looked for in them
    // (TextMatch.h).
    const std::string& foldedVariant() const;
    const std::string& foldedFileName() const;
    QString toolTip() const;

    const std::string& fileName() const { return m_fileName; } // the directory's bytes

    bool shown = true; // what the filter last decided; asking the view is slow

private:
    std::string m_fileName;
    VariantFacts m_facts;
    mutable int m_width = 0;
    mutable int m_widthGeneration = -1;
    std::string m_variantName; // the file's single-byte text
    mutable bool m_folded = false;
    mutable std::string m_foldedVariant;
    mutable std::string m_foldedFileName;
};

// The item as a leaf, or null for the root and the chassis nodes.
inline VariantLeafItem* asLeaf(QTreeWidgetItem* item) { return item ? dynamic_cast<VariantLeafItem*>(item) : nullptr; }
