/*
 * Turns one directory into the tree's plain data. The matching names are collected and sorted,
 * each file is loaded, and its leaf goes under the node of its chassis; the leaves are put in
 * order once the last file is in. A node is made when its chassis is first met, so the order of
 * the nodes follows from the sorted names. One comparison serves both sorts, and nothing is kept
 * between calls.
 */
#include "VariantListing.h"

#include "ChassisTable.h"
#include "MechVariant.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Bytes outside a to z pass through unchanged whatever the locale, so the bytes of a multi-byte
// UTF-8 character are not altered.
unsigned char upperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c; }

void lowerAsciiInPlace(std::string& text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] >= 'A' && text[i] <= 'Z')
            text[i] = static_cast<char>(text[i] - 'A' + 'a');
    }
}

// Paths are UTF-8 throughout; only Windows needs them converted for <filesystem>.
fs::path pathFromUtf8(const std::string& utf8)
{
#ifdef _WIN32
    // The u8string makes the path read the bytes as UTF-8; from a plain string Windows would take
    // them in the active code page.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return fs::path(utf8);
#endif
}

std::string utf8Of(const fs::path& path)
{
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.native();
#endif
}

// The names that "*.mek" matches, in the listing's order. Anything the file system refuses
// (a missing directory, no permission, a symbolic-link loop) ends the search quietly.
std::vector<std::string> matchingNames(const std::string& directory)
{
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(pathFromUtf8(directory), fs::directory_options::skip_permission_denied, error);
    // A failed open or a failed step sets the error and leaves the iterator at its end, so the
    // names gathered so far are kept.
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string name;
#ifdef _WIN32
        try {
            name = utf8Of(it->path().filename());
        } catch (const std::exception&) {
            // The loop's own increment still runs after this, so the search goes on with the next
            // entry.
            continue; // a name that is not valid UTF-16 cannot be passed on as UTF-8
        }
#else
        name = utf8Of(it->path().filename());
#endif
        if (matchesMekPattern(name))
            names.push_back(std::move(name));
    }
    // A directory is read in no promised order; without this sort the nodes could change places
    // from one run to the next.
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

// "Atlas" and "AS7.MEK" give "Atlas (as7.mek)": only the file name is lowered, from fileStart on.
// The 3 reserved bytes are the space and the two brackets.
std::string leafText(std::string_view name, const std::string& fileName)
{
    std::string text;
    text.reserve(name.size() + fileName.size() + 3);
    text.append(name).append(" (");
    const std::size_t fileStart = text.size();
    text.append(fileName);
    lowerAsciiInPlace(text, fileStart);
    text.push_back(')');
    return text;
}

} // namespace

std::size_t VariantListing::leafCount() const
{
    std::size_t count = 0;
    for (const ChassisNode& node : nodes)
        count += node.leaves.size();
    return count;
}

std::string withTrailingSeparator(std::string directory)
{
    // Emptiness is tested first because back() needs a character. A separator added to an empty
    // string would name the root directory, and one added to the placeholder would stop it
    // comparing equal to kNoDirectorySet.
    if (!directory.empty() && directory != kNoDirectorySet && !isSeparator(directory.back()))
        directory.push_back(static_cast<char>(fs::path::preferred_separator));
    return directory;
}

bool matchesMekPattern(std::string_view name)
{
    constexpr std::string_view extension = ".MEK";
    // A shorter name would make the subtraction below wrap round. A name that is just ".mek"
    // passes.
    if (name.size() < extension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < extension.size(); ++i) {
        if (upperAscii(static_cast<unsigned char>(tail[i])) != static_cast<unsigned char>(extension[i]))
            return false;
    }
    return true;
}

// The first difference that survives upper-casing decides, then the length, then the first raw
// difference. "ab" comes before "ABC" by length; "A.MEK" comes before "a.mek" because 'A' is 65
// and 'a' is 97. Identical strings give false both ways, as std::sort requires.
bool lessIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    int byteOrder = 0; // the first raw difference, for names equal but for letter case
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca == cb)
            continue;
        const unsigned char ua = upperAscii(ca);
        const unsigned char ub = upperAscii(cb);
        if (ua != ub)
            return ua < ub;
        if (byteOrder == 0)
            byteOrder = ca < cb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return byteOrder < 0;
}

VariantListing listVariants(const std::string& directory)
{
    VariantListing listing;
    listing.rootText = withTrailingSeparator(directory);
    if (listing.rootText.empty() || listing.rootText == kNoDirectorySet) {
        listing.rootText = kNoDirectorySet;
        return listing;
    }

    // A node's position in listing.nodes per chassis index, -1 until first met.
    std::array<int, kUnknownChassis + 1> nodeOfChassis;
    // Zero is a valid position in the nodes, so "not met yet" needs a negative value.
    nodeOfChassis.fill(-1);

    std::string path = listing.rootText;
    const std::size_t directoryLength = path.size();
    for (const std::string& name : matchingNames(listing.rootText)) {
        // Cuts off the previous file's name, so that one buffer serves every path.
        path.resize(directoryLength);
        path.append(name);

        auto variant = std::make_unique<MechVariant>();
        variant->Load(path.c_str()); // a file that cannot be read is listed all the same
        // The clamp keeps the index inside nodeOfChassis, whose last slot is kUnknownChassis.
        const int chassis = std::clamp(MechVariant::ChassisIndex(path.c_str()), 0, kUnknownChassis);

        // A reference into the array, not into listing.nodes, so it stays good when the push_back
        // below moves the nodes.
        int& node = nodeOfChassis[static_cast<std::size_t>(chassis)];
        if (node < 0) {
            // A failed load leaves chassisName empty; the table still knows the chassis.
            std::string text = variant->m_pRecord->chassisName;
            // The first file of a chassis in name order settles the node's text; later files do
            // not change it.
            if (text.empty())
                text = chassisDisplayName(chassis);
            node = static_cast<int>(listing.nodes.size());
            listing.nodes.push_back(ChassisNode{chassis, std::move(text), {}});
        }
        const std::string_view variantName(variant->m_pRecord->variantName());
        // The length stored here marks where the variant name ends in the text, which holds
        // because leafText puts that name first and unaltered.
        listing.nodes[static_cast<std::size_t>(node)].leaves.push_back(
            VariantLeaf{leafText(variantName, name), name, variantName.size()});
    }

    for (ChassisNode& node : listing.nodes) {
        // "A.mek" and "a.mek" with the same variant name have identical texts once lowered; the
        // stable sort leaves them in name order.
        std::stable_sort(node.leaves.begin(), node.leaves.end(),
                         [](const VariantLeaf& a, const VariantLeaf& b) { return lessIgnoringCase(a.text, b.text); });
    }
    return listing;
}

// Texts go out byte for byte, so a leaf's two parts keep their separate encodings. A listing
// without nodes prints the root line alone.
void writeVariantListing(const VariantListing& listing, std::ostream& out)
{
    out << listing.rootText << '\n';
    for (const ChassisNode& node : listing.nodes) {
        out << "  " << node.text << '\n';
        for (const VariantLeaf& leaf : node.leaves)
            out << "    " << leaf.text << '\n';
    }
}
