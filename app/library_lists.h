// The lists of tile libraries that the library browser and the wizard show.
#pragma once

class QListWidget;
struct CorePaths;

// Fills a pair of parallel lists (names shown, folders hidden) from the library folders and
// selects the row of the folder selected before again, without signalling: refilling loads nothing.
void RefillLibraryNameList(QListWidget* names, QListWidget* folders, const CorePaths& paths);
