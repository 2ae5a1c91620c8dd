#include "FilePaths.h"

#include <QDir>
#include <QFileInfo>

namespace FilePaths {

namespace {
QString comparable(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? absolute(path) : canonical;
}
} // namespace

QString absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool sameFile(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive;
#endif
    return comparable(a).compare(comparable(b), caseSensitivity) == 0;
}

} // namespace FilePaths
