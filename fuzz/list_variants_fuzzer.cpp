// The directory listing over a directory of fuzzed entries: files with fuzzed names and
// bytes, directories and symbolic links (the record format is in ListingChecks.h). The
// directory is in memory where /dev/shm exists, and is emptied after every input.
#include "ListingChecks.h"
#include "ScratchDirectory.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static ScratchDirectory scratch("tallyscope-list-fuzz");
    listingchecks::buildDirectory(scratch.path(), data, size);
    if (const char* fault = listingchecks::checkListing(scratch.path())) {
        std::fprintf(stderr, "list_variants: %s\n", fault);
        std::abort();
    }
    scratch.empty();
    return 0;
}
