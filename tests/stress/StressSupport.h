// Helpers of the fault tests: a picture of a whole directory tree, to show that nothing in it
// was written, and entries the standard library cannot make (FIFOs, deep paths). POSIX only.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Every entry under a directory, by path relative to it: its kind, its size, its
// modification time, a file's bytes and a link's target. Links are not followed.
class TreeStamp {
public:
    struct Entry {
        std::filesystem::file_type type = std::filesystem::file_type::none;
        uintmax_t size = 0;
        int64_t modifiedNs = 0;
        std::string bytes;
        std::string linkTarget;
        bool operator==(const Entry&) const = default;
    };

    static TreeStamp of(const std::filesystem::path& root)
    {
        namespace fs = std::filesystem;
        TreeStamp stamp;
        std::error_code error;
        stamp.m_entries.emplace(".", entryAt(root));
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
            stamp.m_entries.emplace(fs::relative(it->path(), root, error).string(), entryAt(it->path()));
        return stamp;
    }

    bool operator==(const TreeStamp&) const = default;
    std::size_t size() const { return m_entries.size(); }

    // Every path whose entry differs between the two, or is in one of them only.
    std::vector<std::string> differences(const TreeStamp& other) const
    {
        std::vector<std::string> paths;
        for (const auto& [path, entry] : m_entries) {
            const auto found = other.m_entries.find(path);
            if (found == other.m_entries.end() || !(found->second == entry))
                paths.push_back(path);
        }
        for (const auto& entry : other.m_entries)
            if (!m_entries.count(entry.first))
                paths.push_back(entry.first);
        return paths;
    }

    // The first path whose entry differs between the two, or "" when none does: for messages.
    std::string firstDifference(const TreeStamp& other) const
    {
        for (const auto& [path, entry] : m_entries) {
            const auto found = other.m_entries.find(path);
            if (found == other.m_entries.end() || !(found->second == entry))
                return path;
        }
        for (const auto& [path, entry] : other.m_entries)
            if (!m_entries.count(path))
                return path;
        return {};
    }

private:
    static Entry entryAt(const std::filesystem::path& path)
    {
        namespace fs = std::filesystem;
        Entry entry;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
            return entry;
        std::error_code error;
        entry.type = fs::symlink_status(path, error).type();
        entry.size = static_cast<uintmax_t>(info.st_size);
        entry.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        if (S_ISREG(info.st_mode)) {
            std::ifstream in(path, std::ios::binary);
            entry.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (S_ISLNK(info.st_mode)) {
            entry.linkTarget = fs::read_symlink(path, error).string();
        }
        return entry;
    }

    std::map<std::string, Entry> m_entries;
};

// A directory chain from `root` down whose components are `componentLength` bytes long,
// built with *at() calls so that it may end deeper than any path the system accepts in one
// piece (which also keeps std::filesystem from removing it: the destructor does that).
class DeepDirectory {
public:
    DeepDirectory(const std::string& root, std::size_t componentLength, std::size_t depth) : m_path(root)
    {
        int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        m_fds.push_back(fd);
        for (std::size_t level = 0; level < depth; ++level) {
            std::string name = std::to_string(level) + "-";
            name.resize(componentLength, 'd');
            if (!descend(name))
                return;
        }
        m_ok = true;
    }
    ~DeepDirectory()
    {
        // Deepest first: empty each directory of its files, then remove it from its parent.
        for (std::size_t level = m_fds.size(); level-- > 1;) {
            if (DIR* dir = fdopendir(dup(m_fds[level]))) {
                while (const dirent* entry = readdir(dir))
                    unlinkat(m_fds[level], entry->d_name, 0);
                closedir(dir);
            }
            close(m_fds[level]);
            unlinkat(m_fds[level - 1], m_names[level - 1].c_str(), AT_REMOVEDIR);
        }
        if (!m_fds.empty())
            close(m_fds[0]);
    }
    DeepDirectory(const DeepDirectory&) = delete;
    DeepDirectory& operator=(const DeepDirectory&) = delete;

    bool ok() const { return m_ok; }
    // The deepest directory's path, whatever its length.
    const std::string& path() const { return m_path; }

    // Makes the directory `name` in the deepest one, which it then is.
    bool descend(const std::string& name)
    {
        if (mkdirat(m_fds.back(), name.c_str(), 0700) != 0)
            return false;
        m_names.push_back(name);
        const int fd = openat(m_fds.back(), name.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        m_fds.push_back(fd);
        m_path += "/" + name;
        return true;
    }

    // Writes `bytes` to the file `name` in the deepest directory.
    bool write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const int fd = openat(m_fds.back(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        close(fd);
        return written;
    }

private:
    std::string m_path;
    std::vector<int> m_fds;           // root, then each level's directory
    std::vector<std::string> m_names; // each level's name in its parent
    bool m_ok = false;
};
