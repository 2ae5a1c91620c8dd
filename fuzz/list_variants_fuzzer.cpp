// The directory listing over a directory of fuzzed entries: files with fuzzed names and
// bytes, directories and symbolic links (the record format is in ListingChecks.h). The
// directory is in memory where /dev/shm exists, and is emptied after every input.
#include "ListingChecks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ScratchDirectory {
public:
    ScratchDirectory()
    {
        struct stat shm;
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0
                                     ? "/dev/shm"
                                     : (tmp && *tmp ? tmp : "/tmp");
        std::string pattern = base + "/tallyscope-list-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = pattern + "/";
    }
    ~ScratchDirectory()
    {
        empty();
        rmdir(m_path.c_str());
    }

    const std::string& path() const { return m_path; }

    // Entries are files, links and empty directories: names hold no '/', so nothing nests.
    void empty()
    {
        DIR* dir = opendir(m_path.c_str());
        if (dir == nullptr)
            return;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = m_path + name;
            if (unlink(path.c_str()) != 0)
                rmdir(path.c_str());
        }
        closedir(dir);
    }

private:
    std::string m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static ScratchDirectory scratch;
    listingchecks::buildDirectory(scratch.path(), data, size);
    if (const char* fault = listingchecks::checkListing(scratch.path())) {
        std::fprintf(stderr, "list_variants: %s\n", fault);
        std::abort();
    }
    scratch.empty();
    return 0;
}
