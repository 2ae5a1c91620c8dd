/*
 * Finds, takes out and puts in single leaves of a VariantListing. findLeaf and insertLeaf turn the
 * file name into a chassis index and look for that chassis's node one by one, since nodes do not
 * stand by index. Places are plain positions, so an edit can make one found earlier stale.
 */
#include "ListingEdits.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

std::optional<std::size_t> nodeOf(const VariantListing& listing, int chassis)
{
    for (std::size_t n = 0; n < listing.nodes.size(); ++n) {
        if (listing.nodes[n].chassisIndex == chassis)
            return n;
    }
    return std::nullopt;
}

} // namespace

std::optional<LeafPlace> findLeaf(const VariantListing& listing, std::string_view fileName)
{
    // The leaves stand by their texts, which the name alone does not give: the node is
    // searched through.
    const std::optional<std::size_t> node = nodeOf(listing, listedChassisOf(std::string(fileName)));
    if (!node)
        return std::nullopt;
    const std::vector<VariantLeaf>& leaves = listing.nodes[*node].leaves;
    for (std::size_t l = 0; l < leaves.size(); ++l) {
        if (leaves[l].fileName == fileName)
            return LeafPlace{*node, l};
    }
    return std::nullopt;
}

LeafRemoval removeLeaf(VariantListing& listing, LeafPlace place)
{
    std::vector<VariantLeaf>& leaves = listing.nodes[place.node].leaves;
    // Moved out before the erase, which destroys the element or overwrites it with its neighbour.
    LeafRemoval removal{std::move(leaves[place.leaf]), false};
    leaves.erase(leaves.begin() + std::ptrdiff_t(place.leaf));
    // Later nodes move down one place when an emptied node goes.
    if (leaves.empty()) {
        listing.nodes.erase(listing.nodes.begin() + std::ptrdiff_t(place.node));
        removal.nodeRemoved = true;
    }
    return removal;
}

LeafInsertion insertLeaf(VariantListing& listing, VariantLeaf leaf)
{
    const int chassis = listedChassisOf(leaf.fileName);
    LeafInsertion insertion;
    if (const std::optional<std::size_t> node = nodeOf(listing, chassis)) {
        insertion.place.node = *node;
    } else {
        insertion.place.node = listing.nodes.size();
        insertion.nodeAdded = true;
        listing.nodes.push_back(chassisNode(chassis));
    }
    std::vector<VariantLeaf>& leaves = listing.nodes[insertion.place.node].leaves;
    // The binary search needs leaves already in leafBefore order. The position is counted before
    // the insert, which may invalidate the iterator.
    const auto at = std::upper_bound(leaves.begin(), leaves.end(), leaf, leafBefore);
    insertion.place.leaf = std::size_t(std::distance(leaves.begin(), at));
    leaves.insert(at, std::move(leaf));
    return insertion;
}
