// The cell views: every picture of a project except the photo mosaic, drawn cell by cell in a
// draw mode (sampled colour, tile colour, tile numbers, fill priorities).
//
// Coordinates: a real-unit point p lands at p x scale + offset on the canvas. The routines draw
// on a painter the caller keeps open (one "scene"); they set pen, brush and opacity as they need.
// Tile numbers and priority numbers are text: the process needs a QGuiApplication for fonts, and
// the text routines throw CorvaneError without one rather than abort.
#pragma once

#include "base/geometry.h"
#include "base/progress.h"
#include "core/render_context.h"

#include <QPointF>

class QPainter;

// One cell's outline, a black stroke one pixel wide at full opacity, its inside filled with
// colour at opacity when fill is set. Round cells (shape 20) are the ellipse in CellRectReal
// turned by Rotate, every other shape the outline CellPolyReal.
void DrawCellShape(QPainter& canvas, const TCell& cell, bool fill, float opacity, TAlphaColor colour, double scale,
                   QPointF offset);

// ---- one cell in one draw mode ----

// The outline only.
void Draw_onecell_edge(const TCell& cell, QPainter& canvas, double scale, QPointF PXoffset);
// The cell in its sampled colour (ICinfo.ci1.rgb); a disabled cell draws nothing.
void Draw_onecell_FillColor(const TCell& cell, QPainter& canvas, double scale, QPointF PXoffset);
// The cell in its tile's average colour (ICinfo[0].ci1.rgb of the tile); the outline when the
// cell has no tile of the library (TileID outside 0..Count-1).
void Draw_onecell_FillTilecolor(const TCell& cell, const TTilelib& tilelib, QPainter& canvas, double scale,
                                QPointF PXoffset);
// The tile colour (fillcolor) or the outline, then the decimal TileID ("-1" without a tile)
// centred in the cell's rectangle at fontSize pixels, on one line. The text is black, or white
// when fillcolor is set and the cell's own sampled colour is dark (mean of r, g, b 128 or less).
// Throws CorvaneError when no QGuiApplication exists.
void Draw_onecell_TileID(const TCell& cell, const TTilelib& tilelib, float fontSize, QPainter& canvas,
                         double scale, bool fillcolor, QPointF PXoffset);
// Enabled cells only, the cell's shape inscribed unturned in its rectangle, in its sampled colour.
// mode 40: level 3 not drawn; others opaque with the level as a number as high as the cell
// (black, white on dark). mode 41: opacity 1 - level x 0.25, and a black cross on level 3.
// Throws CorvaneError for mode 40 when no QGuiApplication exists.
void Draw_onecell_Priority(const TCell& cell, QPainter& canvas, int mode, double scale, QPointF offset = {});

// The heat map: the cell filled by its colour difference (CIEDE2000) from green (0) through yellow
// (10) to red (20 or more); the outline when the cell has no cap or no difference is known.
void Draw_onecell_Error(const TCell& cell, double dE00, QPainter& canvas, double scale, QPointF PXoffset);
// The heat map's colour of a difference.
TAlphaColor MatchErrorColour(double dE00);

// The per-cell operation of drawMode (10, 20, 30, 31, 40, 41 or 60); other modes draw nothing.
void drawCellInMode(const RenderContext& ctx, QPainter& canvas, const TCell& cell, int drawMode, double scale,
                    QPointF offset);

// ---- whole views ----

// Every grid cell row by row, then every addon cell, at offset (0, 0). Progress runs 0..100:
// after each grid row and after each hundredth of the addon cells (each cell when there are
// fewer than 100), then back to 0. Stops early when progress is cancelled.
void Draw_Allcell(const RenderContext& ctx, QPainter& canvas, int drawMode, double scale, Progress& progress);

// The grid cells whose rectangle meets srcRange (real units) and every addon cell, shifted so
// that srcRange's top-left corner lands at pixel (0, 0), then a black frame around the range:
// (0, 0) to (width x scale, height x scale), square corners. Progress as Draw_Allcell.
void Draw_CellsByRange(const RenderContext& ctx, QPainter& canvas, const TRectF& srcRange, int drawMode,
                       double scale, Progress& progress);
