#include "ReportTool.h"

#include <iostream>

#ifdef _WIN32
#include <windows.h>

namespace {

// Windows hands the arguments over as UTF-16 (the char arguments would be in the ANSI code
// page, which cannot hold every name); the tool takes every path as UTF-8.
std::string utf8Of(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back(); // the terminator
    return utf8;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::ios::sync_with_stdio(false);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(utf8Of(argv[i]));
    return reportToolMain(arguments, std::cout, std::cerr);
}
#else
int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return reportToolMain(arguments, std::cout, std::cerr);
}
#endif
