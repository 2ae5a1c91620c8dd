/*
 * Filters a drag's data down to local files and accepts the proposed action only if some remain,
 * leaving the event otherwise as it came.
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

QStringList takeDroppedFiles(QDropEvent* event)
{
    QStringList paths = droppedLocalFiles(event->mimeData());
    if (!paths.isEmpty())
        event->acceptProposedAction();
    return paths;
}
