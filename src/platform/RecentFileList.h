// The four-entry recent-file list of the File menu.
//
// Entries are absolute paths, most recent first, at most size() of them; adding a path that
// is already listed moves it to the top. The list is read from AppSettings when constructed;
// every change is made to the stored list as it is then and written at once (so a crash
// loses nothing, and another program's entries stay), and the result is what shows.
//
// In a menu the entries take the place of a placeholder action (the grayed "Recent File"):
// with an empty list the placeholder shows, disabled; otherwise it hides and the entries
// "&1 name" .. "&4 name" stand where it was, long paths shortened to 30 characters.
//
// Wiring: attachMenu() for the File menu of each menu bar; on a successful open, whatever
// road it came by, call add(); fileChosen(path) asks the application to open a path, and
// when that fails the application calls remove(path).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

#include "AppSettings.h"

class QAction;
class QMenu;

class RecentFileList : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultSize = 4;
    static constexpr int displayLength = 30;

    explicit RecentFileList(const AppSettings& settings, int size = defaultSize, QObject* parent = nullptr);

    QStringList files() const { return m_files; }
    int size() const { return m_nSize; }

    void add(const QString& path);
    void remove(const QString& path);
    // Takes in what the settings hold now (changes are written as they are made).
    void save();

    // Shows the entries in menu in place of placeholder, now and after every change.
    void attachMenu(QMenu* menu, QAction* placeholder);

    // "&1 name": the menu text of entry index (from 0), the path in native separators,
    // shortened to displayLength, with '&' doubled so that it shows as itself.
    static QString menuText(int index, const QString& path);
    // Shortens path to at most maxLength characters: the volume and first directory, "...",
    // as many trailing directories as fit, and the file name, which is always kept whole
    // ("C:\Program Files\...\mek\atlas.mek"). Both '/' and '\' separate directories.
    static QString abbreviatePath(const QString& path, int maxLength);

Q_SIGNALS:
    void fileChosen(const QString& path);
    void changed();

private:
    struct MenuSlot {
        QPointer<QMenu> menu;
        QPointer<QAction> placeholder;
        QList<QPointer<QAction>> entries;
    };

    // Absolute, each file once, at most m_nSize.
    QStringList cleaned(const QStringList& files) const;
    void change(const std::function<void(QStringList&)>& edit);
    void updateMenu(MenuSlot& slot);

    AppSettings m_settings;
    int m_nSize;
    QStringList m_files;
    QList<MenuSlot> m_menus;
};
