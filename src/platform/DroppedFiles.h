// The local files among what is being dragged or dropped.
#pragma once

#include <QStringList>

class QDropEvent;
class QMimeData;

QStringList droppedLocalFiles(const QMimeData* mime);

// Accepts a drag (enter or move) that carries local files, so the pointer shows a drop is
// welcome; anything else is left to be refused.
void acceptLocalFileDrag(QDropEvent* event);

// The local files a drop carries, the drop accepted when there are any; empty otherwise, the
// drop left refused.
QStringList takeDroppedFiles(QDropEvent* event);
