/*
 * Reads and writes the program's settings through a QSettings store. Callers go through typed
 * getters and setters, which build a "section/entry" key and ask open() for a new store object, so
 * the values live in the store and not in the class. On Unix, open() first looks at the files
 * QSettings would read, and gives out a store that holds nothing when one of them is unfit. Recent
 * files and open windows are numbered lists in sections of their own; their writers empty the
 * section first and then fill it from 1.
 */
#include "AppSettings.h"

#include "FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// QSettings takes the slash as its group separator: "Settings" and "Theme" give "Settings/Theme".
// That is why remove() with a bare section name drops all the entries under it.
QString key(const QString& section, const QString& entry) { return section + u'/' + entry; }

#ifdef Q_OS_UNIX
// The first file QSettings would read that is not a regular file, or empty. QSettings reads
// the program's file and the maker's shared one as it is made, and reading a FIFO waits for
// ever, so they are judged before.
QString unreadableStore(const QString& organization, const QString& application)
{
    // For a maker M and a program P, the names tried in a directory are M/P.conf and then M.conf.
    // A file that does not exist makes stat() fail and is passed over, so a first start finds
    // nothing wrong.
    for (const QString& directory : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        for (const QString& name : {organization + u'/' + application, organization}) {
            const QString file = directory + u'/' + name + QStringLiteral(".conf");
            struct stat info {};
            // Followed through links: a link to a device is a device.
            if (::stat(QFile::encodeName(file).constData(), &info) == 0 && !S_ISREG(info.st_mode))
                return file;
        }
    }
    return QString();
}
#endif

// These words are what the store holds. If one is respelled, windows saved with the old word read
// back as normal.
const QString kNormal = QStringLiteral("normal");
const QString kMinimised = QStringLiteral("minimised");
const QString kMaximised = QStringLiteral("maximised");

QString stateName(SavedWindow::State state)
{
    switch (state) {
    case SavedWindow::State::Minimised:
        return kMinimised;
    case SavedWindow::State::Maximised:
        return kMaximised;
    case SavedWindow::State::Normal:
        break;
    }
    return kNormal;
}

// Anything else, a hand-edited word included, is a normal window.
SavedWindow::State stateNamed(const QString& name)
{
    // The comparison is case-sensitive, so "Maximised" in the file is not recognised.
    if (name == kMinimised)
        return SavedWindow::State::Minimised;
    if (name == kMaximised)
        return SavedWindow::State::Maximised;
    return SavedWindow::State::Normal;
}

} // namespace

std::unique_ptr<QSettings> AppSettings::open() const
{
#ifdef Q_OS_UNIX
    // Checked again at every open, since the file can be replaced while the program runs. It must
    // come before a native store is constructed, as the constructor already reads.
    const QString unreadable = unreadableStore(organizationName, applicationName);
    if (!unreadable.isEmpty()) {
        // Static because open() runs for nearly every access: exchange() returns the old value, so
        // the message is printed on the first call and skipped on later ones.
        static bool told = false;
        if (!std::exchange(told, true))
            std::fputs(QStringLiteral("tallyscope: the settings file %1 is not a regular file; the settings are "
                                      "ignored and it is left as it is\n")
                           .arg(FilePaths::display(unreadable))
                           .toLocal8Bit()
                           .constData(),
                       stderr);
        // A store that can be neither read nor written (a path under a file): nothing is read,
        // and nothing is written anywhere, least of all over what is there.
        return std::make_unique<QSettings>(QStringLiteral("/dev/null/%1.conf").arg(applicationName),
                                           QSettings::IniFormat);
    }
#endif
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organizationName,
                                       applicationName);
}

QString AppSettings::location() const { return open()->fileName(); }

QString AppSettings::profileString(const QString& section, const QString& entry, const QString& defaultValue) const
{
    // The temporary store lives until the end of this statement; the QVariant is a copy and
    // outlasts it.
    const QVariant value = open()->value(key(section, entry));
    // A hand-edited file can hold a list or a variant blob where a string belongs.
    if (!value.isValid() || !value.canConvert<QString>())
        return defaultValue;
    // A stored empty string is returned as it is; the default stands in only for a missing or
    // unconvertible value.
    return value.toString();
}

void AppSettings::writeProfileString(const QString& section, const QString& entry, const QString& value)
{
    // The temporary store is destroyed at the end of the statement, and QSettings writes pending
    // changes out then.
    open()->setValue(key(section, entry), value);
}

