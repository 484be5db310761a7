// The picture file a drag carries, for the windows that take a picture dropped on them.
#pragma once

#include <QString>

class QMimeData;

// The first local file among the dragged URLs, or "" when the drag carries none.
QString droppedPicture(const QMimeData* data);
