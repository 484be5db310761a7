#include "core/cell_repaint.h"

#include "base/painting_thread.h"
#include "core/cell_drawing.h"
#include "core/final_render.h"
#include "core/tile_base_cache.h"
#include "core/tile_photo.h"
#include "imaging/smooth_draw.h"
#include "patterns/cell_shapes.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace {

bool hasLibraryTile(const TCell& cell, const TTilelib& lib)
{
    return cell.TileID >= 0 && cell.TileID < std::min<int>(lib.Count, kTileSlots);
}

// One tile drawing of the photo mosaic: the cell, the mask it is cut with, turned or not.
struct TileOp {
    const TCell* cell;
    const QImage* mask;
    bool turned;
};

// The drawings of the photo mosaic that involve `cells` (enabled, holding a library tile), in the
// order the full render paints them: by tile, then in a grid layout group by group (a cell whose
// shape several groups share is painted once per such group), cells in the order given.
std::vector<TileOp> tileOpsInRenderOrder(const RenderContext& ctx, const std::vector<const TCell*>& cells,
                                         std::vector<QImage>& masks)
{
    std::vector<TileOp> ops;
    std::vector<int> tiles;
    for (const TCell* cell : cells) tiles.push_back(cell->TileID);
    std::sort(tiles.begin(), tiles.end());
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());

    const TMosaicProject& project = ctx.project;
    if (project.cfg.ProjectPatternType == kLayoutGrid) {
        const TpatternCfg& pattern = project.patterncfg;
        const int groupRows = std::clamp<int>(pattern.VertGroupCount, 0, 8);
        const int groupColumns = std::clamp<int>(pattern.HorzGroupCount, 0, 8);
        std::vector<int> shapes;
        masks.reserve(size_t(groupRows * groupColumns));
        for (int gr = 0; gr < groupRows; ++gr)
            for (int gc = 0; gc < groupColumns; ++gc) {
                shapes.push_back(pattern.CellGroup[gr][gc].Shape);
                masks.push_back(ctx.CellShapeMask[gr][gc]);
                if (masks.back().isNull()) DrawShapeMask(shapes.back(), masks.back());
            }
        for (int t : tiles)
            for (size_t g = 0; g < shapes.size(); ++g)
                for (const TCell* cell : cells)
                    if (cell->TileID == t && cell->CellShape == shapes[g])
                        ops.push_back({cell, &masks[g], std::abs(cell->Rotate) >= 0.01});
    } else if (project.cfg.ProjectPatternType == kLayoutCircles) {
        masks.emplace_back();
        DrawShapeMask(project.cfg.BaseTileShape, masks.back());
        for (int t : tiles)
            for (const TCell* cell : cells)
                if (cell->TileID == t) ops.push_back({cell, &masks.back(), cell->Rotate != 0});
    }
    return ops;
}

// Every cell in use, grid cells row by row then addon cells, whose reach meets `area`.
std::vector<const TCell*> cellsReaching(const TMosaicProject& project, const QRectF& area, double scale)
{
    std::vector<const TCell*> cells;
    project.forEachCell([&](const TCell& cell) {
        if (cellReach(project.cfg, cell, scale).intersects(area)) cells.push_back(&cell);
    });
    return cells;
}

// Whether the photo mosaic paints the cell's tile: only the cells of the layout kind (grid cells
// of a grid, addon cells of circles) that are enabled and hold a library tile.
bool paintsTile(const RenderContext& ctx, const TCell& cell)
{
    const TMosaicProject& project = ctx.project;
    const bool gridCell = project.Cells.placeOf(cell) >= 0;
    const bool ofLayout = project.cfg.ProjectPatternType == kLayoutGrid ? gridCell
                          : project.cfg.ProjectPatternType == kLayoutCircles ? !gridCell
                                                                              : false;
    return ofLayout && cell.enable && hasLibraryTile(cell, ctx.tilelib);
}

