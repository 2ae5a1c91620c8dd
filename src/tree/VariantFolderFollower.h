// Follows the directory that the Variant Tree lists: which of its .mek files came, went or
// were rewritten since they were listed. The directory's events tell of names that come and
// go; a file rewritten in place sends none, so a timer compares every file's stamp within a
// second as well. The directory itself may go and come back. Paths are the file system's
// bytes throughout.
#pragma once

#include <QObject>
#include <QTimer>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QFileSystemWatcher;

// The files one comparison found changed (the follower keeps their new stamps).
struct FolderChanges {
    std::vector<std::string> removed;
    std::vector<std::string> changed; // added or rewritten: to be read again
};

class VariantFolderFollower : public QObject {
    Q_OBJECT
public:
    // What a file was when it was read: a rewrite in place changes its size or its times, a
    // replacement (saved as a new file and renamed over the old) its inode.
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        qint64 mtimeNs = 0;
        qint64 ctimeNs = 0;
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    using Stamps = std::unordered_map<std::string, Stamp>; // by file name

    static Stamp stampOf(const std::string& path);

    explicit VariantFolderFollower(QObject* parent = nullptr);

    // Follows `directory` (ending in a separator; empty for none), whose files were just
    // listed with these stamps (each taken before the file was read). Whatever changed while
    // the listing ran is looked for at once.
    void follow(std::string directory, Stamps stamps);
    // A listing has begun: changes wait for its end. Of another directory, the stamps go.
    void pause(bool anotherDirectory);
    // Compares the names and every file's stamp now, whatever the events said.
    void checkNow();

Q_SIGNALS:
    // Files came, went or changed. The stamps kept are those of the files as they are now:
    // the receiver reads them at once.
    void filesChanged(const FolderChanges& changes);
    // The directory went: nothing is listed until directoryBack.
    void directoryGone();
    // It is there again (or had been missing when it was listed): it wants a new listing.
    void directoryBack();

private:
    void watch();
    void onDirectoryEvent(const QString& path);
    void pollSlice();
    void compare();
    std::string watchedDirectory() const; // without its trailing separator

    std::string m_directory;
    Stamps m_stamps;
    bool m_paused = false;
    bool m_changedWhilePaused = false;
    bool m_directoryMissing = false;

    std::vector<std::string> m_pollOrder;
    std::size_t m_pollNext = 0;
    bool m_pollOrderStale = true;
    bool m_namesChanged = false;                // a directory event came: read the names again
    bool m_checkEveryFile = false;              // compare every file's stamp, not only the suspects'
    std::unordered_set<std::string> m_suspects; // files whose stamps the timer saw move

    QFileSystemWatcher* m_pWatcher;
    QTimer m_changeTimer; // coalesces a burst of directory events
    QTimer m_pollTimer;   // a file rewritten in place sends no directory event
};
