// Paths on the Qt side: how they are completed, compared, named in a title, and carried as
// the file system's own bytes.
//
// Bytes. On POSIX a file name is any bytes but '/' and NUL, and old game folders hold names
// in Latin-1 ("atl\xe9.mek"). Qt decodes a name as UTF-8 and turns a byte that is not UTF-8
// into U+FFFD, after which the file cannot be found again. Here such a byte b is carried in
// the QString as the lone surrogate U+DC00 + b, which valid UTF-8 never decodes to, so
// fromNative() and toNative() are exact inverses and every other name is the QString Qt
// would make. Whatever reaches the file system goes through toNative(); whatever is shown
// goes through display(), which shows each such byte as U+FFFD. On Windows names are
// UTF-16 and pass through unchanged.
//
// Text stores (the recent-file list, the hand-over message) take the portable form: the path
// itself when it is valid text, else a file: URL whose percent escapes hold the bytes
// ("file:///games/atl%E9.mek"). Stored paths are absolute, so no plain path starts "file:".
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class QMimeData;

namespace FilePaths {

// How this system compares file names: by case on Windows, exactly elsewhere.
#ifdef Q_OS_WIN
inline constexpr Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive;
#else
inline constexpr Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive;
#endif

// The absolute, cleaned form of `path`, relative to `base` (the current directory when
// empty); empty stays empty. The one form in which documents, recent files and the commands
// handed to a running program keep their paths.
QString absolute(const QString& path, const QString& base = QString());
// The current directory, byte for byte.
QString currentDirectory();
// True when the two absolute paths are the same text under this system's case rule.
bool samePath(const QString& a, const QString& b);
// True when both paths name the same file: the same canonical path once links are
// resolved, or for files that do not exist the same absolute path.
bool sameFile(const QString& a, const QString& b);
// The name a title shows: what follows the last '/' (on Windows also '\'), for display.
QString titleName(const QString& path);

QString fromNative(QByteArrayView bytes);
QByteArray toNative(const QString& path);
// The path as a user may read it; a byte that is not text shows as U+FFFD.
QString display(const QString& path);
// True when the path holds a byte that is not text.
bool hasRawBytes(const QString& path);

QString toPortable(const QString& path);
QString fromPortable(const QString& text);

// The local files of a drag, read from the raw text/uri-list so every byte survives; a
// drag without one falls back to the URLs Qt decoded.
QStringList localFilesOf(const QMimeData* mime);

} // namespace FilePaths
