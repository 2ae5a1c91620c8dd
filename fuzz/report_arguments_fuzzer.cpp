// tallyscope-report's command line, parsed (the input's layout is in ArgumentChecks.h).
#include "ArgumentChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (const char* fault = argumentchecks::checkArguments(data, size)) {
        std::fprintf(stderr, "report_arguments: %s\n", fault);
        std::abort();
    }
    return 0;
}
