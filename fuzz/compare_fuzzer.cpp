// Two variants from one input compared, as `tallyscope-report --diff` and the compare window
// compare them (the input's layout is in CompareChecks.h).
#include "CompareChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (const char* fault = comparechecks::checkComparison(data, size)) {
        std::fprintf(stderr, "compare: %s\n", fault);
        std::abort();
    }
    return 0;
}
