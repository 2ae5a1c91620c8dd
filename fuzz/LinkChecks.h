// What the link fuzz target asserts about one fragment, shared with the test that replays its
// kept inputs: reading never fails without a reason, a variant read back is one the maker
// would write again exactly, and nothing read is more than a file's first bytes.
#pragma once

#include "MekFormat.h"
#include "MekLink.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzzchecks {

inline const char* checkLink(const uint8_t* data, std::size_t size)
{
    const std::string_view fragment(reinterpret_cast<const char*>(data), size);
    const MekLinkRead read = readMekLink(fragment);
    switch (read.status) {
    case MekLinkStatus::NotALink:
        return read.reason.empty() && read.bytes.empty() ? nullptr : "a fragment that is no link carried something";
    case MekLinkStatus::Newer:
    case MekLinkStatus::Damaged:
        return read.reason.empty() || !read.bytes.empty() ? "a refused link has no reason or carried bytes" : nullptr;
    case MekLinkStatus::Variant:
        break;
    }
    if (read.fileName.empty() || read.fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
        return "a link opened under a name that is no file name";
    if (read.bytes.size() > kMekMaxUsedSize)
        return "a link carried more than a file's first bytes";
    const MekLinkMade again = makeMekLink(read.fileName, read.bytes);
    if (again.fragment.empty())
        return "a link read as a variant cannot be made again";
    const MekLinkRead back = readMekLink(again.fragment);
    if (back.status != MekLinkStatus::Variant || back.fileName != read.fileName || back.bytes != read.bytes)
        return "a link made again reads back differently";
    return nullptr;
}

} // namespace fuzzchecks
