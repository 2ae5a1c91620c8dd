// bench_set_tree_dir DIR: stores DIR as the Variant Tree's directory in the settings of the
// home the environment names, as a first start's answer would, so that no timed start asks.
#include "AppSettings.h"
#include "FilePaths.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_set_tree_dir DIR\n");
        return 2;
    }
    AppSettings().setCurMekDir(FilePaths::fromNative(argv[1]));
    return 0;
}
