// What the Variant Tree's filter line does to the tree: it shows the leaves whose rows meet the
// criteria typed (Criteria.h: words found in the chassis, the name or the file name, figures,
// weapons, notes), hides the nodes left without one and opens the others; cleared, it shows
// everything and the nodes open as the user had them.
#pragma once

#include <QList>
#include <QString>

class Criteria;
class WN_VariantTreeCtrl;

class VariantTreeFilter {
public:
    explicit VariantTreeFilter(WN_VariantTreeCtrl* tree) : m_pTree(tree) {}

    // Applies the criteria to the leaves the tree holds now; criteria without a term show all.
    void apply(const Criteria& criteria);
    // The tree holds another directory: everything is shown, and no node's state is kept.
    void forget();
    // "shown/all" leaves.
    QString countText() const;

private:
    WN_VariantTreeCtrl* m_pTree;
    QList<int> m_expandedBeforeFilter; // chassis indices; restored when the filter is cleared
    bool m_filtering = false;
};
