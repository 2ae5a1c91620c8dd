// The Variant Tree's text from picked files against the same files in a directory (the
// input's layout is in TreeTextChecks.h). The directory is emptied after every input.
#include "ScratchDirectory.h"
#include "TreeTextChecks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static ScratchDirectory scratch("tallyscope-tree-fuzz");
    const treetextchecks::PickedFiles files = treetextchecks::writeFiles(scratch.path(), data, size);
    if (const char* fault = treetextchecks::checkTreeText(scratch.path(), files)) {
        std::fprintf(stderr, "tree_text: %s\n", fault);
        std::abort();
    }
    scratch.empty();
    return 0;
}
