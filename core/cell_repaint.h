// Repainting the part of a drawn view that one cell covers, so that an edit of the cell shows at
// once without drawing the whole mosaic again. The area is drawn as the whole view draws it (its
// background, then every cell that reaches into it, in the same order), so its pixels are those
// a full redraw would give, and an undone edit leaves exactly the picture there was before.
#pragma once

#include "core/render_context.h"

#include <QImage>
#include <QRect>
#include <QRectF>

// The rectangle, in canvas units at `scale`, that the cell's drawing can cover in any view: the
// circle around its centre that holds its rectangle and its tile turned by any angle, grown by a
// unit for the smoothing at the edges.
QRectF cellReach(const TprojectCFG& cfg, const TCell& cell, double scale);

// Draws `area` (window units) of `bitmap`, a view that RenderView drew in drawMode at `scale`,
// again from the current cells: the photo mosaic's background (and the colours of empty cells when
// FillEmptyCells is set) and the tiles of every cell that reaches the area for drawMode 50, white
// and the cells in their draw mode otherwise. The area is rounded outward to whole pixels of the
// bitmap and clipped to it; returns the pixels redrawn (empty when nothing was). Tile photos are
// read as the full render reads them; one that cannot be read leaves its cell unpainted.
QRect RepaintViewArea(const RenderContext& ctx, QImage& bitmap, int drawMode, double scale, const QRectF& area);

// Draws `area` (window units) of the tile layer of a view at `scale` (see putFinalBackgroundUnder)
// again from the current cells: the tiles of every cell that reaches it, over nothing, photos
// decoded reduced or not as the layer's render decoded them. Rounded and clipped, and returning
// the pixels redrawn, as RepaintViewArea.
QRect RepaintTileLayerArea(const RenderContext& ctx, QImage& layer, double scale, const QRectF& area,
                           bool reducedDecode);
