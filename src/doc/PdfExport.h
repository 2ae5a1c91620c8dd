// The printed pages written to a PDF file, all or nothing: the pages go to a temporary file
// in the same directory, which takes the file's name only once it is complete, so a failure
// leaves no half-written file and an older file of that name as it was.
#pragma once

#include "PrintedPages.h"

#include <QPageLayout>
#include <QString>

// Writes the pages of `sources` to `path` on paper of `layout`. Never writes a file whose
// name ends in ".mek". False on failure, with the reason in `error`.
bool writePagesPdf(const QString& path, const QList<PrintSource>& sources, const QPageLayout& layout, QString* error);

// The paper the pages go on when nothing chose one: A4 or Letter as the locale measures,
// with margins of 12 mm.
QPageLayout defaultPrintLayout();
