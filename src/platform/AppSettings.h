// Where Tallyscope keeps its few settings, and typed access to them. Every section and key
// is named here and nowhere else.
//
// The store is QSettings(Product::maker, Product::name) in the native format: on Windows the
// registry key HKEY_CURRENT_USER\Software\<maker>\<name>, on Linux the file
// ~/.config/<maker>/<name>.conf (under QStandardPaths test mode ~/.qttest/config). The
// sections and keys, and what each value holds, are the constants below.
//
// Recent files and the open windows' files are kept in the portable form of FilePaths (a
// name that is not UTF-8 as a file: URL), so every name survives the text store.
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
// The open windows are one list for the whole store, replaced whole at exit by the program
// that serves the display (the one that reopened them): of two such programs (two displays
// sharing these settings), the one that exits last wins.
//
// Wiring: the application keeps one AppSettings, hands it to RecentFileList, reads
// previewPages() at start-up and calls savePreviewPages() at exit (not after "Unregister",
// which calls removeAll() instead). The Variant Tree reads and writes curMekDir.
#pragma once

#include "Product.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSettings;

// A child window as the last exit left it.
struct SavedWindow {
    enum class State { Normal, Minimised, Maximised };
    QString file; // absolute, as FilePaths carries it
    // Where it stood in the MDI area while neither minimised nor maximised; null when unknown.
    QRect geometry;
    State state = State::Normal;
    bool recordSheetShown = true;
};

// The child windows in the Window menu's order, how they lay one over the other and which
// was active.
struct SavedWindows {
    QList<SavedWindow> windows;
    QList<int> stacking; // indexes into windows, the bottom one first
    int active = -1;     // an index into windows, or -1
};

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
    // In settingsSection: 1 (default) or 0, whether a start without files reopens the windows
    // open at the last exit (View > Reopen Windows at Start).
    static inline const QString reopenWindowsKey = QStringLiteral("ReopenWindows");
    // In settingsSection: the Variant Table's columns in their shown order, their ids
    // (kVariantColumns) separated by commas, a hidden one's after a '-'. A column not named
    // (none stored, or one newer than the setting) is shown after the others.
    static inline const QString variantTableColumnsKey = QStringLiteral("VariantTableColumns");
    // The child windows open at the last exit, numbered from 1 in the Window menu's order:
    // each one's file (portable form); its place in the MDI area when neither minimised nor
    // maximised (a rectangle); "normal", "minimised" or "maximised"; 1 or 0, whether it showed
    // the record sheet; its place from the bottom of the stacking order (0 at the bottom).
    // openWindowActiveEntry: the number of the active one (0: none).
    static inline const QString openWindowsSection = QStringLiteral("Open Windows");
    static inline const QString openWindowFileEntry = QStringLiteral("File%1");
    static inline const QString openWindowGeometryEntry = QStringLiteral("Geometry%1");
    static inline const QString openWindowStateEntry = QStringLiteral("State%1");
    static inline const QString openWindowRecordSheetEntry = QStringLiteral("RecordSheet%1");
    static inline const QString openWindowStackEntry = QStringLiteral("Stack%1");
    static inline const QString openWindowActiveEntry = QStringLiteral("Active");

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
    // Whether a start without files reopens the last exit's windows; true when nothing is stored.
    bool reopenWindows() const;
    void setReopenWindows(bool reopen);

    // The windows from File1 up to the first number without a file.
    SavedWindows openWindows() const;
    // Replaces the whole section, so a window closed since does not come back.
    void setOpenWindows(const SavedWindows& windows);

    // Removes every setting of the program and then the maker's key (on Linux its
    // directory) when nothing else is left in it.
    void removeAll();
};
