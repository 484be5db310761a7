/*
 * Stores each list row's path as Qt::UserRole data beside its shown name, so that rows can be read
 * back or found by path. RefillLibraryNameList rebuilds the library list from the library folders
 * and restores the selection by folder.
 */
#include "app/library_lists.h"

#include "core/core_state.h"
#include "tilelib/tile_library.h"

#include <QListWidget>
#include <QSignalBlocker>

void FillPathList(QListWidget* list, const QStringList& names, const QStringList& paths)
{
    list->clear();
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(names[i], list);
        // A name without a path at the same index keeps "".
        item->setData(Qt::UserRole, i < paths.size() ? paths[i] : QString());
    }
}

QString PathAt(const QListWidget* list, int row)
{
    // Negative rows, such as -1 for "no current row", give a null item and so "".
    const QListWidgetItem* item = row >= 0 ? list->item(row) : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QStringList PathsOf(const QListWidget* list)
{
    QStringList paths;
    for (int i = 0; i < list->count(); ++i) paths << PathAt(list, i);
    return paths;
}

void RefillLibraryNameList(QListWidget* list, const CorePaths& paths)
{
    const QString keepFolder = PathAt(list, list->currentRow());
    QStringList libraryNames, libraryFolders;
    ListTileLibs(paths.AppTilelibPath, paths.UserTilelibPath, libraryNames, libraryFolders);
    const QSignalBlocker block(list);
    FillPathList(list, libraryNames, libraryFolders);
    // The selection is restored by folder rather than by row, since rows can shift. A folder that
    // is gone gives indexOf -1, which leaves no row selected.
    list->setCurrentRow(keepFolder.isEmpty() ? -1 : static_cast<int>(libraryFolders.indexOf(keepFolder)));
}
