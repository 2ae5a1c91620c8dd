// Load followed by DrawReport on arbitrary bytes. Load reads a path, so each input is written
// to one file in a private directory, in memory where /dev/shm exists.
#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class InputFile {
public:
    InputFile()
    {
        struct stat shm;
        const char* tmp = std::getenv("TMPDIR");
        std::string base = stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0
                               ? "/dev/shm"
                               : (tmp && *tmp ? tmp : "/tmp");
        std::string pattern = base + "/tallyscope-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_directory = pattern;
        // A known chassis prefix, so the report names a chassis as it does for game files.
        m_path = m_directory + "/atl1.mek";
    }

    ~InputFile()
    {
        unlink(m_path.c_str());
        rmdir(m_directory.c_str());
    }

    const char* write(const uint8_t* data, std::size_t size)
    {
        const int fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) {
            std::perror("open");
            std::abort();
        }
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n <= 0) {
                std::perror("write");
                std::abort();
            }
            done += static_cast<std::size_t>(n);
        }
        close(fd);
        return m_path.c_str();
    }

private:
    std::string m_directory;
    std::string m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static InputFile file;
    if (const char* fault = fuzzchecks::checkLoadAndReport(file.write(data, size))) {
        std::fprintf(stderr, "load_report: %s\n", fault);
        std::abort();
    }
    return 0;
}
