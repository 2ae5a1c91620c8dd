#include "VariantFolderFollower.h"

#include "VariantListing.h"

#include "MekPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <algorithm>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Directory events of one burst wait for each other this long; every file's size and times
// are compared within a second as well.
constexpr int kCoalesceMs = 100;
constexpr int kPollIntervalMs = 100;
constexpr int kPollRounds = 8; // ticks per sweep of every file

bool isDirectory(const std::string& path)
{
#ifndef _WIN32
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#else
    return QFileInfo(QString::fromStdString(path)).isDir();
#endif
}

} // namespace

VariantFolderFollower::Stamp VariantFolderFollower::stampOf(const std::string& path)
{
    Stamp stamp;
#ifndef _WIN32
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = info.st_size;
    stamp.mtimeNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.ctimeNs = qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    stamp.inode = info.st_ino;
#else
    const QFileInfo info(QString::fromStdString(path));
    stamp.exists = info.exists();
    stamp.size = info.size();
    stamp.mtimeNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
#endif
    return stamp;
}

VariantFolderFollower::VariantFolderFollower(QObject* parent)
    : QObject(parent), m_pWatcher(new QFileSystemWatcher(this))
{
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(kCoalesceMs);
    connect(&m_changeTimer, &QTimer::timeout, this, &VariantFolderFollower::compare);
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &VariantFolderFollower::pollSlice);
    connect(m_pWatcher, &QFileSystemWatcher::directoryChanged, this, &VariantFolderFollower::onDirectoryEvent);
}

void VariantFolderFollower::pause(bool anotherDirectory)
{
    m_paused = true;
    m_changedWhilePaused = false;
    m_changeTimer.stop();
    if (anotherDirectory) {
        m_stamps.clear();
        m_pollOrderStale = true;
    }
}

void VariantFolderFollower::follow(std::string directory, Stamps stamps)
{
    m_directory = std::move(directory);
    m_stamps = std::move(stamps);
    m_pollOrderStale = true;
    m_paused = false;
    // Missing already at the start of the listing, it is looked for as it would be once gone.
    m_directoryMissing = !m_directory.empty() && !isDirectory(m_directory);
    watch();
    if (std::exchange(m_changedWhilePaused, false)) {
        m_namesChanged = true; // rewrites during the listing the timer finds by their stamps
        m_changeTimer.start();
    }
}

void VariantFolderFollower::checkNow()
{
    m_namesChanged = true;
    m_checkEveryFile = true;
    compare();
}

void VariantFolderFollower::watch()
{
    if (!m_pWatcher->directories().isEmpty())
        m_pWatcher->removePaths(m_pWatcher->directories());
    if (m_directory.empty()) {
        m_pollTimer.stop();
        return;
    }
    // The parent too: it sees the directory itself go and come back. (The watcher takes
    // names Qt can encode: a directory whose name is not UTF-8 is only compared on the timer.)
    const std::string directory = watchedDirectory();
    const std::size_t separator = directory.find_last_of("/\\");
    const std::string parent =
        separator == std::string::npos ? std::string(".") : directory.substr(0, std::max<std::size_t>(separator, 1));
    QStringList paths;
    if (isDirectory(directory))
        paths << QFile::decodeName(QByteArray::fromStdString(directory));
    if (parent != directory && isDirectory(parent))
        paths << QFile::decodeName(QByteArray::fromStdString(parent));
    if (!paths.isEmpty())
        m_pWatcher->addPaths(paths);
    m_pollTimer.start();
}

std::string VariantFolderFollower::watchedDirectory() const
{
    std::string directory = m_directory;
    while (directory.size() > 1 && isPathSeparator(directory.back()))
        directory.pop_back();
    return directory;
}

void VariantFolderFollower::onDirectoryEvent(const QString& path)
{
    // The parent's events matter only when they are about the directory itself, which
    // compare() sees by its absence or return; its other files are none of the tree's.
    if (QFile::encodeName(path) == QByteArray::fromStdString(watchedDirectory()))
        m_namesChanged = true;
    if (!m_changeTimer.isActive())
        m_changeTimer.start();
}

