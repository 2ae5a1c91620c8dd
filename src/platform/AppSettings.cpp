/*
 * Reads and writes the program's per-user settings through QSettings, with typed accessors built
 * on a few general string and integer ones. No settings object is kept between calls: each
 * operation opens its own, and pending changes are written out when that object is destroyed.
 * Recent files are stored as numbered entries in a section of their own, with paths converted to a
 * portable form on writing and back on reading.
 */
#include "AppSettings.h"

#include "FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

QString key(const QString& section, const QString& entry) { return section + u'/' + entry; }

} // namespace

std::unique_ptr<QSettings> AppSettings::open() const
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organizationName,
                                       applicationName);
}

QString AppSettings::location() const { return open()->fileName(); }

QString AppSettings::profileString(const QString& section, const QString& entry, const QString& defaultValue) const
{
    const QVariant value = open()->value(key(section, entry));
    // A hand-edited file can hold a list or a variant blob where a string belongs.
    if (!value.isValid() || !value.canConvert<QString>())
        return defaultValue;
    return value.toString();
}

void AppSettings::writeProfileString(const QString& section, const QString& entry, const QString& value)
{
    open()->setValue(key(section, entry), value);
}

int AppSettings::profileInt(const QString& section, const QString& entry, int defaultValue) const
{
    // A missing entry and text that is not a number both leave ok false, so either one yields the
    // default.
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
    // Numbering starts at 1. Missing or empty entries are skipped rather than ending the list, so
    // the result can be shorter than maxCount.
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
    // Clears the whole section first; otherwise going from five files to three would leave entries
    // 4 and 5 behind.
    settings->remove(recentFileSection);
    for (qsizetype i = 0; i < files.size(); ++i)
        settings->setValue(key(recentFileSection, recentFileEntry.arg(i + 1)), FilePaths::toPortable(files[i]));
}

QStringList AppSettings::updateRecentFiles(int maxCount, const std::function<void(QStringList&)>& change)
{
    // Only the first maxCount entries are read, and the write replaces the section, so stored
    // entries beyond that number are dropped.
    QStringList files = recentFiles(maxCount);
    change(files);
    setRecentFiles(files);
    return files;
}

int AppSettings::previewPages() const { return profileInt(settingsSection, previewPagesKey, 0); }

void AppSettings::savePreviewPages(int pages)
{
    // Zero is also what previewPages returns when nothing is stored. It is not written, so an
    // earlier saved count stays.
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
    // One settings object serves both writes.
    const std::unique_ptr<QSettings> settings = open();
    settings->setValue(key(settingsSection, windowGeometryKey), geometry);
    settings->setValue(key(settingsSection, windowStateKey), state);
}

// Shown unless a zero has been stored.
bool AppSettings::recordSheetShown() const { return profileInt(settingsSection, recordSheetKey, 1) != 0; }

void AppSettings::setRecordSheetShown(bool shown) { writeProfileInt(settingsSection, recordSheetKey, shown ? 1 : 0); }

void AppSettings::removeAll()
{
#ifdef Q_OS_WIN
    QSettings maker(QStringLiteral("HKEY_CURRENT_USER\\Software\\") + organizationName, QSettings::NativeFormat);
    maker.remove(applicationName);
    // The maker's key goes only when no other program's groups or values remain in it.
    if (maker.childGroups().isEmpty() && maker.childKeys().isEmpty()) {
        QSettings software(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
        software.remove(organizationName);
    }
#else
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
