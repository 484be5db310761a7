#include "core/look_search.h"

#include "core/candidates.h"
#include "core/dither_spread.h"
#include "base/errors.h"
#include "patterns/cell_shapes.h"
#include "tilelib/tile_library.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t toSteps(double v) { return static_cast<int32_t>(std::lround(v * kLookScale)); }

// Dithering may push a look past any real colour; keeping it within one scale step of the
// colours keeps every distance below 2^31.
LookColour limited(LookColour c)
{
    c.L = std::clamp(c.L, -kLookScale / 2, kLookScale + kLookScale / 2);
    c.a = std::clamp(c.a, -kLookScale, kLookScale);
    c.b = std::clamp(c.b, -kLookScale, kLookScale);
    return c;
}

// Moves `target` by w times the error, each channel's move formed in double and truncated toward
// zero, as the signatures' dithering truncates.
void shiftLook(LookColour& target, const LookColour& error, float w)
{
    const auto move = [&](int32_t e) { return static_cast<int32_t>(std::trunc(double(e) * double(w))); };
    target = limited({target.L + move(error.L), target.a + move(error.a), target.b + move(error.b)});
}

LookColour lookError(const LookColour& cell, const LookColour& tile)
{
    return {cell.L - tile.L, cell.a - tile.a, cell.b - tile.b};
}

template <typename Library> const TTileItem& heldItem(Library& lib, int tileId)
{
    if (tileId < 0 || tileId >= std::min<int>(lib.Count, kTileSlots))
        throw CorvaneError(QStringLiteral("tile %1 is not in the library of %2 tiles").arg(tileId).arg(lib.Count));
    return lib.items[tileId];
}

}  // namespace

LookColour ToLookColour(const LinearRgb& c)
{
    const OkLab lab = OkLabFromLinear(c);
    return limited({toSteps(lab.L), toSteps(lab.a), toSteps(lab.b)});
}

CapLookTable::CapLookTable(const TMosaicProject& project, const CellAverages& cells, const TileLooks& tiles,
                           double enhance)
    : project_(project), tiles_(tiles.tileCount()), shapes_(tiles.shapes())
{
    gridCount_ = int(cells.grid.size());
    cells_.reserve(cells.grid.size() + cells.addon.size());
    const auto cellLookOf = [&](const LinearRgb& c) { return ToLookColour(EnhanceSaturation(c, enhance)); };
    for (const LinearRgb& c : cells.grid) cells_.push_back(cellLookOf(c));
    for (const LinearRgb& c : cells.addon) cells_.push_back(cellLookOf(c));
    for (const int shape : shapes_) {
        std::vector<LookColour> row(static_cast<size_t>(tiles_));
        for (int t = 0; t < tiles_; ++t) row[size_t(t)] = ToLookColour(tiles.of(t, shape));
        looks_.push_back(std::move(row));
    }
}

LookColour& CapLookTable::cellLook(const TCell& cell)
{
    return cells_[size_t(CellOrderIndex(project_, cell))];
}

const LookColour* CapLookTable::tileLooks(const TCell& cell) const
{
    size_t s = 0;
    for (size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i] == cell.CellShape) s = i;
    return looks_[s].data();
}

int BestSignatureTurn(const TCell& cell, const TTileItem& tile)
{
    int best = ColorInfoDiff64(cell.ICinfo, tile.ICinfo[1]);
    int rot = 0;
    for (int k = 1; k <= 11; ++k) {
        const int d = ColorInfoDiff64(cell.ICinfo, tile.ICinfo[1 + k]);
        if (d < best) {
            best = d;
            rot = k;
        }
    }
    return rot;
}

void Cell_SetLookTile(const SearchContext& ctx, TCell& cell, int tileid)
{
    Cell_SetTile_R(ctx, cell, tileid, BestSignatureTurn(cell, heldItem(ctx.lib, tileid)));
}

void Look_SetDither_R(const SearchContext& ctx, CapLookTable& looks, int x, int y)
{
    if (!ctx.opt.Dither) return;
    const TCell& cell = ctx.project.Cells[y][x];
    heldItem(ctx.lib, cell.TileID);
    const LookColour error = lookError(looks.cellLook(cell), looks.tileLooks(cell)[cell.TileID]);
    DitherTarget targets[8];
    const int n = GridDitherTargets(ctx, x, y, targets);
    for (int i = 0; i < n; ++i) shiftLook(looks.gridLook(targets[i].index), error, targets[i].weight);
}

