// web-corpus OUT WORKDIR [ROUNDS]: the core's property-test inputs (the first ROUNDS of them,
// all by default), each with what the native tallyscope-report prints for it, so the web
// build's core and the page can be held to exactly that. Each input is written to WORKDIR
// under its file name and the tool is run there on that name. OUT holds, per input,
// length-prefixed fields (32-bit little-endian lengths): the file name, its bytes, then for
// each mode (the terminal layout, --raw, --json, --link) the exit status as text and stdout.
#include "RandomMek.h"
#include "ReportTool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

void writeField(std::ofstream& out, const void* data, std::size_t size)
{
    const uint32_t length = static_cast<uint32_t>(size);
    const unsigned char prefix[4] = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                     static_cast<unsigned char>(length >> 16),
                                     static_cast<unsigned char>(length >> 24)};
    out.write(reinterpret_cast<const char*>(prefix), 4);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void writeField(std::ofstream& out, const std::string& text) { writeField(out, text.data(), text.size()); }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: web-corpus OUT WORKDIR [ROUNDS]\n");
        return 2;
    }
    const int rounds =
        argc == 4 ? std::min(std::atoi(argv[3]), randommek::kPropertyRounds) : randommek::kPropertyRounds;
    std::ofstream out(argv[1], std::ios::binary);
    std::filesystem::create_directories(argv[2]);
    std::filesystem::current_path(argv[2]);

    using namespace randommek;
    Random random(kPropertySeed);
    for (int round = 0; round < rounds; ++round) {
        const std::vector<uint8_t> bytes = propertyInput(random, round);
        const std::string name = propertyFileName(round);
        std::ofstream(name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

        writeField(out, name);
        writeField(out, bytes.data(), bytes.size());
        for (const char* mode : {"", "--raw", "--json", "--link"}) {
            std::vector<std::string> arguments;
            if (*mode)
                arguments.push_back(mode);
            arguments.push_back(name);
            std::ostringstream stdoutText;
            std::ostringstream stderrText;
            const int status = reportToolMain(arguments, stdoutText, stderrText);
            writeField(out, std::to_string(status));
            writeField(out, stdoutText.str());
        }
    }
    return out ? 0 : 1;
}
