// The directory-listing fuzz target's two halves, shared with the test that replays its kept
// inputs: one turns an input into a directory of entries, the other lists that directory and
// checks the listing against the directory as the system reports it. POSIX only.
//
// Input: records separated by "\n/\n" ('/' cannot stand in a name, so a record boundary is
// never part of one). A record is a kind byte, the entry's name up to the first '\n', and the
// file's bytes after it. Kinds:
//   'd'  a directory (its bytes are ignored)
//   'l'  a symbolic link to the previous record's name; as the first record, to itself
//   'o'  a symbolic link to itself (a loop)
//   'p'  a symbolic link to "." (a loop back to the directory that holds it)
//   'q'  a FIFO, which no one ever writes to
//   'f'  and any other byte: a regular file holding the bytes
// A name loses its '/' and NUL bytes (to '_') and is cut to 255 bytes; ".", ".." and the
// empty name get a '_' in front. An entry whose name is taken already is skipped.
#pragma once

#include "ChassisTable.h"
#include "MechVariant.h"
#include "VariantListing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace listingchecks {

inline constexpr std::string_view kRecordSeparator = "\n/\n";
inline constexpr std::size_t kMaxRecords = 64;
inline constexpr std::size_t kMaxNameBytes = 255;

inline std::string entryName(std::string_view raw)
{
    std::string name(raw.substr(0, kMaxNameBytes));
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\0', '_');
    if (name.empty() || name == "." || name == "..")
        name.insert(0, 1, '_');
    return name.substr(0, kMaxNameBytes);
}

inline bool writeWhole(const std::string& path, std::string_view bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    return true;
}

// Fills `directory` (which exists and is empty, and ends in '/') from the input.
inline void buildDirectory(const std::string& directory, const uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string previous;
    std::size_t start = 0;
    for (std::size_t record = 0; record < kMaxRecords && start <= input.size(); ++record) {
        std::size_t end = input.find(kRecordSeparator, start);
        if (end == std::string_view::npos)
            end = input.size();
        std::string_view text = input.substr(start, end - start);
        start = end + kRecordSeparator.size();

        const char kind = text.empty() ? 'f' : text.front();
        if (!text.empty())
            text.remove_prefix(1);
        const std::size_t newline = text.find('\n');
        const std::string name = entryName(text.substr(0, newline));
        const std::string_view bytes =
            newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        const std::string path = directory + name;

        switch (kind) {
        case 'd':
            mkdir(path.c_str(), 0700);
            break;
        case 'l':
            symlink(previous.empty() ? name.c_str() : previous.c_str(), path.c_str());
            break;
        case 'o':
            symlink(name.c_str(), path.c_str());
            break;
        case 'p':
            symlink(".", path.c_str());
            break;
        case 'q':
            mkfifo(path.c_str(), 0600);
            break;
        default:
            writeWhole(path, bytes);
            break;
        }
        previous = name;
    }
}

// What one entry looked like: its type, size and modification time, and a file's bytes.
struct EntryStamp {
    mode_t mode = 0;
    off_t size = 0;
    timespec modified{};
    std::string bytes;
    std::string linkTarget;

    bool operator==(const EntryStamp& other) const
    {
        return mode == other.mode && size == other.size && modified.tv_sec == other.modified.tv_sec
               && modified.tv_nsec == other.modified.tv_nsec && bytes == other.bytes && linkTarget == other.linkTarget;
    }
};

inline std::string fileContents(const std::string& path)
{
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return bytes;
    char block[4096];
    for (ssize_t n; (n = read(fd, block, sizeof block)) > 0;)
        bytes.append(block, static_cast<std::size_t>(n));
    close(fd);
    return bytes;
}

// Every entry of the directory by name, as readdir and lstat give it, the directory too
// (under the name "."): nothing else reads the directory this way, so this is the oracle.
inline std::map<std::string, EntryStamp> stampDirectory(const std::string& directory)
{
    std::map<std::string, EntryStamp> stamps;
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr)
        return stamps;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "..")
            continue;
        struct stat info;
        if (lstat((directory + name).c_str(), &info) != 0)
            continue;
        EntryStamp stamp;
        stamp.mode = info.st_mode;
        stamp.size = info.st_size;
        stamp.modified = info.st_mtim;
        if (S_ISREG(info.st_mode)) {
            stamp.bytes = fileContents(directory + name);
        } else if (S_ISLNK(info.st_mode)) {
            char target[4096];
            const ssize_t n = readlink((directory + name).c_str(), target, sizeof target);
            if (n > 0)
                stamp.linkTarget.assign(target, static_cast<std::size_t>(n));
        }
        stamps.emplace(name, std::move(stamp));
    }
    closedir(dir);
    return stamps;
}