int AppSettings::profileInt(const QString& section, const QString& entry, int defaultValue) const
{
    // toInt() gives 0 on failure, which a stored 0 also gives; the flag tells them apart. "12"
    // gives 12, while "abc" or a missing entry gives defaultValue.
    bool ok = false;
    const int value = open()->value(key(section, entry)).toInt(&ok);
    return ok ? value : defaultValue;
}

void AppSettings::writeProfileInt(const QString& section, const QString& entry, int value)
{
    open()->setValue(key(section, entry), value);
}

QStringList AppSettings::recentFiles(int maxCount) const
{
    const std::unique_ptr<QSettings> settings = open();
    QStringList files;
    // maxCount limits the numbers looked at, not the names found: with File1 and File3 stored and
    // maxCount 3, the result has two names. A gap does not end the list, unlike in openWindows().
    for (int number = 1; number <= maxCount; ++number) {
        const QVariant value = settings->value(key(recentFileSection, recentFileEntry.arg(number)));
        if (value.canConvert<QString>() && !value.toString().isEmpty())
            files.append(FilePaths::fromPortable(value.toString()));
    }
    return files;
}

void AppSettings::setRecentFiles(const QStringList& files)
{
    const std::unique_ptr<QSettings> settings = open();
    // Without this, writing two names over three would leave the old File3 in place.
    settings->remove(recentFileSection);
    for (qsizetype i = 0; i < files.size(); ++i)
        settings->setValue(key(recentFileSection, recentFileEntry.arg(i + 1)), FilePaths::toPortable(files[i]));
}

QStringList AppSettings::updateRecentFiles(int maxCount, const std::function<void(QStringList&)>& change)
{
    // Entries numbered above maxCount are not read, so the rewrite below drops them. The list is
    // not cut again after the change: a callback that adds a name must keep the length itself.
    QStringList files = recentFiles(maxCount);
    change(files);
    setRecentFiles(files);
    return files;
}

int AppSettings::previewPages() const { return profileInt(settingsSection, previewPagesKey, 0); }

void AppSettings::savePreviewPages(int pages)
{
    if (pages != 0)
        writeProfileInt(settingsSection, previewPagesKey, pages);
}

QString AppSettings::curMekDir(const QString& defaultValue) const
{
    return profileString(settingsSection, curMekDirKey, defaultValue);
}

void AppSettings::setCurMekDir(const QString& directory)
{
    writeProfileString(settingsSection, curMekDirKey, directory);
}

QByteArray AppSettings::windowGeometry() const
{
    return open()->value(key(settingsSection, windowGeometryKey)).toByteArray();
}

QByteArray AppSettings::windowState() const
{
    return open()->value(key(settingsSection, windowStateKey)).toByteArray();
}

void AppSettings::setWindowLayout(const QByteArray& geometry, const QByteArray& state)
{
    const std::unique_ptr<QSettings> settings = open();
    settings->setValue(key(settingsSection, windowGeometryKey), geometry);
    settings->setValue(key(settingsSection, windowStateKey), state);
}

bool AppSettings::recordSheetShown() const { return profileInt(settingsSection, recordSheetKey, 1) != 0; }

void AppSettings::setRecordSheetShown(bool shown) { writeProfileInt(settingsSection, recordSheetKey, shown ? 1 : 0); }

QString AppSettings::theme() const { return profileString(settingsSection, themeKey); }

void AppSettings::setTheme(const QString& name) { writeProfileString(settingsSection, themeKey, name); }
bool AppSettings::reopenWindows() const { return profileInt(settingsSection, reopenWindowsKey, 1) != 0; }

void AppSettings::setReopenWindows(bool reopen) { writeProfileInt(settingsSection, reopenWindowsKey, reopen ? 1 : 0); }

