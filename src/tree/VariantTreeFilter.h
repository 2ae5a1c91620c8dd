// What the Variant Tree's filter line does to the tree: it shows the leaves whose chassis, name
// or file name holds each word typed (the criteria's rule for a word, TextMatch.h), hides the
// nodes left without one and opens the others; cleared, it shows everything and the nodes open
// as the user had them.
#pragma once

#include <QList>
#include <QString>

class WN_VariantTreeCtrl;

class VariantTreeFilter {
public:
    explicit VariantTreeFilter(WN_VariantTreeCtrl* tree) : m_pTree(tree) {}

    // Applies the words of `text` (separated by spaces) to the leaves the tree holds now.
    void apply(const QString& text);
    // The tree holds another directory: everything is shown, and no node's state is kept.
    void forget();
    // "shown/all" leaves.
    QString countText() const;

private:
    WN_VariantTreeCtrl* m_pTree;
    QList<int> m_expandedBeforeFilter; // chassis indices; restored when the filter is cleared
    bool m_filtering = false;
};