// "*.mek" as the search pattern means it, written apart from the listing's own test.
inline bool namedLikeAVariant(const std::string& name)
{
    return name.size() >= 4 && name != "." && strncasecmp(name.c_str() + name.size() - 4, ".mek", 4) == 0;
}

inline std::string asciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Lists `directory` (ending in '/') and checks the listing. Returns nullptr when it holds,
// otherwise what went wrong.
inline const char* checkListing(const std::string& directory)
{
    const std::map<std::string, EntryStamp> before = stampDirectory(directory);
    const VariantListing listing = listVariants(directory);

    if (listing.rootText != directory)
        return "the root is not the directory";

    // Exactly the entries named *.mek, each once, whatever kind of entry it is.
    std::vector<std::string> expected;
    for (const auto& entry : before)
        if (namedLikeAVariant(entry.first))
            expected.push_back(entry.first);
    std::vector<std::string> listed;
    for (const ChassisNode& node : listing.nodes)
        for (const VariantLeaf& leaf : node.leaves)
            listed.push_back(leaf.fileName);
    std::sort(listed.begin(), listed.end());
    if (listed != expected)
        return "the leaves are not exactly the directory's *.mek entries";

    // Nodes: one per chassis, named from the table, in the order a walk by name meets them,
    // the unknown chassis last.
    std::vector<std::string> walk = expected;
    std::stable_sort(walk.begin(), walk.end(), lessIgnoringCase);
    std::vector<int> firstMet;
    for (const std::string& name : walk) {
        const int chassis = MechVariant::ChassisIndex((directory + name).c_str());
        if (std::find(firstMet.begin(), firstMet.end(), chassis) == firstMet.end())
            firstMet.push_back(chassis);
    }
    std::stable_partition(firstMet.begin(), firstMet.end(), [](int chassis) { return chassis != kUnknownChassis; });
    std::vector<int> nodeOrder;
    for (const ChassisNode& node : listing.nodes) {
        nodeOrder.push_back(node.chassisIndex);
        if (node.chassisIndex < 0 || node.chassisIndex > kUnknownChassis)
            return "a node's chassis index is out of range";
        if (node.text != chassisDisplayName(node.chassisIndex))
            return "a node is not named after its chassis";
        if (node.leaves.empty())
            return "a node has no leaves";

        for (std::size_t i = 0; i < node.leaves.size(); ++i) {
            const VariantLeaf& leaf = node.leaves[i];
            const std::string path = directory + leaf.fileName;
            if (MechVariant::ChassisIndex(path.c_str()) != node.chassisIndex)
                return "a leaf stands under another chassis than its file name's";
            if (i > 0 && lessLeafText(leaf.text, node.leaves[i - 1].text))
                return "a node's leaves are out of order";

            // The leaf shows what opening the file on its own gives.
            MechVariant alone;
            alone.Load(path.c_str());
            const std::string variantName = alone.m_pRecord->variantName();
            if (leaf.variantNameLength != variantName.size())
                return "a leaf's variant name length is wrong";
            if (leaf.text != variantName + " (" + asciiLower(leaf.fileName) + ")")
                return "a leaf's text is not the variant name and the file name";
        }
    }
    if (nodeOrder != firstMet)
        return "the nodes are not in the order their chassis were first met, the unknown chassis last";

    // Listing reads and never writes: every entry is as it was, and nothing was added.
    if (stampDirectory(directory) != before)
        return "listing changed the directory or one of its entries";

    // A second listing of the unchanged directory is the same listing.
    const VariantListing again = listVariants(directory);
    if (again.nodes.size() != listing.nodes.size())
        return "listing twice gave different nodes";
    for (std::size_t n = 0; n < again.nodes.size(); ++n) {
        const ChassisNode& a = again.nodes[n];
        const ChassisNode& b = listing.nodes[n];
        if (a.chassisIndex != b.chassisIndex || a.leaves.size() != b.leaves.size())
            return "listing twice gave different nodes";
        for (std::size_t i = 0; i < a.leaves.size(); ++i)
            if (a.leaves[i].text != b.leaves[i].text || a.leaves[i].fileName != b.leaves[i].fileName)
                return "listing twice gave different leaves";
    }
    return nullptr;
}

} // namespace listingchecks
