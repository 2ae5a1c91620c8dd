// Edits that keep a listing what a fresh listing of its directory would be while files come,
// go and are rewritten, so that a view following the directory reads only the files that
// changed. Each edit tells where it took or put a leaf, for the view to make the same change;
// after a burst of edits, sortNodes (VariantListing.h) puts the nodes back in order.
#pragma once

#include "VariantListing.h"

#include <cstddef>
#include <optional>
#include <string_view>

struct LeafPlace {
    std::size_t node = 0; // in listing.nodes
    std::size_t leaf = 0; // in that node's leaves
    bool operator==(const LeafPlace&) const = default;
};

// Where the leaf of the file `fileName` (the entry's name as the directory holds it) stands.
std::optional<LeafPlace> findLeaf(const VariantListing& listing, std::string_view fileName);

struct LeafRemoval {
    VariantLeaf leaf;         // the leaf taken out
    bool nodeRemoved = false; // it was its node's last leaf, and the node went with it
};

// Takes the leaf at `place` (as findLeaf gives it) out of the listing.
LeafRemoval removeLeaf(VariantListing& listing, LeafPlace place);

struct LeafInsertion {
    LeafPlace place;        // where the leaf now stands
    bool nodeAdded = false; // its chassis had no node: one was added at the end, at place.node
};

// Puts the leaf of a file that is not listed (take a rewritten file's old leaf out first)
// where leaf order puts it, under the node of its file's chassis.
LeafInsertion insertLeaf(VariantListing& listing, VariantLeaf leaf);
