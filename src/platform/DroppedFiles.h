// The local files among what is being dragged or dropped.
#pragma once

#include <QStringList>

class QMimeData;

QStringList droppedLocalFiles(const QMimeData* mime);
