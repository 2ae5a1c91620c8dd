// How many leaves the Variant Tree pane shows, over all its chassis nodes.
#pragma once

#include "WN_VariantTree.h"
#include "WN_VariantTreeCtrl.h"

#include <QTreeWidgetItem>

inline int leafCount(const WN_VariantTree* pane)
{
    const QTreeWidgetItem* root = pane->treeCtrl()->topLevelItem(0);
    int leaves = 0;
    for (int i = 0; root && i < root->childCount(); ++i)
        leaves += root->child(i)->childCount();
    return leaves;
}
