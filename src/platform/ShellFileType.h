// The .mek file type on the desktop: which program opens a .mek file, with which icon.
//
// Linux (freedesktop): a shared-mime-info package for application/x-mw2-mek (*.mek,
// "MW2 Mercenaries mech", our type id "Tallyscope.Document"), a desktop entry
// "tallyscope.desktop" (Exec=<program> %F), the application and document icons in the
// hicolor theme (the SVG drawings of IconFiles: the detailed one under scalable, the 16 px
// one under 16x16), and the default application for the type in mimeapps.list, set only
// when the type has none yet. Windows: the keys of the type
// "Tallyscope.Document" and of ".mek" under HKEY_CURRENT_USER\Software\Classes, with the
// verbs open, print and printto as command lines ("PROG" "%1", "PROG" /p "%1",
// "PROG" /pt "%1" "%2" "%3" "%4"); ".mek" is taken only when it has no type yet or already
// ours. No verb has a "ddeexec" key: the program answers no DDE conversation (a second start
// hands its files over on the local socket, see SingleInstance), and with such a key
// Explorer would start a hidden "/dde" program that waits for ever.
//
// A start checks a stamp, not the files' contents: the user's registration is done again
// only when the stamp file (the program's path and version) differs or one of the files is
// missing. Then every file is written only when different, and the desktop's databases
// (update-mime-database, update-desktop-database) are run only after a change. A failure
// to write is silent: nothing here may stop start-up.
//
// Wiring: at every start, ShellFileType(QCoreApplication::applicationFilePath(),
// version).registerTypes(); for the switch "Unregister", unregisterTypes(). The packaging
// tool calls writeFiles() on a staging directory with the program's bare name.
#pragma once

#include "Product.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class ShellFileType {
    Q_DECLARE_TR_FUNCTIONS(ShellFileType)

public:
    static inline const QString typeId = Product::typeId;
    static inline const QString mimeType = Product::mimeType;
    static inline const QString desktopId = Product::desktopId;
    static inline const QString applicationIconName = Product::applicationIconName;
    static inline const QString documentIconName = Product::documentIconName;

    ShellFileType(const QString& program, const QString& version);

    // The user's own registration, as at every start; true when any of the desktop's files
    // was written (the stamp alone does not count).
    bool registerTypes();
    // Removes what registerTypes() wrote, and our default-application entry.
    void unregisterTypes();

    // The MIME package, desktop entry and icons under dataDirectory (a directory laid out
    // like /usr/share); true when anything was written.
    bool writeFiles(const QString& dataDirectory) const;
    // Those files, as paths under dataDirectory.
    static QStringList fileNames(const QString& dataDirectory);
    // The user's registration's stamp: the program's path and version, one a line.
    static QString stampFile(const QString& dataDirectory);
    QByteArray stamp() const;

    // Where registerTypes() writes: $XDG_DATA_HOME and $XDG_CONFIG_HOME/mimeapps.list.
    static QString userDataDirectory();
    static QString mimeAppsFile();

    QByteArray mimePackage() const;
    QByteArray desktopEntry() const;
    // program as the first word of a desktop entry's Exec value: quoted when it holds a
    // reserved character, then escaped as a desktop entry string.
    static QString desktopExec(const QString& program);

private:
    struct FileContent {
        QString path; // relative to the data directory
        QByteArray content;
    };
    QList<FileContent> files() const;

    QString m_strProgram;
    QString m_strVersion;
};
