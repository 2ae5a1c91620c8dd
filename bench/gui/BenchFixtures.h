#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <vector>

// The value that `share` of the values do not exceed (0.5: the median).
inline double quantile(std::vector<qint64> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : double(values[std::size_t(share * double(values.size() - 1))]);
}

// Writes a built record into the scratch directory; the path, or empty when it cannot be written.
inline QString writeFixture(const QTemporaryDir& scratch, const QString& name, const std::vector<uint8_t>& bytes)
{
    QFile file(scratch.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return file.fileName();
}
