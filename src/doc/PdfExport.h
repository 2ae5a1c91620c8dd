// The printed pages written to a PDF file, all or nothing: the pages go to a temporary file
// in the same directory, which takes the file's name only once it is complete, so a failure
// leaves no half-written file and an older file of that name as it was.
#pragma once

#include "PrintedPages.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

// The file that writing `path` would create or replace: every link on the way followed
// (at most 40 of them, as the kernel allows; a loop is refused), so that the file judged is
// the one written. Empty, with the reason in `reason`, when it may not be written: a name
// ending in ".mek" at either end, or an existing file that is not a regular one (a device,
// a FIFO, a socket, a directory), which replacing would destroy or hang on.
QString writableOutputPath(const QString& path, QString* reason);

// Writes `bytes` to writableOutputPath(path), all or nothing, as the pages are written below.
// False on failure, with the reason in `error`.
bool writeOutputFile(const QString& path, const QByteArray& bytes, QString* error);

// Writes the pages of `sources` to writableOutputPath(path) on paper of `layout`. False on
// failure, with the reason in `error`.
bool writePagesPdf(const QString& path, const QList<PrintSource>& sources, const QPageLayout& layout, QString* error);

// The paper the pages go on when nothing chose one: A4 or Letter as the locale measures,
// with margins of 12 mm.
QPageLayout defaultPrintLayout();
