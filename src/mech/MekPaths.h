// Path rules shared by everything that opens or lists .mek files. Both '/' and '\' separate
// directories, so a path from either kind of system is read the same way.
//
// Two rules say "ends in .mek", and they differ on purpose: the listing takes what the
// directory search's pattern "*.mek" matches (the last four characters), opening takes the
// document's extension test (what follows the last full stop, the whole name when there is
// none). So "mek" alone opens but is never listed, and ".mek" is listed and opens.
#pragma once

#include "AsciiCase.h"

#include <string_view>

constexpr bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

// The file name: what follows the last separator, or the whole path when there is none.
constexpr std::string_view fileNameOf(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// The directory part: everything up to and including the last separator; empty when the
// path has none.
constexpr std::string_view directoryPartOf(std::string_view path)
{
    return path.substr(0, path.size() - fileNameOf(path).size());
}

// True when what follows the path's last full stop (the whole path when it has none) is
// "mek" in any letter case. A full stop in a directory name alone therefore fails.
constexpr bool hasMekExtension(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
    return equalIgnoringAsciiCase(extension, "mek");
}

// True for the names that the pattern "*.mek" matches, the extension in any letter case.
constexpr bool matchesMekPattern(std::string_view name)
{
    constexpr std::string_view extension = ".mek";
    return name.size() >= extension.size()
           && equalIgnoringAsciiCase(name.substr(name.size() - extension.size()), extension);
}
