// What the cell views and the photo mosaic are drawn from: the project, its tile library, the
// render options, the framed main picture and the shape masks, the tile-number text size and the
// display scale. Passing them together lets a window, the command-line tool and a test share the
// drawing code; build one right before drawing, since it copies the two plain numbers.
#pragma once

#include "core/mosaic_project.h"
#include "core/project_types.h"
#include "tilelib/tile_library.h"

#include <QImage>
#include <vector>

struct CoreState;
class TileBaseCache;

// Integers handed to the drawing routines; callers use no others.
enum DrawMode : int {
    kDrawSourceColor = 10,     // cells in their sampled colour
    kDrawTileColor = 20,       // cells in their tile's average colour
    kDrawTileIdColor = 30,     // tile numbers over the tile colour
    kDrawTileIdOutline = 31,   // tile numbers over the outline
    kDrawPriorityNumber = 40,  // fill priority as a number
    kDrawPriorityShade = 41,   // fill priority as opacity
    kDrawTilePhotos = 50,      // the photo mosaic; only through RenderView
    kDrawMatchError = 60,      // cells shaded by how far their cap is from the picture (a heat map)
};

struct RenderContext {
    const TMosaicProject& project;
    const TTilelib& tilelib;
    const TRenderOption& RenderOption;
    const QImage& mi_crop;                 // framed main picture at half the preview resolution
    double mi_cropScale;                   // mi_crop width / WidthPx: CellRect to mi_crop pixels
    const QImage (&CellShapeMask)[8][8];   // per pattern group, built by DrawGroupShapes
    float FontSize;                        // tile-number text size, pixels (WorkplanCfg.FontSize)
    float mainformScreenScale;             // device pixels per window unit of the main window
    // The photo mosaic paints cells without a tile in their sampled colour instead of leaving the
    // background to show through them.
    bool FillEmptyCells = false;
    // The session's decoded tile photos, reused by the next render; none: every render decodes.
    TileBaseCache* tileBases = nullptr;
    // The heat map's per-cell colour differences, in forEachCell order (-1 for a cell without a
    // cap); without them the heat map draws outlines only.
    const std::vector<double>* cellErrors = nullptr;
};

// The context of the process-wide objects: mproject, mtilelib, RenderOption, mi_crop,
// mi_cropScale, CellShapeMask, WorkplanCfg.FontSize and FillEmptyCells; screenScale is the display
// scale of the window the view is shown in (1 for pictures that are only written).
RenderContext renderContextOf(const CoreState& state, float screenScale = 1.0f);
