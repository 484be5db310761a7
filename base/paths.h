// Path joining shared by every layer that builds file names.
#pragma once

#include <QString>

// Joins a folder and a name with exactly one separator.
QString joinPath(const QString& folder, const QString& name);
