// The key figures of the current project, as the "Project Info" window lists them.
#pragma once

#include "core/mosaic_project.h"
#include "tilelib/tile_library.h"

#include <QStringList>

// The lines of the project information, in order: the mosaic's size in the project's unit, the
// preview canvas in pixels, the canvas scale, rows x columns = cells; then, when the library's
// header records its tile size in inch or mm (SizeUnit 1 or 2), the tile size in that unit and
// the gaps between cells in the project's own unit. Numbers "%4.2f", counts in decimal.
QStringList FillProjectInfo(const TMosaicProject& project, const TtileLibCfg& libraryHeader);
