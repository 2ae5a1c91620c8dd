// Load followed by DrawReport on arbitrary bytes. Load reads a path, so each input is written
// to a file of its own name, in memory where /dev/shm exists.
#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file exists only while an input is being checked, so a run that ends in any way leaves
// nothing behind but, after a crash, the input that caused it.
class InputFile {
public:
    InputFile()
    {
        struct stat shm;
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0
                                     ? "/dev/shm"
                                     : (tmp && *tmp ? tmp : "/tmp");
        // A known chassis prefix, so the report names a chassis as it does for game files.
        m_path = base + "/atl-fuzz-XXXXXX.mek";
        const int fd = mkstemps(m_path.data(), 4);
        if (fd < 0) {
            std::perror("mkstemps");
            std::abort();
        }
        close(fd);
        unlink(m_path.c_str());
    }

    const char* write(const uint8_t* data, std::size_t size)
    {
        const int fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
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

    void remove() { unlink(m_path.c_str()); }

private:
    std::string m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static InputFile file;
    const char* fault = fuzzchecks::checkLoadAndReport(file.write(data, size));
    if (fault) {
        std::fprintf(stderr, "load_report: %s\n", fault);
        std::abort();
    }
    file.remove();
    return 0;
}
