/*
 * Passes drags to FilePaths::localFilesOf() and accepts those that yield at least one path.
 */
#include "DroppedFiles.h"

#include "FilePaths.h"

#include <QDropEvent>

QStringList droppedLocalFiles(const QMimeData* mime) { return FilePaths::localFilesOf(mime); }

void acceptLocalFileDrag(QDropEvent* event)
{
    if (!droppedLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}