void Look_SetDither_addonR(const SearchContext& ctx, CapLookTable& looks, int id)
{
    if (!ctx.opt.Dither) return;
    DitherTarget targets[2];
    const int n = AddonDitherTargets(ctx, id, targets);
    const TCell& cell = ctx.project.addon(id);
    heldItem(ctx.lib, cell.TileID);
    const LookColour error = lookError(looks.addonLook(id), looks.tileLooks(cell)[cell.TileID]);
    for (int i = 0; i < n; ++i) shiftLook(looks.addonLook(targets[i].index), error, targets[i].weight);
}

void Search_Pos_for_tile_byLook(const SearchContext& ctx, CapLookTable& looks)
{
    const int Hcc = ctx.project.cfg.Hcc;
    PlaceEveryTileOnce(
        ctx, std::min({int(ctx.lib.Count), kTileSlots, looks.tileCount()}),
        [&](const TCell& cell, int x, int y, int t) {
            return double(LookDistance(looks.gridLook(y * Hcc + x), looks.tileLooks(cell)[t]));
        },
        [&](TCell& cell, int t) { Cell_SetLookTile(ctx, cell, t); });
}

LookSession::LookSession(const SearchContext& ctx, CapLookTable& looks)
    : ctx_((checkLayoutCapacity(ctx.project.cfg), ctx)), looks_(looks),
      available_(size_t(std::clamp<int>(std::min<int>(ctx.lib.Count, looks.tileCount()), 0, kTileSlots))),
      eligible_(available_.size())
{
    refresh();
}

void LookSession::refresh()
{
    for (int t = 0; t < int(available_.size()); ++t) noteUse(t);
}

void LookSession::noteUse(int tileId)
{
    const TTileItem& tile = ctx_.lib.items[tileId];
    available_[size_t(tileId)] = ctx_.lib.ItemEnable[tileId] && !UseLimitReached(ctx_, tileId, tile.UseCount);
}

bool LookSession::pickTile(TCell& cell)
{
    const uint8_t* eligible = available_.data();
    if (ctx_.opt.LimitRepeatRadius) {
        eligible_ = available_;
        forEachRepeatNeighbour(ctx_, cell, [&](int id) {
            if (id >= 0 && id < int(eligible_.size())) eligible_[size_t(id)] = 0;
        });
        eligible = eligible_.data();
    }

    // Only the first min(Count, RandomLevel) of the ranked list can be picked: keep that many of
    // the nearest, ordered by (distance, tile index), as the list would hold them.
    const int keep = std::clamp(ctx_.opt.RandomLevel, 1, TGoodTileList::kCapacity);
    const LookColour probe = looks_.cellLook(cell);
    const LookColour* tileLooks = looks_.tileLooks(cell);
    int32_t bestDistance[TGoodTileList::kCapacity];
    int bestTile[TGoodTileList::kCapacity];
    int kept = 0, eligibleTiles = 0;
    for (int t = 0; t < int(available_.size()); ++t) {
        if (!eligible[t]) continue;
        ++eligibleTiles;
        const int32_t d = LookDistance(probe, tileLooks[t]);
        if (kept == keep && d >= bestDistance[kept - 1]) continue;  // a later index loses a tie
        int i = kept == keep ? kept - 1 : kept++;
        for (; i > 0 && bestDistance[i - 1] > d; --i) {
            bestDistance[i] = bestDistance[i - 1];
            bestTile[i] = bestTile[i - 1];
        }
        bestDistance[i] = d;
        bestTile[i] = t;
    }
    if (eligibleTiles == 0) return false;
    const int Count = std::min(eligibleTiles, TGoodTileList::kCapacity);
    const int chosen = bestTile[ctx_.rng.Random(std::min(Count, ctx_.opt.RandomLevel))];
    Cell_SetLookTile(ctx_, cell, chosen);
    noteUse(chosen);
    return true;
}

void Search_byLook(const SearchContext& ctx, CapLookTable& looks)
{
    if (ctx.opt.UseAllTiles) Search_Pos_for_tile_byLook(ctx, looks);
    LookSession session(ctx, looks);
    Search_FillPasses(session);
}
