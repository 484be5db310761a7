// What the main window remembers from one start to the next: its zoom and its place on the
// desktop. They live in the user's settings store, or in a file of their own when one is named
// (window tests name a temporary one, so a test never reads or writes the user's settings).
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

// The settings store of `file` (an INI file), or the user's own store of the program when `file`
// is "".
std::unique_ptr<QSettings> openViewSettings(const QString& file);

namespace view_keys {
inline const QString kZoom = QStringLiteral("view/zoom");
inline const QString kGeometry = QStringLiteral("mainWindow/geometry");
} // namespace view_keys
