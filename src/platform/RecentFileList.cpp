#include "RecentFileList.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity pathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity pathCase = Qt::CaseSensitive;
#endif

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

qsizetype nextSeparator(const QString& path, qsizetype from)
{
    for (qsizetype i = from; i < path.size(); ++i) {
        if (isSeparator(path[i]))
            return i;
    }
    return -1;
}

// Index of the separator that ends the volume name and the first directory after it:
// "C:\dir", "\\server\share" or, on POSIX, "/dir". -1 when the path has no such separator.
qsizetype endOfVolume(const QString& path, qsizetype nameStart)
{
    qsizetype cur = 0;
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]))
        cur = nextSeparator(path, 2);  // between server and share
    else if (path.size() >= 2 && path[1] == u':')
        cur = 2;
    if (cur < 0 || cur >= path.size() || !isSeparator(path[cur]))
        cur = nextSeparator(path, cur);
    if (cur < 0)
        return -1;
    // Keep one directory (or the share) too, unless the file sits right below the volume.
    if (cur + 1 < nameStart)
        cur = nextSeparator(path, cur + 1);
    return cur;
}

} // namespace

RecentFileList::RecentFileList(const AppSettings& settings, int size, QObject* parent)
    : QObject(parent), m_settings(settings), m_nSize(size)
{
    for (const QString& file : m_settings.recentFiles(m_nSize)) {
        const QString path = normalized(file);
        if (indexOf(path) < 0)
            m_files.append(path);
    }
}

void RecentFileList::add(const QString& path)
{
    const QString file = normalized(path);
    if (file.isEmpty())
        return;
    const qsizetype index = indexOf(file);
    if (index == 0 && m_files[0] == file)
        return;
    if (index >= 0)
        m_files.removeAt(index);
    m_files.prepend(file);
    while (m_files.size() > m_nSize)
        m_files.removeLast();
    listChanged();
}

void RecentFileList::remove(const QString& path)
{
    const qsizetype index = indexOf(normalized(path));
    if (index < 0)
        return;
    m_files.removeAt(index);
    listChanged();
}

void RecentFileList::save()
{
    m_settings.setRecentFiles(m_files);
}

void RecentFileList::attachMenu(QMenu* menu, QAction* placeholder)
{
    m_menus.append(MenuSlot{menu, placeholder, {}});
    updateMenu(m_menus.last());
}

QString RecentFileList::menuText(int index, const QString& path)
{
    QString name = abbreviatePath(QDir::toNativeSeparators(path), displayLength);
    name.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(name);
}

QString RecentFileList::abbreviatePath(const QString& path, int maxLength)
{
    if (path.size() <= maxLength)
        return path;
    qsizetype nameStart = path.size();
    while (nameStart > 0 && !isSeparator(path[nameStart - 1]))
        --nameStart;
    const QString fileName = path.mid(nameStart);
    if (fileName.size() > maxLength)
        return fileName;

    qsizetype cur = endOfVolume(path, nameStart);
    if (cur < 0)
        return fileName;
    const qsizetype volumeLength = cur;
    // volume + separator + "..." + separator + file name
    if (maxLength < volumeLength + 5 + fileName.size())
        return fileName;
    // Drop leading directories until volume + separator + "..." + the rest fits.
    while (volumeLength + 4 + (path.size() - cur) > maxLength)
        cur = nextSeparator(path, cur + 1);
    return path.left(volumeLength) + path[volumeLength] + QStringLiteral("...") + path.mid(cur);
}

QString RecentFileList::normalized(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

qsizetype RecentFileList::indexOf(const QString& path) const
{
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (m_files[i].compare(path, pathCase) == 0)
            return i;
    }
    return -1;
}

void RecentFileList::listChanged()
{
    save();
    for (MenuSlot& slot : m_menus)
        updateMenu(slot);
    Q_EMIT changed();
}

void RecentFileList::updateMenu(MenuSlot& slot)
{
    // The entry being triggered may be the one removed here: let it finish first.
    for (const QPointer<QAction>& entry : slot.entries) {
        if (!entry)
            continue;
        if (slot.menu)
            slot.menu->removeAction(entry);
        entry->deleteLater();
    }
    slot.entries.clear();
    if (!slot.menu || !slot.placeholder)
        return;

    slot.placeholder->setEnabled(false);
    slot.placeholder->setVisible(m_files.isEmpty());
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        const QString file = m_files[i];
        auto* entry = new QAction(menuText(int(i), file), slot.menu);
        entry->setStatusTip(QDir::toNativeSeparators(file));
        connect(entry, &QAction::triggered, this, [this, file] { Q_EMIT fileChosen(file); });
        slot.menu->insertAction(slot.placeholder, entry);
        slot.entries.append(entry);
    }
}
