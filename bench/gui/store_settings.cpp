// bench_store_settings DIR [--no-record-sheet]: stores DIR as the Variant Tree's directory in
// the settings of the home the environment names, as a first start's answer would, so that no
// timed start asks; with --no-record-sheet, new windows leave the record sheet hidden too.
#include "AppSettings.h"
#include "FilePaths.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool noSheet = argc == 3 && std::strcmp(argv[2], "--no-record-sheet") == 0;
    if (argc != 2 && !noSheet) {
        std::fprintf(stderr, "usage: bench_store_settings DIR [--no-record-sheet]\n");
        return 2;
    }
    AppSettings settings;
    settings.setCurMekDir(FilePaths::fromNative(argv[1]));
    if (noSheet)
        settings.setRecordSheetShown(false);
    return 0;
}
