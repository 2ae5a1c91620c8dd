// The single-instance commands: arbitrary bytes as a message from a second start, and as the
// command line of a second start whose hand-over must reach the running program intact.
#include "DdeChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (const char* fault = ddechecks::checkInput(data, size)) {
        std::fprintf(stderr, "dde_command: %s\n", fault);
        std::abort();
    }
    return 0;
}
