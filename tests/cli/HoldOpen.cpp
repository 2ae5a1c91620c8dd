// hold-open FILE PROGRAM [ARGUMENTS...]: opens FILE for reading, sharing it with everyone,
// runs PROGRAM with ARGUMENTS while it holds the file, and exits with the program's status.
// Windows only; arguments must not need quoting (no spaces).
#include <windows.h>

#include <cstdio>
#include <process.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: hold-open FILE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold-open: cannot open %s\n", argv[1]);
        return 2;
    }
    std::fflush(stdout);
    const intptr_t status = _spawnv(_P_WAIT, argv[2], argv + 2);
    CloseHandle(file);
    if (status < 0) {
        std::fprintf(stderr, "hold-open: cannot run %s\n", argv[2]);
        return 2;
    }
    return static_cast<int>(status);
}
