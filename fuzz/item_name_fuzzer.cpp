// ItemName over arbitrary codes and flag words.
#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (const char* fault = fuzzchecks::checkItemNames(data, size)) {
        std::fprintf(stderr, "item_name: %s\n", fault);
        std::abort();
    }
    return 0;
}
