// Where Tallyscope keeps its few settings, and typed access to them. Every section and key
// is named here and nowhere else.
//
// The store is QSettings(Product::maker, Product::name) in the native format: on Windows the
// registry key HKEY_CURRENT_USER\Software\<maker>\<name>, on Linux the file
// ~/.config/<maker>/<name>.conf (under QStandardPaths test mode ~/.qttest/config). The
// sections and keys, and what each value holds, are the constants below.
//
// Recent files are kept in the portable form of FilePaths (a name that is not UTF-8 as a
// file: URL), so every name survives the text store.
//
// Several programs may run at once (a second start without files is a program of its own),
// so a change is written as "read what is stored, apply this change, write": one program
// never writes back another's entries as they were when it started.
//
// Nothing here can stop start-up: a corrupt or unreadable store reads as the defaults and a
// write that fails is dropped without a word. A settings file that is not a regular file (a
// FIFO, whose reading would wait for ever, a directory, a device) is not opened at all: the
// program says so once on stderr and runs with the defaults, writing nothing over it.
// AppSettings holds no state of its own, so copies are cheap and every call sees what the
// last write left.
//
// Wiring: the application keeps one AppSettings, hands it to RecentFileList, reads
// previewPages() at start-up and calls savePreviewPages() at exit (not after "Unregister",
// which calls removeAll() instead). The Variant Tree reads and writes curMekDir.
#pragma once

#include "Product.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSettings;

class AppSettings {
public:
    static inline const QString organizationName = Product::maker;
    static inline const QString applicationName = Product::name;
    // The recent-file list, most recent first, as entries numbered from 1.
    static inline const QString recentFileSection = QStringLiteral("Recent File List");
    static inline const QString recentFileEntry = QStringLiteral("File%1");
    static inline const QString settingsSection = QStringLiteral("Settings");
    // In settingsSection: an integer, default 0, written only when not 0.
    static inline const QString previewPagesKey = QStringLiteral("PreviewPages");
    // In settingsSection: the Variant Tree's directory.
    static inline const QString curMekDirKey = QStringLiteral("CurMekDir");
    // In settingsSection: the main window's place, size and maximised state.
    static inline const QString windowGeometryKey = QStringLiteral("WindowGeometry");
    // In settingsSection: where its toolbar and pane stand, the pane's width.
    static inline const QString windowStateKey = QStringLiteral("WindowState");
    // In settingsSection: 1 (default) or 0, whether new child windows show the record sheet;
    // the last View > Record Sheet choice.
    static inline const QString recordSheetKey = QStringLiteral("RecordSheet");
    // In settingsSection: the View > Theme choice by its name in Theme.h ("System", "Light",
    // "Dark"); none stored, or a name not known, is System.
    static inline const QString themeKey = QStringLiteral("Theme");

    // The store itself, for callers that need a value not named here.
    std::unique_ptr<QSettings> open() const;
    // The file (or, on Windows, the registry path) that holds the settings.
    QString location() const;

    QString profileString(const QString& section, const QString& entry, const QString& defaultValue = QString()) const;
    void writeProfileString(const QString& section, const QString& entry, const QString& value);
    int profileInt(const QString& section, const QString& entry, int defaultValue) const;
    void writeProfileInt(const QString& section, const QString& entry, int value);

    // At most maxCount entries from the first on; empty entries are skipped.
    QStringList recentFiles(int maxCount) const;
    // Replaces the whole section, so an entry removed from the list does not come back.
    void setRecentFiles(const QStringList& files);
    // Reads the stored list, lets `change` edit it, writes it back and returns it.
    QStringList updateRecentFiles(int maxCount, const std::function<void(QStringList&)>& change);

    int previewPages() const;
    // Writes only a value other than 0; 0 leaves the store as it is.
    void savePreviewPages(int pages);

    QString curMekDir(const QString& defaultValue) const;
    void setCurMekDir(const QString& directory);

    // The main window's saveGeometry() and saveState(); empty when none is stored.
    QByteArray windowGeometry() const;
    QByteArray windowState() const;
    void setWindowLayout(const QByteArray& geometry, const QByteArray& state);

    // Whether new child windows show the record sheet; true when nothing is stored.
    bool recordSheetShown() const;
    void setRecordSheetShown(bool shown);

    // The stored theme's name; empty when none is stored.
    QString theme() const;
    void setTheme(const QString& name);

    // Removes every setting of the program and then the maker's key (on Linux its
    // directory) when nothing else is left in it.
    void removeAll();
};
