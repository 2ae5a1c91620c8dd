// make_variants DIR COUNT FILE...: fills DIR with COUNT copies of the given files, taken in
// turn, each under its own name: the source's name less its extension, '-', a five-digit
// number, ".mek". The first three characters stay, and with them the chassis.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_variants DIR COUNT FILE...\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path directory = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    std::vector<std::string> contents;
    std::vector<std::string> stems;
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        stems.push_back(fs::path(argv[i]).stem().string());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "make_variants: cannot read %s\n", argv[i]);
            return 1;
        }
    }
    std::error_code error;
    fs::create_directories(directory, error);
    for (long i = 0; i < count; ++i) {
        const std::size_t source = static_cast<std::size_t>(i) % contents.size();
        char number[24];
        std::snprintf(number, sizeof number, "%05ld", i);
        std::ofstream out(directory / (stems[source] + "-" + number + ".mek"), std::ios::binary);
        out << contents[source];
        if (!out) {
            std::fprintf(stderr, "make_variants: cannot write into %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}