// The tile base of `tile` at `size`, from the session's decoded photos when it holds it.
TileBase tileBaseOf(const RenderContext& ctx, int tile, QSize size, bool reducedDecode)
{
    const QString path = ctx.tilelib.GetFullName(tile);
    const bool gray = ctx.RenderOption.GrayTiles;
    TileBaseKey key;
    if (ctx.tileBases) {
        key = TileBaseKey::of(path, size.width(), size.height(), gray, reducedDecode);
        TileBase kept = ctx.tileBases->find(key);
        if (!kept.image.isNull()) return kept;
    }
    TileBase base;
    base.image = loadTileBase(path, size.width(), size.height(), gray, reducedDecode);
    if (base.image.isNull()) return base;
    base.opaque = isOpaqueTileBase(base.image);
    if (ctx.tileBases) ctx.tileBases->insert(key, base);
    return base;
}

void paintTiles(const RenderContext& ctx, QPainter& canvas, double scale, const std::vector<const TCell*>& reaching,
                bool reducedDecode)
{
    std::vector<const TCell*> tiled;
    for (const TCell* cell : reaching)
        if (paintsTile(ctx, *cell)) tiled.push_back(cell);
    const QSize size = preparedTileSize(ctx.project.cfg, devicePixelsPerUnit(canvas.deviceTransform(), scale));
    if (tiled.empty() || size.isEmpty()) return;

    std::vector<QImage> masks;
    std::map<int, TileBase> bases;  // each photo read once
    canvas.save();
    canvas.setOpacity(1.0);
    // Prepared and drawn as the full render does, where Qt paints inline, for the same pixels.
    RunPainting([&] {
        for (const TileOp& op : tileOpsInRenderOrder(ctx, tiled, masks)) {
            const TCell& cell = *op.cell;
            auto found = bases.find(cell.TileID);
            if (found == bases.end())
                found = bases.emplace(cell.TileID, tileBaseOf(ctx, cell.TileID, size, reducedDecode)).first;
            if (found->second.image.isNull()) continue;
            const QImage tile = prepareCellTile(found->second.image, found->second.opaque,
                                                ctx.tilelib.items[cell.TileID].ICinfo[0], cell, ctx.RenderOption,
                                                ctx.mi_crop, ctx.mi_cropScale, *op.mask);
            drawBandBitmap(canvas,
                           placedTile(tile, cell, ctx.project.cfg.CellWdf, scale, op.turned, canvas.transform(),
                                      canvas.deviceTransform()));
        }
    });
    canvas.restore();
}

void paintCellView(const RenderContext& ctx, QPainter& canvas, int drawMode, double scale,
                   const std::vector<const TCell*>& reaching)
{
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setRenderHint(QPainter::TextAntialiasing, true);
    for (const TCell* cell : reaching) drawCellInMode(ctx, canvas, *cell, drawMode, scale, QPointF());
}

}  // namespace

