// The Variant Tree pane keeping up with its directory: the follower's changes put into the
// listing and the tree in place, leaves warmed while the user looks at a new tree.
#include "WN_VariantTree.h"

#include "ListingEdits.h"
#include "VariantFolderFollower.h"
#include "VariantLeafItem.h"
#include "WN_VariantTreeCtrl.h"

#include "MechVariant.h"

#include <QTreeWidgetItem>

#include <algorithm>
#include <optional>
#include <string>

// Keeps the listing and the tree's items in step as files come and go, without a refill. The two
// run in parallel: leaf l of the listing's node n is child l of the root's child n, so insertions,
// removals and reordering are made in both at the same index. showChanges takes out removed
// leaves, puts in the loaded ones, applies the new node order and brings the view back. warmSlice
// walks the same items in slices until none are left.
void WN_VariantTree::warmSlice()
{
    // A few hundred leaves a turn of the event loop, while the user looks at the new tree.
    QTreeWidgetItem* top = root();
    std::size_t index = 0;
    std::size_t done = 0;
    for (int n = 0; top && n < top->childCount(); ++n) {
        QTreeWidgetItem* node = top->child(n);
        // m_warmNext counts leaves across all nodes. With nodes of 300 and 900 leaves and
        // m_warmNext at 800, the first node is skipped, the second starts at its leaf 500 and
        // warms 400, and the next turn, at 1200, stops the timer.
        if (index + std::size_t(node->childCount()) <= m_warmNext) {
            index += std::size_t(node->childCount());
            continue;
        }
        for (int l = int(m_warmNext - index); l < node->childCount() && done < 500; ++l, ++done)
            static_cast<const VariantLeafItem*>(node->child(l))->warm();
        m_warmNext += done;
        return;
    }
    m_warmTimer.stop();
}

void WN_VariantTree::showMissingDirectory()
{
    m_listing.nodes.clear();
    QTreeWidgetItem* top = root();
    qDeleteAll(top->takeChildren());
    m_pTreeCtrl->updateContentWidth();
    updateCount();
    Q_EMIT listingChanged();
}

void WN_VariantTree::updateFromDirectory() { m_pFollower->checkNow(); }

void WN_VariantTree::showChanges(const FolderChanges& changes)
{
    // Reading most of the files again costs what a full listing costs; that keeps the view too.
    if (changes.changed.size() > std::max<std::size_t>(64, m_listing.leafCount() / 2)) {
        // Half of the leaves, but at least 64: with 1000 leaves, 500 changed files still go in
        // place and 501 do not.
        requestListing(true);
        return;
    }

    const WN_VariantTreeCtrl::ViewState state = m_pTreeCtrl->saveViewState();
    m_pTreeCtrl->setUpdatesEnabled(false);
    for (const std::string& name : changes.removed)
        delete takeLeaf(name);
    const std::string directory = directoryBytes();
    std::string path = directory;
    MechVariant variant;
    for (const std::string& name : changes.changed) {
        path.resize(directory.size());
        path.append(name);
        const int loaded = variant.Load(path.c_str());
        VariantLeaf leaf = makeLeaf(name, variant, loaded, true);
        VariantLeafItem* item = takeLeaf(name); // rewritten: the same item, in its new place
        if (item)
            item->update(leaf);
        else
            item = new VariantLeafItem(leaf);
        // Moves the leaf away, so the item must have been given its contents before this.
        const LeafInsertion insertion = insertLeaf(m_listing, std::move(leaf));
        const int node = int(insertion.place.node);
        if (insertion.nodeAdded)
            root()->insertChild(node, m_pTreeCtrl->newChassisItem(m_listing.nodes[insertion.place.node]));
        root()->child(node)->insertChild(int(insertion.place.leaf), item);
    }
    showNodeOrder(sortNodes(m_listing));
    m_pTreeCtrl->restoreViewState(state, leafNamed(state.selectedFile));
    applyFilter();
    m_pTreeCtrl->updateContentWidth();
    m_pTreeCtrl->setUpdatesEnabled(true);
    m_pTreeCtrl->restoreScrollPosition(state);
    Q_EMIT listingChanged();
}

QTreeWidgetItem* WN_VariantTree::leafNamed(const std::string& fileName) const
{
    const std::optional<LeafPlace> place = fileName.empty() ? std::nullopt : findLeaf(m_listing, fileName);
    return place ? root()->child(int(place->node))->child(int(place->leaf)) : nullptr;
}

VariantLeafItem* WN_VariantTree::takeLeaf(const std::string& fileName)
{
    const std::optional<LeafPlace> place = findLeaf(m_listing, fileName);
    if (!place)
        return nullptr;
    // The listing may drop the node here while the tree still has it, so the place stays right for
    // the items. The leaf is taken out before its node is deleted, because deleting an item
    // deletes its children; the caller owns the result.
    const bool nodeRemoved = removeLeaf(m_listing, *place).nodeRemoved;
    QTreeWidgetItem* node = root()->child(int(place->node));
    auto* item = static_cast<VariantLeafItem*>(node->takeChild(int(place->leaf)));
    if (nodeRemoved)
        delete root()->takeChild(int(place->node));
    return item;
}

void WN_VariantTree::showNodeOrder(const std::vector<std::size_t>& from)
{
    // from[i] is the old index of the node now at i: {2, 0, 1} puts the third node first. Empty
    // leaves the order alone.
    if (from.empty())
        return;
    QTreeWidgetItem* top = root();
    const QList<QTreeWidgetItem*> before = top->takeChildren();
    QList<QTreeWidgetItem*> after;
    after.reserve(before.size());
    for (const std::size_t n : from)
        after.append(before[qsizetype(n)]);
    top->addChildren(after);
}
