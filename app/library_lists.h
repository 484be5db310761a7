// Lists that show names and keep beside each the file or folder it stands for (as the item's
// Qt::UserRole data): the tile libraries of the library browser and the wizard, the wizard's patterns.
#pragma once

#include <QStringList>

class QListWidget;
struct CorePaths;

// Replaces the rows of `list` by `names`, each keeping the path of the same index in `paths`.
void FillPathList(QListWidget* list, const QStringList& names, const QStringList& paths);
// The path kept by row `row`; "" for a row outside the list.
QString PathAt(const QListWidget* list, int row);
// The paths of all rows, in row order.
QStringList PathsOf(const QListWidget* list);

// Fills `list` with the library names and their folders from the library folders and selects the
// row of the folder selected before again, without signalling: refilling loads nothing.
void RefillLibraryNameList(QListWidget* list, const CorePaths& paths);
