/*
 * Walks the root's chassis nodes and their leaves, changing only the items whose state differs
 * from the one wanted. The count is read back from the `shown` flags that the walk leaves on the
 * items.
 */
#include "VariantTreeFilter.h"

#include "VariantLeafItem.h"
#include "WN_VariantTreeCtrl.h"

#include "Criteria.h"

void VariantTreeFilter::apply(const Criteria& criteria)
{
    QTreeWidgetItem* top = m_pTree->topLevelItem(0);
    if (!top)
        return;
    const bool filtering = !criteria.empty();
    // Taken only as a filter starts: at the next criteria typed, the open nodes are the filter's
    // doing, not the user's.
    if (filtering && !m_filtering) {
        // Cleared again, the tree comes back as the user had opened it.
        m_expandedBeforeFilter.clear();
        for (int n = 0; n < top->childCount(); ++n) {
            if (top->child(n)->isExpanded())
                m_expandedBeforeFilter << top->child(n)->data(0, WN_VariantTreeCtrl::kChassisRole).toInt();
        }
    }
    const bool wasFiltering = m_filtering;
    m_filtering = filtering;
    // Without this return, the empty saved list would collapse every node of an unfiltered tree.
    if (!filtering && !wasFiltering)
        return;

    // The pane may call this with updates already off, so the earlier value is put back rather
    // than true.
    const bool updates = m_pTree->updatesEnabled();
    m_pTree->setUpdatesEnabled(false);
    for (int n = 0; n < top->childCount(); ++n) {
        QTreeWidgetItem* node = top->child(n);
        bool anyShown = false;
        for (int l = 0; l < node->childCount(); ++l) {
            auto* item = static_cast<VariantLeafItem*>(node->child(l));
            const VariantRow* row = item->row();
            // A leaf without a row can't be tested, so it stays shown.
            const bool shown = !filtering || !row || criteria.matches(*row);
            if (item->shown != shown) {
                item->setHidden(!shown);
                item->shown = shown;
            }
            anyShown = anyShown || shown;
        }
        // Equal means wrong: hidden with a leaf to show, or visible with none.
        if (node->isHidden() == anyShown)
            node->setHidden(!anyShown);
        const bool expand =
            filtering ? anyShown
                      : m_expandedBeforeFilter.contains(node->data(0, WN_VariantTreeCtrl::kChassisRole).toInt());
        if (node->isExpanded() != expand)
            node->setExpanded(expand);
    }
    if (!filtering)
        m_expandedBeforeFilter.clear();
    m_pTree->updateContentWidth();
    m_pTree->setUpdatesEnabled(updates);
}

QString VariantTreeFilter::countText() const
{
    int shown = 0;
    int all = 0;
    if (QTreeWidgetItem* top = m_pTree->topLevelItem(0)) {
        for (int n = 0; n < top->childCount(); ++n) {
            QTreeWidgetItem* node = top->child(n);
            all += node->childCount();
            if (!m_filtering) {
                shown += node->childCount();
                continue;
            }
            for (int l = 0; l < node->childCount(); ++l)
                shown += static_cast<const VariantLeafItem*>(node->child(l))->shown ? 1 : 0;
        }
    }
    return QStringLiteral("%1/%2").arg(shown).arg(all);
}

void VariantTreeFilter::forget()
{
    // The items aren't touched; with m_filtering false, the next criteria save the open nodes
    // afresh.
    m_expandedBeforeFilter.clear();
    m_filtering = false;
}
