/*
 * Goes through the drag's URLs in order and returns the first one that is a local path naming an
 * existing regular file.
 */
#include "app/dropped_picture.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

QString droppedPicture(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}
