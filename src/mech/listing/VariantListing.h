// The listing behind the Variant Tree: the .mek files of one directory grouped by chassis.
// Plain data, no toolkit, so the pane and the command-line tool share one filling.
#pragma once

#include "ChassisTable.h"
#include "VariantRow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class MechVariant;

// The root's text while no directory has been chosen.
inline constexpr std::string_view kNoDirectorySet = "(no directory set)";

struct VariantLeaf {
    std::string text;     // "%s (%s)": the variant name and the file name in lower case
    std::string fileName; // the entry's name as the directory holds it; opening uses this
    // The text's first bytes are the variant name, in the file's single-byte characters;
    // the rest is the file name, in the file system's encoding.
    std::size_t variantNameLength = 0;
    // The variant's row (VariantRow.h), its file the entry's name, worked out while the file
    // is read for the listing so nothing is read twice: what a leaf's tooltip and mark show,
    // what the criteria match and what a table lists. Shared, as the views of a listing keep
    // it too; null in a listing without rows.
    std::shared_ptr<const VariantRow> row;
};

struct ChassisNode {
    int chassisIndex = 0; // as MechVariant::ChassisIndex gives it, 0 to 65
    std::string text;
    std::vector<VariantLeaf> leaves; // in leaf order (leafBefore)
};

struct VariantListing {
    std::string rootText;           // the directory, ending in a separator, or kNoDirectorySet
    std::vector<ChassisNode> nodes; // in the order their chassis were first met, the unknown chassis last

    std::size_t leafCount() const;
};

// The directory with a separator at its end ('/' and '\' both count as one). An empty
// string and kNoDirectorySet are returned unchanged.
std::string withTrailingSeparator(std::string directory);

// The directory walk's order, which decides where the chassis nodes stand: letter case
// ignored (compared as upper case, as NTFS collates), ties broken by byte order.
bool lessIgnoringCase(std::string_view a, std::string_view b);

// The leaves' texts in order: natural order (NaturalOrder.h), as a file manager sorts, so
// "Mk 2" comes before "Mk 10" and "a_d" before "abc".
bool lessLeafText(std::string_view a, std::string_view b);

// The leaves' order under a node, the one rule every listing and every edit of one follows:
// by text (lessLeafText); two leaves of one text (file names equal but for letter case) in
// the walk's order of their file names.
bool leafBefore(const VariantLeaf& a, const VariantLeaf& b);

// The node of a chassis, without leaves yet: named from the chassis table.
ChassisNode chassisNode(int chassis);

// Puts the nodes in the order the directory walk first meets their chassis: by the file name
// of each node that the walk meets first (lessIgnoringCase), the node of the unknown chassis
// last. Returns the nodes' former places in their new order, or nothing when none moved.
std::vector<std::size_t> sortNodes(VariantListing& listing);

// The chassis node a file is listed under: the chassis its name gives, 0 to kUnknownChassis.
int listedChassisOf(const std::string& fileName);

// The leaf of one file: its text and, withRows, the row of the variant it was loaded into.
VariantLeaf makeLeaf(const std::string& fileName, const MechVariant& variant, int loaded, bool withRows);

// The listing is made in two steps that every caller shares: the names to list (from a
// directory, or from a list of picked files), then their grouping and order. Only the first
// step touches the file system, so a caller with bytes in memory gets the same listing.

// Loads the entry `entry` (an index into the names given to groupVariants) into `variant`
// and returns what MechVariant::Load returned. The variant is the same object for every
// entry of one listing; Load resets its record.
using LoadEntry = std::function<int(MechVariant& variant, std::size_t entry)>;

// The indices of the `names` that match "*.mek", in the order the directory walk meets them
// (lessIgnoringCase). The chassis nodes stand in the order this walk first meets them.
std::vector<std::size_t> walkOrder(const std::vector<std::string>& names);

// Collects a listing one file at a time, in walk order, so a caller can spread a long listing
// over several steps. finish() puts the leaves and the nodes in order.
class VariantListingBuilder {
public:
    // rootText: the directory as listVariants shows it (withTrailingSeparator). withRows:
    // fill each leaf's row (a record sheet per file, about as long again as the reading).
    explicit VariantListingBuilder(std::string rootText, bool withRows = false);

    // Adds the file `fileName` (a name, no directory) from the variant it was just loaded
    // into; a failed load (loaded == 0) is listed all the same, with an empty variant name.
    void add(const std::string& fileName, const MechVariant& variant, int loaded);

    std::size_t leafCount() const { return m_leafCount; }
    // For a listing shown as it fills: sorts the leaves of the nodes added to since the last
    // call and returns those nodes' places in listing().nodes (new nodes come last, in walk
    // order). What has been sorted so is what finish() would give for the files added so far.
    std::vector<std::size_t> sortChangedNodes();
    const VariantListing& listing() const { return m_listing; }
    VariantListing finish() &&;

private:
    VariantListing m_listing;
    std::array<int, kUnknownChassis + 1> m_nodeOfChassis; // position in m_listing.nodes, or -1
    std::size_t m_leafCount = 0;
    std::vector<char> m_nodeChanged; // by place in m_listing.nodes: added to since sortChangedNodes
    bool m_withRows;
};

// The listing of `names` under the root `rootText`: the entries that match "*.mek", each
// loaded through `load` into one variant, grouped by chassis and ordered exactly as
// listVariants orders a directory. The web page lists picked files with it, loading bytes.
// A root of "" or kNoDirectorySet gives the root alone. withRows as for the builder.
VariantListing groupVariants(std::string rootText, const std::vector<std::string>& names, const LoadEntry& load,
                             bool withRows = false);

// The names of the entries of `directory` (files, directories and anything else) that match
// "*.mek", in no particular order. A directory that cannot be read gives what was read before
// the failure and sets `error`. Never throws for anything the file system does.
std::vector<std::string> readVariantNames(const std::string& directory, std::error_code& error);

// Lists `directory` (a UTF-8 path; a separator is added when it has none): readVariantNames,
// then groupVariants, each entry read with MechVariant::Load from its file. A missing or
// unreadable directory, an empty string or kNoDirectorySet gives the root alone.
VariantListing listVariants(const std::string& directory, bool withRows = false);

// The root, then each node indented by two spaces and each of its leaves by four.
void writeVariantListing(const VariantListing& listing, std::ostream& out);
