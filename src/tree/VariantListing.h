// The listing behind the Variant Tree: the .mek files of one directory grouped by chassis.
// Plain data, no toolkit, so the pane and the command-line tool share one filling.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The root's text while no directory has been chosen.
inline constexpr std::string_view kNoDirectorySet = "(no directory set)";

struct VariantLeaf {
    std::string text;     // "%s (%s)": the variant name and the file name in lower case
    std::string fileName; // the entry's name as the directory holds it; opening uses this
    // The text's first bytes are the variant name, in the file's single-byte characters;
    // the rest is the file name, in the file system's encoding.
    std::size_t variantNameLength = 0;
};

struct ChassisNode {
    int chassisIndex = 0; // as MechVariant::ChassisIndex gives it, 0 to 65
    std::string text;
    std::vector<VariantLeaf> leaves; // sorted by text
};

struct VariantListing {
    std::string rootText;           // the directory, ending in a separator, or kNoDirectorySet
    std::vector<ChassisNode> nodes; // in the order their chassis were first met

    std::size_t leafCount() const;
};

// The directory with a separator at its end ('/' and '\' both count as one). An empty
// string and kNoDirectorySet are returned unchanged.
std::string withTrailingSeparator(std::string directory);

// True for the names that the pattern "*.mek" matches, the extension in any letter case.
bool matchesMekPattern(std::string_view name);

// The listing's order: letter case ignored (compared as upper case, as NTFS collates), ties
// broken by byte order.
bool lessIgnoringCase(std::string_view a, std::string_view b);

// Lists `directory` (a UTF-8 path; a separator is added when it has none). Every entry that
// matches "*.mek", directories too, is read with MechVariant::Load in name order. A missing
// or unreadable directory, an empty string or kNoDirectorySet gives the root alone. Never
// throws for anything the file system does.
VariantListing listVariants(const std::string& directory);

// The root, then each node indented by two spaces and each of its leaves by four.
void writeVariantListing(const VariantListing& listing, std::ostream& out);
