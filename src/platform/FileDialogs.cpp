/*
 * Runs a file dialog and carries its final size over to the next one.
 */
#include "FileDialogs.h"

#include <QFileDialog>

namespace FileDialogs {

namespace {
// Invalid (-1 x -1) until the first dialog, so expandedTo() then yields 800 x 500.
QSize lastSize;
} // namespace

int exec(QFileDialog& dialog)
{
    dialog.resize(lastSize.expandedTo(minimumSize));
    const int result = dialog.exec();
    lastSize = dialog.size();
    return result;
}

} // namespace FileDialogs
