// A directory of the fuzz target's own, in memory where /dev/shm exists, emptied after every
// input and removed at the end. Its entries are files, links and empty directories: nothing
// nests. POSIX only.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

class ScratchDirectory {
public:
    explicit ScratchDirectory(const char* prefix)
    {
        struct stat shm;
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0
                                     ? "/dev/shm"
                                     : (tmp && *tmp ? tmp : "/tmp");
        std::string pattern = base + "/" + prefix + "-XXXXXX";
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
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Ends in '/'.
    const std::string& path() const { return m_path; }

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
