#include "VariantListing.h"

#include "AsciiCase.h"
#include "ChassisTable.h"
#include "MechVariant.h"
#include "MekPaths.h"
#include "NaturalOrder.h"
#include "Windows1252.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Paths are UTF-8 throughout; only Windows needs them converted for <filesystem>.
fs::path pathFromUtf8(const std::string& utf8)
{
#ifdef _WIN32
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
    if (!directory.empty() && directory != kNoDirectorySet && !isPathSeparator(directory.back()))
        directory.push_back(static_cast<char>(fs::path::preferred_separator));
    return directory;
}

namespace {

// Letter case ignored through `fold`; names equal but for letter case in byte order.
template <unsigned char (*fold)(char)>
bool lessFolded(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    int byteOrder = 0; // the first raw difference, for names equal but for letter case
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca == cb)
            continue;
        const unsigned char fa = fold(a[i]);
        const unsigned char fb = fold(b[i]);
        if (fa != fb)
            return fa < fb;
        if (byteOrder == 0)
            byteOrder = ca < cb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return byteOrder < 0;
}

} // namespace

bool lessIgnoringCase(std::string_view a, std::string_view b) { return lessFolded<upperAsciiByte>(a, b); }

bool lessLeafText(std::string_view a, std::string_view b) { return naturalLess(a, b); }

bool leafBefore(const VariantLeaf& a, const VariantLeaf& b)
{
    if (lessLeafText(a.text, b.text))
        return true;
    if (lessLeafText(b.text, a.text))
        return false;
    return lessIgnoringCase(a.fileName, b.fileName);
}

ChassisNode chassisNode(int chassis) { return ChassisNode{chassis, std::string(chassisDisplayName(chassis)), {}}; }

std::vector<std::size_t> sortNodes(VariantListing& listing)
{
    // Each node's file that the walk meets first, found once: the leaves stand by their texts.
    std::vector<const std::string*> firstMet;
    firstMet.reserve(listing.nodes.size());
    for (const ChassisNode& node : listing.nodes) {
        const std::string* first = nullptr;
        for (const VariantLeaf& leaf : node.leaves) {
            if (!first || lessIgnoringCase(leaf.fileName, *first))
                first = &leaf.fileName;
        }
        firstMet.push_back(first);
    }
    const auto before = [&](std::size_t a, std::size_t b) {
        // Files of no known chassis are a heap of odds and ends: after every chassis.
        const bool unknownA = listing.nodes[a].chassisIndex == kUnknownChassis;
        const bool unknownB = listing.nodes[b].chassisIndex == kUnknownChassis;
        if (unknownA != unknownB)
            return unknownB;
        if (!firstMet[a] || !firstMet[b])
            return firstMet[a] && !firstMet[b]; // a node without leaves last; edits leave none
        return lessIgnoringCase(*firstMet[a], *firstMet[b]);
    };
    bool inOrder = true;
    for (std::size_t n = 1; inOrder && n < listing.nodes.size(); ++n)
        inOrder = !before(n, n - 1);
    if (inOrder)
        return {};

    std::vector<std::size_t> from(listing.nodes.size());
    for (std::size_t n = 0; n < from.size(); ++n)
        from[n] = n;
    std::stable_sort(from.begin(), from.end(), before);
    std::vector<ChassisNode> nodes;
    nodes.reserve(from.size());
    for (const std::size_t n : from)
        nodes.push_back(std::move(listing.nodes[n]));
    listing.nodes = std::move(nodes);
    return from;
}

VariantLeaf makeLeaf(const std::string& fileName, const MechVariant& variant, int loaded, bool withRows)
{
    // A failed load may leave part of a name read before the failure; the leaf shows what
    // the record holds, as opening the file on its own would.
    const std::string_view variantName(variant.m_pRecord ? variant.m_pRecord->variantName() : "");
    VariantLeaf leaf{leafText(variantName, fileName), fileName, variantName.size(), nullptr};
    if (withRows)
        leaf.row = std::make_shared<const VariantRow>(
            loaded && variant.m_pRecord ? variantRowOf(fileName, variant) : unreadableRow(fileName, variant.m_refusal));
    return leaf;
}

std::vector<std::size_t> walkOrder(const std::vector<std::string>& names)
{
    std::vector<std::size_t> order;
    order.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (matchesMekPattern(names[i]))
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&names](std::size_t a, std::size_t b) { return lessIgnoringCase(names[a], names[b]); });
    return order;
}

