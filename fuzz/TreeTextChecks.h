// The tree text fuzz target's checks, shared with the test that replays its kept inputs: the
// Variant Tree's listing of files picked with their bytes (the web page's road) against the
// listing of the same files in a directory (the terminal's `--tree` and the viewer's road).
// Both must give the same text, leaf for leaf the same facts. POSIX only.
//
// Input: records separated by "\n/\n", each a file's name up to the first '\n' and its bytes
// after it. Names are made valid as in ListingChecks.h; a name taken already is skipped.
#pragma once

#include "ListingChecks.h"
#include "VariantListing.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace treetextchecks {

struct PickedFiles {
    std::vector<std::string> names;
    std::vector<std::string> bytes;
};

// Writes the input's files into `directory` (existing, empty, ending in '/') and returns them.
inline PickedFiles writeFiles(const std::string& directory, const uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    PickedFiles files;
    std::set<std::string> taken;
    std::size_t start = 0;
    for (std::size_t record = 0; record < listingchecks::kMaxRecords && start <= input.size(); ++record) {
        std::size_t end = input.find(listingchecks::kRecordSeparator, start);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view text = input.substr(start, end - start);
        start = end + listingchecks::kRecordSeparator.size();

        const std::size_t newline = text.find('\n');
        const std::string name = listingchecks::entryName(text.substr(0, newline));
        const std::string_view bytes =
            newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (!taken.insert(name).second || !listingchecks::writeWhole(directory + name, bytes))
            continue;
        files.names.push_back(name);
        files.bytes.emplace_back(bytes);
    }
    return files;
}

inline std::string treeText(const VariantListing& listing)
{
    std::ostringstream out;
    writeVariantListing(listing, out);
    return out.str();
}

inline bool sameRows(const VariantRow& a, const VariantRow& b)
{
    return a.readable == b.readable && a.reason == b.reason && a.tonnage == b.tonnage && a.walk == b.walk
           && a.jump == b.jump && a.totalTons == b.totalTons && a.freeTons == b.freeTons && a.freeSlots == b.freeSlots
           && a.noteIds == b.noteIds && a.notes == b.notes && a.verdict == b.verdict;
}

// `directory` holds exactly the files of `files`.
inline const char* checkTreeText(const std::string& directory, const PickedFiles& files)
{
    const VariantListing picked = groupVariants(
        directory, files.names,
        [&](MechVariant& variant, std::size_t entry) {
            const std::string& bytes = files.bytes[entry];
            return variant.Load(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
                                files.names[entry].c_str());
        },
        true);
    const VariantListing listed = listVariants(directory, true);

    const std::string text = treeText(picked);
    if (text != treeText(listed))
        return "the picked files' tree text is not the directory's";
    if (text.compare(0, directory.size() + 1, directory + "\n") != 0)
        return "the tree text does not start with its directory";
    if (picked.nodes.size() != listed.nodes.size())
        return "the picked files and the directory give different nodes";
    for (std::size_t n = 0; n < picked.nodes.size(); ++n) {
        const ChassisNode& a = picked.nodes[n];
        const ChassisNode& b = listed.nodes[n];
        if (a.leaves.size() != b.leaves.size())
            return "a node has other leaves from the picked files than from the directory";
        for (std::size_t i = 0; i < a.leaves.size(); ++i) {
            const VariantRow* row = a.leaves[i].row.get();
            if (!row || !b.leaves[i].row)
                return "a leaf of a listing with rows has none";
            if (a.leaves[i].fileName != b.leaves[i].fileName || !sameRows(*row, *b.leaves[i].row))
                return "a leaf's row differs between the picked file and the directory's";
            if (row->readable == !row->reason.empty() || (!row->readable && !row->warns()))
                return "a leaf's row does not say whether, or why not, its file was read";
        }
    }
    return nullptr;
}

} // namespace treetextchecks
