// A line of criteria, parsed and matched (the checks are in CriteriaChecks.h).
#include "CriteriaChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (const char* fault = criteriachecks::checkCriteria(data, size)) {
        std::fprintf(stderr, "criteria: %s\n", fault);
        std::abort();
    }
    return 0;
}