VariantListingBuilder::VariantListingBuilder(std::string rootText, bool withRows) : m_withRows(withRows)
{
    m_listing.rootText = std::move(rootText);
    m_nodeOfChassis.fill(-1);
}

int listedChassisOf(const std::string& fileName)
{
    return std::clamp(MechVariant::ChassisIndex(fileName.c_str()), 0, kUnknownChassis);
}

void VariantListingBuilder::add(const std::string& fileName, const MechVariant& variant, int loaded)
{
    const int chassis = listedChassisOf(fileName);
    int& node = m_nodeOfChassis[static_cast<std::size_t>(chassis)];
    if (node < 0) {
        // Named from the table, as the record would be: a failed load leaves its name empty.
        node = static_cast<int>(m_listing.nodes.size());
        m_listing.nodes.push_back(chassisNode(chassis));
    }
    m_listing.nodes[static_cast<std::size_t>(node)].leaves.push_back(makeLeaf(fileName, variant, loaded, m_withRows));
    m_nodeChanged.resize(m_listing.nodes.size(), 0);
    m_nodeChanged[static_cast<std::size_t>(node)] = 1;
    ++m_leafCount;
}

namespace {

// Stable, so leaves alike in every way (picked files of one name) keep the order they came in.
void sortLeaves(ChassisNode& node) { std::stable_sort(node.leaves.begin(), node.leaves.end(), leafBefore); }

} // namespace

std::vector<std::size_t> VariantListingBuilder::sortChangedNodes()
{
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < m_nodeChanged.size(); ++i) {
        if (m_nodeChanged[i]) {
            sortLeaves(m_listing.nodes[i]);
            m_nodeChanged[i] = 0;
            changed.push_back(i);
        }
    }
    return changed;
}

VariantListing VariantListingBuilder::finish() &&
{
    for (ChassisNode& node : m_listing.nodes)
        sortLeaves(node);
    sortNodes(m_listing);
    return std::move(m_listing);
}

VariantListing groupVariants(std::string rootText, const std::vector<std::string>& names, const LoadEntry& load,
                             bool withRows)
{
    if (rootText.empty() || rootText == kNoDirectorySet)
        return VariantListing{std::string(kNoDirectorySet), {}};

    VariantListingBuilder builder(std::move(rootText), withRows);
    MechVariant variant; // one record for the whole listing; Load resets it
    for (const std::size_t entry : walkOrder(names)) {
        const int loaded = load(variant, entry);
        builder.add(names[entry], variant, loaded);
    }
    return std::move(builder).finish();
}

std::vector<std::string> readVariantNames(const std::string& directory, std::error_code& error)
{
    std::vector<std::string> names;
    error.clear();
    fs::directory_iterator it(pathFromUtf8(directory), fs::directory_options::skip_permission_denied, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string name;
#ifdef _WIN32
        try {
            name = utf8Of(it->path().filename());
        } catch (const std::exception&) {
            continue; // a name that is not valid UTF-16 cannot be passed on as UTF-8
        }
#else
        name = utf8Of(it->path().filename());
#endif
        if (matchesMekPattern(name))
            names.push_back(std::move(name));
    }
    return names;
}

VariantListing listVariants(const std::string& directory, bool withRows)
{
    const std::string rootText = withTrailingSeparator(directory);
    if (rootText.empty() || rootText == kNoDirectorySet)
        return VariantListing{std::string(kNoDirectorySet), {}};

    // Anything the file system refuses (a missing directory, no permission, a symbolic-link
    // loop) ends the search quietly: what was found is listed.
    std::error_code error;
    const std::vector<std::string> names = readVariantNames(rootText, error);
    std::string path = rootText;
    return groupVariants(
        rootText, names,
        [&](MechVariant& variant, std::size_t entry) {
            path.resize(rootText.size());
            path.append(names[entry]);
            return variant.Load(path.c_str());
        },
        withRows);
}

void writeVariantListing(const VariantListing& listing, std::ostream& out)
{
    out << terminalPath(listing.rootText) << '\n';
    for (const ChassisNode& node : listing.nodes) {
        out << "  " << node.text << '\n';
        for (const VariantLeaf& leaf : node.leaves) {
            const std::string_view text(leaf.text);
            out << "    " << terminalText(text.substr(0, leaf.variantNameLength))
                << terminalPath(text.substr(leaf.variantNameLength)) << '\n';
        }
    }
}
