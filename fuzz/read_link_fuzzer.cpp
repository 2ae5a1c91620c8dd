// Reading a link's fragment, as the web page reads whatever address it is opened with.
#include "LinkChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (const char* fault = fuzzchecks::checkLink(data, size)) {
        std::fprintf(stderr, "read_link: %s\n", fault);
        std::abort();
    }
    return 0;
}
