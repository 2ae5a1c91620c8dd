#include "RecentFileList.h"

#include "FilePaths.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <algorithm>

namespace {

bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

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
        cur = nextSeparator(path, 2); // between server and share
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
    m_files = cleaned(m_settings.recentFiles(m_nSize));
}

void RecentFileList::add(const QString& path)
{
    const QString file = FilePaths::absolute(path);
    if (file.isEmpty())
        return;
    change([&file](QStringList& files) { files.prepend(file); });
}

void RecentFileList::remove(const QString& path)
{
    const QString file = FilePaths::absolute(path);
    change([&file](QStringList& files) {
        files.removeIf([&file](const QString& entry) { return FilePaths::samePath(entry, file); });
    });
}

void RecentFileList::save()
{
    // Every change is written when it is made, on top of what is stored then; writing the
    // list held here again would put back what another program has changed since.
    change([](QStringList&) {});
}

QStringList RecentFileList::cleaned(const QStringList& files) const
{
    QStringList result;
    for (const QString& entry : files) {
        const QString file = FilePaths::absolute(entry);
        const bool listed = std::any_of(result.cbegin(), result.cend(),
                                        [&file](const QString& other) { return FilePaths::samePath(other, file); });
        if (!file.isEmpty() && !listed)
            result.append(file);
    }
    while (result.size() > m_nSize)
        result.removeLast();
    return result;
}

void RecentFileList::change(const std::function<void(QStringList&)>& edit)
{
    QStringList merged;
    m_settings.updateRecentFiles(m_nSize, [&](QStringList& stored) {
        stored = cleaned(stored);
        edit(stored);
        stored = cleaned(stored);
        merged = stored;
    });
    if (merged == m_files)
        return;
    m_files = merged;
    for (MenuSlot& slot : m_menus)
        updateMenu(slot);
    Q_EMIT changed();
}

void RecentFileList::attachMenu(QMenu* menu, QAction* placeholder)
{
    m_menus.append(MenuSlot{menu, placeholder, {}});
    updateMenu(m_menus.last());
}

QString RecentFileList::menuText(int index, const QString& path)
{
    QString name = abbreviatePath(QDir::toNativeSeparators(FilePaths::display(path)), displayLength);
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
        entry->setStatusTip(QDir::toNativeSeparators(FilePaths::display(file)));
        connect(entry, &QAction::triggered, this, [this, file] { Q_EMIT fileChosen(file); });
        slot.menu->insertAction(slot.placeholder, entry);
        slot.entries.append(entry);
    }
}