QRectF cellReach(const TprojectCFG& cfg, const TCell& cell, double scale)
{
    const TRectF& r = cell.CellRectReal;
    const double rectDiagonal = std::hypot(double(r.width()), double(r.height()));
    // A turned tile is drawn CellWdf wide at the proportions of the prepared bitmap.
    const QSize prepared = preparedTileSize(cfg);
    const double tileDiagonal =
        prepared.isEmpty() ? 0.0
                           : std::hypot(cfg.CellWdf, cfg.CellWdf * prepared.height() / prepared.width());
    const double radius = std::max(rectDiagonal, tileDiagonal) / 2 * std::abs(scale) + 1;
    const QPointF centre(cell.CellCenterReal.X * scale, cell.CellCenterReal.Y * scale);
    QRectF reach(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // A cell whose centre is not that of its rectangle still covers its rectangle.
    return reach.united(QRectF(QPointF(r.Left * scale, r.Top * scale), QPointF(r.Right * scale, r.Bottom * scale))
                            .normalized()
                            .adjusted(-1, -1, 1, 1));
}

namespace {

// Draws `area` (window units) of `bitmap` again: `paint` draws on a part of it that holds every
// cell reaching the area whole, premultiplied, filled with `fill`; only the area is stored back.
template <typename Paint>
QRect repaintArea(const RenderContext& ctx, QImage& bitmap, double scale, const QRectF& area, QColor fill,
                  Paint paint)
{
    if (bitmap.isNull() || !area.isValid() || bitmap.depth() != 32) return {};
    const double dpr = bitmap.devicePixelRatio() > 0 ? bitmap.devicePixelRatio() : 1.0;
    const auto toDevice = [dpr](const QRectF& r) {
        return QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toAlignedRect();
    };
    const QRect pixels = toDevice(area).intersected(bitmap.rect());
    if (pixels.isEmpty()) return {};
    const QRectF logical(pixels.x() / dpr, pixels.y() / dpr, pixels.width() / dpr, pixels.height() / dpr);
    const std::vector<const TCell*> reaching = cellsReaching(ctx.project, logical, scale);

    // Drawn on a part that holds every reaching cell whole, with a margin: a picture drawn across
    // the edge of a clip differs in the last bit from one drawn whole, so nothing that lands in the
    // area may be cut. Only the area is stored back.
    QRect drawn = pixels.adjusted(-2, -2, 2, 2);
    for (const TCell* cell : reaching)
        drawn |= toDevice(cellReach(ctx.project.cfg, *cell, scale)).adjusted(-2, -2, 2, 2);
    drawn &= bitmap.rect();

    // Premultiplied pixels, as the whole view is drawn on, stored back straight.
    QImage part(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    if (part.isNull()) return {};
    part.setDevicePixelRatio(dpr);
    part.fill(fill);
    paint(part, drawn.topLeft(), reaching);
    part.convertTo(bitmap.format());
    const QPoint from = pixels.topLeft() - drawn.topLeft();
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(bitmap.scanLine(pixels.y() + y) + qsizetype(pixels.x()) * 4,
                    part.constScanLine(from.y() + y) + qsizetype(from.x()) * 4, size_t(pixels.width()) * 4);
    return pixels;
}

}  // namespace

QRect RepaintViewArea(const RenderContext& ctx, QImage& bitmap, int drawMode, double scale, const QRectF& area)
{
    const double dpr = bitmap.devicePixelRatio() > 0 ? bitmap.devicePixelRatio() : 1.0;
    const QSizeF view(bitmap.width() / dpr, bitmap.height() / dpr);
    const bool photos = drawMode == kDrawTilePhotos;
    return repaintArea(ctx, bitmap, scale, area, photos ? QColor(Qt::transparent) : QColor(Qt::white),
                       [&](QImage& part, QPoint offset, const std::vector<const TCell*>& reaching) {
                           {
                               QPainter canvas(&part);
                               canvas.translate(-offset.x() / dpr, -offset.y() / dpr);
                               if (photos)
                                   paintTiles(ctx, canvas, scale, reaching, FinalRenderTuning{}.reducedDecode);
                               else
                                   paintCellView(ctx, canvas, drawMode, scale, reaching);
                           }
                           if (photos) putFinalBackgroundUnder(ctx, part, scale, offset, view);
                       });
}

QRect RepaintTileLayerArea(const RenderContext& ctx, QImage& layer, double scale, const QRectF& area,
                           bool reducedDecode)
{
    const double dpr = layer.devicePixelRatio() > 0 ? layer.devicePixelRatio() : 1.0;
    return repaintArea(ctx, layer, scale, area, QColor(Qt::transparent),
                       [&](QImage& part, QPoint offset, const std::vector<const TCell*>& reaching) {
                           QPainter canvas(&part);
                           canvas.translate(-offset.x() / dpr, -offset.y() / dpr);
                           paintTiles(ctx, canvas, scale, reaching, reducedDecode);
                       });
}
