// How the framework compares and completes file paths.
#pragma once

#include <QString>

namespace FilePaths {

// The absolute, cleaned form of `path` (relative to the current directory).
QString absolute(const QString& path);

// True when both paths name the same file: the same canonical path once links are
// resolved, or for files that do not exist the same absolute path.
bool sameFile(const QString& a, const QString& b);

} // namespace FilePaths
