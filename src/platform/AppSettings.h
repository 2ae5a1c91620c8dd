// Where Tallyscope keeps its few settings, and typed access to them.
//
// The store is QSettings("Quillworks", "Tallyscope") in the native format: on Windows the
// registry key HKEY_CURRENT_USER\Software\Quillworks\Tallyscope, on Linux the file
// ~/.config/Quillworks/Tallyscope.conf (under QStandardPaths test mode ~/.qttest/config).
// Sections and values:
//   "Recent File List" / "File1".."File4"  the recent-file list, most recent first
//   "Settings" / "PreviewPages"            integer, default 0, written only when not 0
//   "Settings" / "CurMekDir"               the Variant Tree's directory
//
// Nothing here can stop start-up: a corrupt or unreadable store reads as the defaults and a
// write that fails is dropped without a word. AppSettings holds no state of its own, so
// copies are cheap and every call sees what the last write left.
//
// Wiring: the application keeps one AppSettings, hands it to RecentFileList, reads
// previewPages() at start-up and calls savePreviewPages() at exit (not after "Unregister",
// which calls removeAll() instead). The Variant Tree reads and writes curMekDir.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

class AppSettings {
public:
    static inline const QString organizationName = QStringLiteral("Quillworks");
    static inline const QString applicationName = QStringLiteral("Tallyscope");
    static inline const QString recentFileSection = QStringLiteral("Recent File List");
    static inline const QString settingsSection = QStringLiteral("Settings");

    // The store itself, for callers that need a value not named here.
    std::unique_ptr<QSettings> open() const;
    // The file (or, on Windows, the registry path) that holds the settings.
    QString location() const;

    QString profileString(const QString& section, const QString& entry,
                          const QString& defaultValue = QString()) const;
    void writeProfileString(const QString& section, const QString& entry, const QString& value);
    int profileInt(const QString& section, const QString& entry, int defaultValue) const;
    void writeProfileInt(const QString& section, const QString& entry, int value);

    // At most maxCount entries from "File1" on; empty entries are skipped.
    QStringList recentFiles(int maxCount) const;
    // Replaces the whole section, so an entry removed from the list does not come back.
    void setRecentFiles(const QStringList& files);

    int previewPages() const;
    // Writes only a value other than 0; 0 leaves the store as it is.
    void savePreviewPages(int pages);

    QString curMekDir(const QString& defaultValue) const;
    void setCurMekDir(const QString& directory);

    // Removes every setting of the program and then the maker's key (on Linux its
    // directory) when nothing else is left in it.
    void removeAll();
};
