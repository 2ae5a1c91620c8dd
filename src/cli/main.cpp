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

// The tool writes UTF-8; a console shows it so only in the UTF-8 code page. The console's
// own code page is given back at the end, as it outlives the program.
class Utf8Console {
public:
    Utf8Console() : m_previous(GetConsoleOutputCP())
    {
        if (m_previous != 0)
            SetConsoleOutputCP(CP_UTF8);
    }
    ~Utf8Console()
    {
        if (m_previous != 0)
            SetConsoleOutputCP(m_previous);
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    UINT m_previous;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::ios::sync_with_stdio(false);
    const Utf8Console console;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(utf8Of(argv[i]));
    const int status = reportToolMain(arguments, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
#else
int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return reportToolMain(arguments, std::cout, std::cerr);
}
#endif
