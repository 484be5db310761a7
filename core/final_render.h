// The photo mosaic ("Tile Pic"): each tiled cell covered by its tile's photo, cut to the cell's
// shape, pulled toward the cell's colour, overlaid with a little of the main picture, turned by
// the cell's rotation and placed on the cell, over grout colour or the main picture.
//
// Layering: tiles are painted grouped by tile, in tile order, so where cells overlap (packed
// patterns, turned tiles) a higher tile index covers a lower one; within a tile a rectangular
// layout paints group by group (a cell whose shape several groups share is painted once per such
// group), cells in row order. Preparing the tile bitmaps is independent work done on a few
// threads ahead of the painting, which alone keeps this order; the pixels do not depend on the
// number of threads.
#pragma once

#include "base/progress.h"
#include "core/band_painter.h"
#include "core/render_context.h"

#include <QImage>
#include <QRectF>
#include <QStringList>

class QPainter;

// How the work of a final render is spread; the result is the same picture either way, except
// that reduced JPEG decoding resamples the photos differently.
struct FinalRenderTuning {
    int workers = -1;             // threads preparing tiles; -1 one per processor, 0 the caller's thread only
    int lookahead = 0;            // prepared batches waiting to be painted at most; 0 picks 4 per worker
    bool reducedDecode = true;    // decode JPEG photos far larger than needed at a reduced scale
    // Do once what gives the same pixels every time: a cell prepared once for all groups with the
    // same mask, the masks stretched to the tile size and the main picture premultiplied once.
    bool shareWork = true;

    // Decoding and painting one tile after the other at full size on the caller's thread,
    // every step done as written: the reference the benchmark measures against.
    static FinalRenderTuning oneByOne() { return {0, 1, false, false}; }
};

struct FinalRenderStats {
    int photosDecoded = 0;         // tile photos read (each at most once; tiles no cell uses are skipped)
    int tilesPainted = 0;          // tile bitmaps drawn onto the canvas
    int bitmapsPrepared = 0;       // of them, prepared anew rather than taken from the cell's earlier painting
    QStringList unreadablePhotos;  // photos that could not be read; their cells stay unpainted
    bool cancelled = false;        // progress asked to stop; the canvas holds the tiles so far
};

// The background of the photo mosaic over `area` (canvas coordinates): mi_crop stretched over it
// when MainImageBackground is set, otherwise GroutColor.
void drawFinalBackground(const RenderContext& ctx, QPainter& canvas, const QRectF& area);

// Puts the background of the photo mosaic under what `part` holds (DestinationOver): the tile
// layer of a view, or of the part of one whose top left is device pixel `offset` of a view of
// `viewSize` window units; part's device pixel ratio is the view's. The background is GroutColor,
// or mi_crop stretched over the view over white when MainImageBackground is set, with the colours
// of cells without a tile over it when FillEmptyCells is set. Each pixel comes out as if the
// tiles had been painted over that background, and the same wherever the part lies.
void putFinalBackgroundUnder(const RenderContext& ctx, QImage& part, double scale, QPoint offset,
                             const QSizeF& viewSize);

// The tile layer of a view: Draw_FinalMosaic onto `layer` (transparent, ARGB32_Premultiplied,
// the view's size and device pixel ratio) at `scale`.
FinalRenderStats paintTileLayer(const RenderContext& ctx, QImage& layer, double scale, Progress& progress,
                                const FinalRenderTuning& tuning = {});

// Every enabled cell that holds no tile of the library drawn in its sampled colour with its
// outline, as the cell view of draw mode 10 shows it, at `scale` canvas units per real unit; the
// photo mosaic does this over the background when FillEmptyCells is set.
void drawEmptyCellColours(const RenderContext& ctx, QPainter& canvas, double scale);

// Paints every enabled cell that holds a tile of the library over what the canvas holds, at
// `scale` canvas units per real unit. Tile bitmaps are prepared at preparedTileSize. A
// rectangular layout cuts tiles with CellShapeMask of each group (a mask the caller left empty is
// drawn from the group's shape); a circle layout with the mask of
// BaseTileShape. Progress runs 0..100 once per library tile, then back to 0; the render stops
// between tiles when progress is cancelled. A tile photo that cannot be read leaves its cells
// unpainted and is listed in the result. Throws what a preparing thread threw (out of memory).
FinalRenderStats Draw_FinalMosaic(const RenderContext& ctx, QPainter& canvas, double scale, Progress& progress,
                                  const FinalRenderTuning& tuning = {});

// ---- the steps, for the render's threads and for tests ----

// A tile bitmap for one cell from the tile's base bitmap: pulled toward the cell's colour by
// ColorAdjust and overlaid with the main picture under the cell at AlphaBlend (each only above
// 0.05), then everything outside the mask made transparent. Format_ARGB32.
QImage prepareCellTile(const QImage& base, bool baseOpaque, const TimgColorInfo& tileInfo, const TCell& cell,
                       const TRenderOption& option, const QImage& mi_crop, double mi_cropScale, const QImage& mask);
// Whether every pixel of a tile base is opaque, which prepareCellTile takes (such a tile blends on
// a quicker path); found once per photo decoded.
bool isOpaqueTileBase(const QImage& base);

// Device pixels per real unit of drawings at `scale` through the canvas's device transform.
double devicePixelsPerUnit(const QTransform& deviceTransform, double scale);

// The size every tile bitmap of a render is prepared at, empty when the cells have no pixel size:
// 4 x trunc(CellWdPx) by 4 x trunc(CellHtPx), kept below 2048 pixels a side and, when drawn at
// `devicePixelsPerUnit` (0: any size), at most twice the cell's drawn size (at least 16 pixels
// a side), aspect kept.
QSize preparedTileSize(const TprojectCFG& cfg, double devicePixelsPerUnit = 0);

// A prepared tile as the render draws it (drawBandBitmap): premultiplied, reduced ahead when it
// would be shrunk more than twice on the device, placed by tileTarget; when `turned`, turned by
// the cell's rotation around the cell's centre onto the device pixels it covers.
BandBitmap placedTile(const QImage& tile, const TCell& cell, double cellWdf, double scale, bool turned,
                      const QTransform& canvasTransform, const QTransform& deviceTransform);

// Where a prepared tile bitmap of preparedSize is drawn, in canvas units. Unturned: the cell's
// rectangle x scale. Turned: a rectangle CellWdf x scale wide in the bitmap's proportions, centred
// on the cell's centre; the drawing turns it around that centre.
QRectF tileTarget(const TCell& cell, QSizeF preparedSize, double cellWdf, double scale, bool turned);