SavedWindows AppSettings::openWindows() const
{
    const std::unique_ptr<QSettings> settings = open();
    const auto entry = [&settings](const QString& name, int number) {
        return settings->value(key(openWindowsSection, name.arg(number)));
    };
    SavedWindows saved;
    QList<int> stackPlaces;
    // No count is stored; the first number without a usable file name ends the list, so a missing
    // File1 means no windows.
    for (int number = 1;; ++number) {
        const QVariant file = entry(openWindowFileEntry, number);
        if (!file.canConvert<QString>() || file.toString().isEmpty())
            break;
        SavedWindow window;
        window.file = FilePaths::fromPortable(file.toString());
        const QVariant geometry = entry(openWindowGeometryEntry, number);
        if (geometry.canConvert<QRect>())
            window.geometry = geometry.toRect();
        window.state = stateNamed(entry(openWindowStateEntry, number).toString());
        bool ok = false;
        const int sheet = entry(openWindowRecordSheetEntry, number).toInt(&ok);
        // Only a readable 0 hides the sheet; a missing or garbled entry shows it.
        window.recordSheetShown = !ok || sheet != 0;
        const int stackPlace = entry(openWindowStackEntry, number).toInt(&ok);
        // Without a stored place, a window takes its place in the list, so later windows lie
        // higher.
        stackPlaces << (ok ? stackPlace : number - 1);
        saved.windows << window;
    }
    // Turns places into an order. Places {2, 0, 1} for windows 0, 1, 2 sort to stacking {1, 2, 0},
    // bottom first. Sorting the indexes keeps each window in the result exactly once, whatever
    // numbers the file holds, and the stable sort leaves equal places in list order.
    saved.stacking.resize(saved.windows.size());
    std::iota(saved.stacking.begin(), saved.stacking.end(), 0);
    std::stable_sort(saved.stacking.begin(), saved.stacking.end(),
                     [&stackPlaces](int a, int b) { return stackPlaces[a] < stackPlaces[b]; });
    const int active = profileInt(openWindowsSection, openWindowActiveEntry, 0);
    // Stored from 1, held from 0: with three windows, 3 becomes 2, while 0 or 4 becomes -1.
    saved.active = active >= 1 && active <= saved.windows.size() ? active - 1 : -1;
    return saved;
}

void AppSettings::setOpenWindows(const SavedWindows& saved)
{
    const std::unique_ptr<QSettings> settings = open();
    settings->remove(openWindowsSection);
    const auto write = [&settings](const QString& name, qsizetype index, const QVariant& value) {
        settings->setValue(key(openWindowsSection, name.arg(index + 1)), value);
    };
    for (qsizetype i = 0; i < saved.windows.size(); ++i) {
        const SavedWindow& window = saved.windows[i];
        write(openWindowFileEntry, i, FilePaths::toPortable(window.file));
        // A null rectangle is left out, so it reads back as null, that is, unknown.
        if (!window.geometry.isNull())
            write(openWindowGeometryEntry, i, window.geometry);
        write(openWindowStateEntry, i, stateName(window.state));
        write(openWindowRecordSheetEntry, i, window.recordSheetShown ? 1 : 0);
        // The inverse of the sort in openWindows(): stacking {1, 2, 0} writes Stack1=2, Stack2=0,
        // Stack3=1. A window missing from stacking gets its own index.
        const qsizetype stackPlace = saved.stacking.indexOf(int(i));
        write(openWindowStackEntry, i, stackPlace >= 0 ? stackPlace : i);
    }
    // With no valid active window nothing is written; the section was emptied above, so
    // openWindows() reads the default 0 and gives -1.
    if (saved.active >= 0 && saved.active < saved.windows.size())
        settings->setValue(key(openWindowsSection, openWindowActiveEntry), saved.active + 1);
}

void AppSettings::removeAll()
{
#ifdef Q_OS_WIN
    QSettings maker(QStringLiteral("HKEY_CURRENT_USER\\Software\\") + organizationName, QSettings::NativeFormat);
    maker.remove(applicationName);
    // Other programs of the maker show up here as groups or keys, and then the maker's key stays.
    if (maker.childGroups().isEmpty() && maker.childKeys().isEmpty()) {
        QSettings software(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
        software.remove(organizationName);
    }
#else
    // The path outlives the inner block, which destroys the store before the file is deleted; a
    // live QSettings with changes pending could write the file anew. When open() gave the path
    // under /dev/null, both removals below fail and the irregular file stays.
    QString file;
    {
        const std::unique_ptr<QSettings> settings = open();
        file = settings->fileName();
        settings->clear();
        settings->sync();
    }
    QFile::remove(file);
    // rmdir removes only an empty directory: the maker's other programs keep theirs.
    QDir().rmdir(QFileInfo(file).path());
#endif
}
