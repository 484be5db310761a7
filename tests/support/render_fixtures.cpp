/*
 * Supplies RenderWorld, a project with an empty 64 x 64 pixel library in a temporary folder and
 * default render options, and helpers to add tiles, colour and place cells, and compare colours.
 * layOutGrid and layOutCircles set their pattern fields and then share layOut, which sizes the
 * canvas in pixels, resets the cells with a fixed seed, draws the group masks and fills mi_crop.
 * context() hands all of this to the renderer as one RenderContext.
 */
#include "render_fixtures.h"

#include "core/core_state.h"
#include "imaging/color_signature.h"
#include "patterns/cell_shapes.h"
#include "photo_fixtures.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

// tilelib reads folder.path(), which works because folder is declared before tilelib in the struct
// and so is constructed first.
RenderWorld::RenderWorld()
    : project(std::make_unique<TMosaicProject>()), tilelib(makeEmptyLibrary(folder.path(), 64, 64)),
      option(DefaultRenderOption())
{
}

RenderContext RenderWorld::context() const
{
    // Dereferences project and tilelib, which the constructor always sets.
    return RenderContext{*project, *tilelib, option, mi_crop, mi_cropScale, masks, fontSize, screenScale, false, tileBases};
}

void RenderWorld::layOutGrid(int columns, int rows, double cellSize, double gap, int preview, QRgb backdrop)
{
    TprojectCFG& c = project->cfg;
    c.ProjectPatternType = kLayoutGrid;
    c.Hcc = columns;
    c.Vcc = rows;
    // Square cells with the same gap across and down.
    c.CellWdf = c.CellHtf = cellSize;
    c.CellgapwdF = c.CellgaphtF = gap;
    layOut(preview, backdrop);
}

void RenderWorld::layOutCircles(int circles, double rstart, double rinc, double cellSize, int preview, QRgb backdrop)
{
    TprojectCFG& c = project->cfg;
    c.ProjectPatternType = kLayoutCircles;
    c.Hcc = c.Vcc = 0;
    c.CircleCount = circles;
    c.Rstart = rstart;
    c.Rinc = rinc;
    // CellSpace one more than the cell size leaves the cells one pixel apart.
    c.CellSpace = cellSize + 1;
    c.Commondivisor = 2;
    c.BaseTileShape = 20;
    c.CellWdf = c.CellHtf = cellSize;
    layOut(preview, backdrop);
}

void RenderWorld::layOut(int preview, QRgb backdrop)
{
    TprojectCFG& c = project->cfg;
    c.CanvasUnit = kUnitPixel;
    c.CanvasPPI = 100;
    c.PreviewBMPsize = preview;
    // The full size is stored before MainSize_Update, and the crop below is sized only afterwards
    // from WidthPx and HeightPx.
    const TPointF size = project->GetProjectSize();
    c.FullWidthF = size.X;
    c.FullHeightF = size.Y;
    project->MainSize_Update();
    // Seed 1 makes Cell_Reset lay out the same cells on every run.
    RandomGenerator rng(1);
    project->Cell_Reset(rng);
    DrawGroupShapes(project->patterncfg, masks);
    // Half the pixel size and at least 1 x 1: WidthPx 300 gives a crop 150 wide and a scale of
    // 0.5, while WidthPx 1 gives a 1-pixel crop and a scale of 1.
    mi_crop = QImage(std::max(1, int(c.WidthPx / 2)), std::max(1, int(c.HeightPx / 2)), QImage::Format_ARGB32);
    mi_crop.fill(QColor::fromRgba(backdrop));
    mi_cropScale = double(mi_crop.width()) / c.WidthPx;
}

int addTilePhoto(TTilelib& lib, QRgb colour, int side, bool marked, const QString& suffix)
{
    // The new tile takes slot Count, so items and ItemEnable need room at that index.
    const int index = lib.Count;
    QImage photo(side, side, QImage::Format_ARGB32);
    photo.fill(QColor::fromRgba(colour));
    if (marked) {
        QPainter canvas(&photo);
        // The white band covers the top quarter: for side 64, rows 0 to 15.
        canvas.fillRect(QRect(0, 0, side, side / 4), Qt::white);
    }
    // The index padded to three digits names the file, as in "tile_003.png".
    const QString name = QStringLiteral("tile_%1.%2").arg(index, 3, 10, QLatin1Char('0')).arg(suffix);
    if (!photo.save(joinPath(joinPath(lib.rootPath(), QStringLiteral("ready")), name)))
        throw std::runtime_error("the test tile photo cannot be written");
    TTileItem& item = lib.items[index];
    item.FileName.assign(name);
    // Only the first colour sample is filled, from the flat colour, even when the photo carries a
    // white band.
    FillColorSample(item.ICinfo[0].ci1, qRed(colour), qGreen(colour), qBlue(colour));
    lib.Count = index + 1;
    lib.ItemEnable[index] = 1;
    return index;
}

void setCellColour(TCell& cell, QRgb colour)
{
    FillColorSample(cell.ICinfo.ci1, qRed(colour), qGreen(colour), qBlue(colour));
}

void placeCell(TCell& cell, const TRectF& rect, double canvasScale, double cellW, double cellH)
{
    cell.CellRectReal = rect;
    // CellShape and Rotate must already be set, since the outline is built from them around the
    // new centre.
    cell.CellCenterReal = rect.center();
    cell.CellRect = ScaleRect(rect, canvasScale);
    cell.CellPolyReal = BuildCellPoly(cell.CellShape, cellW, cellH, cell.Rotate, cell.CellCenterReal);
}

int colourDistance(QRgb a, QRgb b)
{
    // Alpha is ignored: 0xFF102030 against 0xFF152A20 gives the largest of 5, 10 and 16, that is
    // 16.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}