void VariantFolderFollower::pollSlice()
{
    if (m_paused)
        return;
    // A directory that is gone is looked for too: its parent may be gone as well, or not
    // watchable, and a folder moved into its place sends the parent's event only.
    if (m_directoryMissing) {
        if (isDirectory(m_directory) && !m_changeTimer.isActive())
            m_changeTimer.start();
        return;
    }
    if (m_stamps.empty())
        return;
    if (m_pollOrderStale) {
        m_pollOrder.clear();
        m_pollOrder.reserve(m_stamps.size());
        for (const auto& entry : m_stamps)
            m_pollOrder.push_back(entry.first);
        m_pollNext = 0;
        m_pollOrderStale = false;
    }
    const std::size_t count = (m_pollOrder.size() + kPollRounds - 1) / kPollRounds;
    std::string path = m_directory;
    for (std::size_t i = 0; i < count; ++i) {
        if (m_pollNext >= m_pollOrder.size())
            m_pollNext = 0;
        const std::string& name = m_pollOrder[m_pollNext++];
        const auto found = m_stamps.find(name);
        path.resize(m_directory.size());
        path.append(name);
        if (found != m_stamps.end() && stampOf(path) != found->second) {
            m_suspects.insert(name);
            if (!m_changeTimer.isActive())
                m_changeTimer.start();
        }
    }
}

void VariantFolderFollower::compare()
{
    if (m_paused) {
        m_changedWhilePaused = true;
        return;
    }
    const bool namesChanged = std::exchange(m_namesChanged, false);
    const bool checkEveryFile = std::exchange(m_checkEveryFile, false);
    const std::unordered_set<std::string> suspects = std::exchange(m_suspects, {});
    if (m_directory.empty())
        return;
    if (!isDirectory(m_directory)) {
        if (!m_directoryMissing) {
            m_directoryMissing = true;
            m_stamps.clear();
            m_pollOrderStale = true;
            Q_EMIT directoryGone();
        }
        watch(); // the parent may have come or gone as well
        return;
    }
    if (m_directoryMissing) {
        Q_EMIT directoryBack();
        return;
    }
    if (!m_pWatcher->directories().contains(QFile::decodeName(QByteArray::fromStdString(watchedDirectory()))))
        watch(); // back again: inotify forgot the old one

    // A directory event: names that came or went. The timer: files whose size, times or
    // inode moved. Only those are read again.
    FolderChanges changes;
    std::vector<Stamp> stamps; // of changes.changed
    std::string path = m_directory;
    const auto stamped = [this, &path](const std::string& name) {
        path.resize(m_directory.size());
        path.append(name);
        return stampOf(path);
    };
    const auto changed = [&](const std::string& name, const Stamp& stamp) {
        changes.changed.push_back(name);
        stamps.push_back(stamp);
    };
    if (namesChanged) {
        std::error_code error;
        const std::vector<std::string> names = readVariantNames(m_directory, error);
        const std::unordered_set<std::string> present(names.begin(), names.end());
        for (const auto& entry : m_stamps) {
            if (!present.count(entry.first))
                changes.removed.push_back(entry.first);
        }
        for (const std::string& name : names) {
            const auto found = m_stamps.find(name);
            if (found == m_stamps.end()) {
                changed(name, stamped(name));
            } else if (checkEveryFile || suspects.count(name)) {
                const Stamp stamp = stamped(name);
                if (stamp != found->second)
                    changed(name, stamp);
            }
        }
    } else {
        for (const std::string& name : suspects) {
            const auto found = m_stamps.find(name);
            if (found == m_stamps.end())
                continue;
            const Stamp stamp = stamped(name);
            if (!stamp.exists)
                changes.removed.push_back(name); // gone before its directory event came
            else if (stamp != found->second)
                changed(name, stamp);
        }
    }
    if (changes.removed.empty() && changes.changed.empty())
        return;

    for (const std::string& name : changes.removed)
        m_stamps.erase(name);
    for (std::size_t i = 0; i < changes.changed.size(); ++i)
        m_stamps[changes.changed[i]] = stamps[i];
    m_pollOrderStale = true;
    Q_EMIT filesChanged(changes);
}
