/*
 * Adds '/' between folder and name unless the folder is empty or already ends in one.
 */
#include "base/paths.h"

#include <QDir>

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty()) return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())) return folder + name;
    return folder + QLatin1Char('/') + name;
}
