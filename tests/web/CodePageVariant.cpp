// code-page-variant FILE: writes the variant whose name shows the game's code page to FILE
// and prints its name as Unicode and as the terminal shows it, a line each, in UTF-8.
#include "CodePageVariant.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: code-page-variant FILE\n";
        return 2;
    }
    const std::vector<uint8_t> bytes = codepage::variant().bytes();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::cerr << "code-page-variant: cannot write " << argv[1] << '\n';
        return 1;
    }
    std::cout << codepage::kName << '\n' << codepage::kTerminalName << '\n';
    return 0;
}
