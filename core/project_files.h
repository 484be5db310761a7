// Project files: the project ("Mosaic.Prj") and the quick-save file ("TempMosaic.Prj").
//
// Both are the stored records one after the other, without header: the configuration (528 bytes),
// the pattern (2832), the render options (64), the grid cell block of (Vcc + 1) rows of Hcc cells
// (the array row after the last grid row included), then the addon cells: AddonTilesCount of
// them in "Mosaic.Prj"; all 100001 entries followed by a 4-byte copy of the count in a
// quick-save file.
#pragma once

#include "core/mosaic_project.h"
#include "core/project_types.h"
#include "tilelib/tile_library.h"

#include <QString>

inline const QString kProjectFileName = QStringLiteral("Mosaic.Prj");
inline const QString kQuickSaveFileName = QStringLiteral("TempMosaic.Prj");

// Byte lengths of the two formats for the given counts (no checks).
qint64 ProjectFileSize(int vcc, int hcc, int addonCount);
qint64 QuickSaveFileSize(int vcc, int hcc);

// Writes RootPath/"Mosaic.Prj" (beside it, then renamed). Throws CorvaneError when RootPath is
// empty or missing, the counts exceed the capacities, or the file cannot be written.
void SaveProject(const TMosaicProject& project, const TRenderOption& options);

// Reads a project file into project and options. A quick-save file is read as well (its extra
// addon entries are skipped). Throws CorvaneError naming the file (and the field) when it cannot
// be read, its grid exceeds 100 rows or 101 columns, its addon count is outside 0..100001, its
// length differs from what its counts call for, or a record or cell in use holds a value the
// program cannot use (record_checks.h; TileIDs are checked against `tileCount` tiles); the
// project and options are then untouched. Grid entries outside the loaded grid, and addon entries
// beyond the loaded count, keep their values. RootPath becomes the folder of fileName, whatever
// the file holds (a folder path longer than RootPath's 250 bytes is refused).
void LoadProject(const QString& fileName, TMosaicProject& project, TRenderOption& options, int tileCount = kTileSlots);

// Writes the quick-save format to fileName, streamed (beside the target, then renamed): the
// allocated addon entries, then blank cells up to all 100001. Throws CorvaneError on failure.
void SaveProjectFile(const QString& fileName, const TMosaicProject& project, const TRenderOption& options);

// Reads the quick-save format. The same refusals as LoadProject (the file may not be shorter than
// its counts call for; the two addon counts must agree), project and options untouched then;
// RootPath becomes the file's folder as well.
// The whole addon array is replaced: trailing entries equal to the blank cell are not kept in memory.
void LoadProjectFile(const QString& fileName, TMosaicProject& project, TRenderOption& options,
                     int tileCount = kTileSlots);
