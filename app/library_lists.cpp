#include "app/library_lists.h"

#include "core/core_state.h"
#include "tilelib/tile_library.h"

#include <QListWidget>
#include <QSignalBlocker>

void RefillLibraryNameList(QListWidget* names, QListWidget* folders, const CorePaths& paths)
{
    const int oldRow = names->currentRow();
    const QString keepFolder = oldRow >= 0 && oldRow < folders->count() ? folders->item(oldRow)->text() : QString();
    QStringList libraryNames, libraryFolders;
    ListTileLibs(paths.AppTilelibPath, paths.UserTilelibPath, libraryNames, libraryFolders);
    const QSignalBlocker blockNames(names);
    const QSignalBlocker blockFolders(folders);
    names->clear();
    folders->clear();
    names->addItems(libraryNames);
    folders->addItems(libraryFolders);
    const int row = keepFolder.isEmpty() ? -1 : static_cast<int>(libraryFolders.indexOf(keepFolder));
    names->setCurrentRow(row);
    folders->setCurrentRow(row);
}
