// Path rules shared by everything that opens or lists .mek files. Both '/' and '\' separate
// directories, so a path from either kind of system is read the same way.
#pragma once

#include <string_view>

// The file name: what follows the last separator, or the whole path when there is none.
constexpr std::string_view fileNameOf(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// True when what follows the path's last full stop (the whole path when it has none) is
// "mek" in any letter case. A full stop in a directory name alone therefore fails.
constexpr bool hasMekExtension(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
    if (extension.size() != 3)
        return false;
    constexpr std::string_view mek = "mek";
    for (std::size_t i = 0; i < 3; ++i) {
        char c = extension[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != mek[i])
            return false;
    }
    return true;
}
