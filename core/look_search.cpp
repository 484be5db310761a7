/*
 * Runs the look search over a CapLookTable built once per search, which holds each cell's look and
 * every tile's look and CIELAB per cell shape. Search_byLook can first place every tile once, then
 * runs the fill passes through a LookSession. For each cell, pickTile shortlists tiles by
 * whole-number OKLab distance, reorders them by CIEDE2000 and picks at random among the alike
 * ones. After a pick, the dither functions move the neighbours' looks stored in that same table,
 * so a later cell is matched against its shifted look. noteUse keeps the session's availability
 * flags in step with use counts.
 */
#include "core/look_search.h"

#include "core/candidates.h"
#include "core/dither_spread.h"
#include "base/errors.h"
#include "patterns/cell_shapes.h"
#include "tilelib/tile_library.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest step, e.g. 0.5 becomes 2048.
int32_t toSteps(double v) { return static_cast<int32_t>(std::lround(v * kLookScale)); }

// Dithering may push a look past any real colour; keeping it within one scale step of the
// colours keeps every distance below 2^31.
LookColour limited(LookColour c)
{
    // L stays in -2048..6144 and a, b in -4096..4096, so each channel difference is at most 8192
    // and a distance at most 3 x 8192^2 = 201,326,592.
    c.L = std::clamp(c.L, -kLookScale / 2, kLookScale + kLookScale / 2);
    c.a = std::clamp(c.a, -kLookScale, kLookScale);
    c.b = std::clamp(c.b, -kLookScale, kLookScale);
    return c;
}

// Moves `target` by w times the error, each channel's move formed in double and truncated toward
// zero, as the signatures' dithering truncates.
void shiftLook(LookColour& target, const LookColour& error, float w)
{
    // For example, an error of -5 with weight 0.3 gives -1.5, which truncates to -1.
    const auto move = [&](int32_t e) { return static_cast<int32_t>(std::trunc(double(e) * double(w))); };
    target = limited({target.L + move(error.L), target.a + move(error.a), target.b + move(error.b)});
}

template <typename Library> const TTileItem& heldItem(Library& lib, int tileId)
{
    // Rejects ids beyond either the library's count or the slot capacity, so a tile id of -1 (no
    // tile) throws.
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

CieLab LabOfLook(const LookColour& c)
{
    // OKLab back to light-linear sRGB (the inverse of OkLabFromLinear), then CIELAB.
    const double L = double(c.L) / kLookScale, a = double(c.a) / kLookScale, b = double(c.b) / kLookScale;
    const double l = L + 0.3963377774 * a + 0.2158037573 * b;
    const double m = L - 0.1055613458 * a - 0.0638541728 * b;
    const double s = L - 0.0894841775 * a - 1.2914855480 * b;
    const double l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    return LabFromLinear({4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3,
                          -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3,
                          -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3});
}

int32_t LookDifference(const CieLab& cell, const CieLab& tile)
{
    // The cap at 1e5 keeps the scaled result at most 409,600,000, within int32.
    return static_cast<int32_t>(std::lround(std::min(CIEDE2000(cell, tile), 1e5) * kLookScale));
}

int LookCandidates(int randomLevel)
{
    // For example, level 5 gives 10, which rises to 16; level 30 gives 60; level 80 gives 160,
    // which is capped at 100.
    return std::clamp(2 * randomLevel, 16, TGoodTileList::kCapacity);
}

void OrderByDifference(const CieLab& cell, const CieLab* tileLabs, int* tiles, int count, int32_t* differences)
{
    // count must not exceed the list capacity, since these buffers are fixed.
    int32_t difference[TGoodTileList::kCapacity];
    int order[TGoodTileList::kCapacity];
    for (int i = 0; i < count; ++i) {
        difference[i] = LookDifference(cell, tileLabs[tiles[i]]);
        order[i] = i;
    }
    // Sorting positions rather than tiles keeps each tile paired with its difference; the tie on
    // tile id makes the order the same on every run.
    std::sort(order, order + count, [&](int x, int y) {
        return difference[x] != difference[y] ? difference[x] < difference[y] : tiles[x] < tiles[y];
    });
    int sorted[TGoodTileList::kCapacity];
    for (int i = 0; i < count; ++i) {
        sorted[i] = tiles[order[i]];
        differences[i] = difference[order[i]];
    }
    // Written back only after the sort, because the comparator reads the original tiles array.
    std::copy(sorted, sorted + count, tiles);
}

int AlikeCandidates(const int32_t* differences, int count, int randomLevel)
{
    const int first = std::min(count, randomLevel);
    // With 0 or 1 candidates there is nothing to compare.
    if (first <= 1) return first;
    // randomLevel / 5 CIEDE2000 in whole steps; randomLevel is at most 100.
    const int32_t limit = differences[0] + randomLevel * kLookScale / 5;
    int n = 1;
    while (n < first && differences[n] <= limit) ++n;
    return n;
}

LookColour DitherError(const LookColour& cell, const LookColour& tile)
{
    const LookColour error{cell.L - tile.L, cell.a - tile.a, cell.b - tile.b};
    const double length =
        std::sqrt(double(error.L) * error.L + double(error.a) * error.a + double(error.b) * error.b);
    const double reach = kDitherReach * kLookScale;
    // The reach is 409.6 steps. For example, an error of (600, 0, 800) has length 1000, so k =
    // 0.4096 and the result truncates to (245, 0, 327).
    if (length <= reach) return error;
    const double k = reach / length;
    return {int32_t(std::trunc(error.L * k)), int32_t(std::trunc(error.a * k)), int32_t(std::trunc(error.b * k))};
}

CapLookTable::CapLookTable(const TMosaicProject& project, const CellAverages& cells, const TileLooks& tiles,
                           double enhance)
    : project_(project), tiles_(tiles.tileCount()), shapes_(tiles.shapes())
{
    // Addon looks start at this offset; addonLook adds it to the id.
    gridCount_ = int(cells.grid.size());
    cells_.reserve(cells.grid.size() + cells.addon.size());
    // Only cell looks are saturated; tile looks are stored unchanged.
    const auto cellLookOf = [&](const LinearRgb& c) { return ToLookColour(EnhanceSaturation(c, enhance)); };
    for (const LinearRgb& c : cells.grid) cells_.push_back(cellLookOf(c));
    for (const LinearRgb& c : cells.addon) cells_.push_back(cellLookOf(c));
    // One row per shape, in shapes_ order, which shapeIndex searches.
    for (const int shape : shapes_) {
        std::vector<LookColour> row(static_cast<size_t>(tiles_));
        std::vector<CieLab> labs(static_cast<size_t>(tiles_));
        for (int t = 0; t < tiles_; ++t) {
            row[size_t(t)] = ToLookColour(tiles.of(t, shape));
            labs[size_t(t)] = LabOfLook(row[size_t(t)]);
        }
        looks_.push_back(std::move(row));
        labs_.push_back(std::move(labs));
    }
}

LookColour& CapLookTable::cellLook(const TCell& cell)
{
    return cells_[size_t(CellOrderIndex(project_, cell))];
}

size_t CapLookTable::shapeIndex(const TCell& cell) const
{
    // A shape not in the list falls back to row 0; with duplicate entries, the last one wins.
    size_t s = 0;
    for (size_t i = 0; i < shapes_.size(); ++i)
        if (shapes_[i] == cell.CellShape) s = i;
    return s;
}

const LookColour* CapLookTable::tileLooks(const TCell& cell) const
{
    return looks_[shapeIndex(cell)].data();
}

const CieLab* CapLookTable::tileLabs(const TCell& cell) const
{
    return labs_[shapeIndex(cell)].data();
}

int BestSignatureTurn(const TCell& cell, const TTileItem& tile)
{
    // Turns sit at ICinfo[1..12]. Starting from turn 0 and replacing only on a strictly smaller
    // difference keeps the smaller id on ties.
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
    // heldItem throws for an id outside the library before anything is assigned.
    Cell_SetTile_R(ctx, cell, tileid, BestSignatureTurn(cell, heldItem(ctx.lib, tileid)));
}

void Look_SetDither_R(const SearchContext& ctx, CapLookTable& looks, int x, int y)
{
    if (!ctx.opt.Dither) return;
    const TCell& cell = ctx.project.Cells[y][x];
    // Used only as a check: it throws when the cell holds no valid tile, before tileLooks is
    // indexed by TileID.
    heldItem(ctx.lib, cell.TileID);
    // The cell's look may already have been moved by earlier dithering, so that shifted look is
    // the one compared.
    const LookColour error = DitherError(looks.cellLook(cell), looks.tileLooks(cell)[cell.TileID]);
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
    const LookColour error = DitherError(looks.addonLook(id), looks.tileLooks(cell)[cell.TileID]);
    for (int i = 0; i < n; ++i) shiftLook(looks.addonLook(targets[i].index), error, targets[i].weight);
}

void Search_Pos_for_tile_byLook(const SearchContext& ctx, CapLookTable& looks)
{
    const int Hcc = ctx.project.cfg.Hcc;
    PlaceEveryTileOnce(
        ctx, std::min({int(ctx.lib.Count), kTileSlots, looks.tileCount()}),
        [&](const TCell& cell, int x, int y, int t) {
            // The grid look index is row x Hcc + column, matching the order of cells_.
            return double(LookDistance(looks.gridLook(y * Hcc + x), looks.tileLooks(cell)[t]));
        },
        [&](TCell& cell, int t) { Cell_SetLookTile(ctx, cell, t); });
}

LookSession::LookSession(const SearchContext& ctx, CapLookTable& looks)
    : ctx_((checkLayoutCapacity(ctx.project.cfg), ctx)), looks_(looks), packed_(ctx.lib),
      available_(size_t(std::clamp<int>(std::min<int>(ctx.lib.Count, looks.tileCount()), 0, kTileSlots))),
      eligible_(available_.size())
{
    // Fills available_ for every tile from the current use counts, including those set by an
    // earlier placement pass.
    refresh();
}

void LookSession::refresh()
{
    for (int t = 0; t < int(available_.size()); ++t) noteUse(t);
}

void LookSession::noteUse(int tileId)
{
    const TTileItem& tile = ctx_.lib.items[tileId];
    // Re-evaluated after each pick, so a tile that reaches its limit drops out at once.
    available_[size_t(tileId)] = ctx_.lib.ItemEnable[tileId] && !UseLimitReached(ctx_, tileId, tile.UseCount);
}

bool LookSession::pickTile(TCell& cell)
{
    const uint8_t* eligible = available_.data();
    if (ctx_.opt.LimitRepeatRadius) {
        // Copied fresh for each cell, so one cell's exclusions never carry over; neighbour ids
        // outside the range are ignored.
        eligible_ = available_;
        forEachRepeatNeighbour(ctx_, cell, [&](int id) {
            if (id >= 0 && id < int(eligible_.size())) eligible_[size_t(id)] = 0;
        });
        eligible = eligible_.data();
    }

    // Only the LookCandidates nearest are ordered by CIEDE2000: keep that many, ordered by
    // (distance, tile index), as the ranked list would hold them.
    const int keep = LookCandidates(ctx_.opt.RandomLevel);
    const LookColour probe = looks_.cellLook(cell);
    const LookColour* tileLooks = looks_.tileLooks(cell);
    int32_t bestDistance[TGoodTileList::kCapacity];
    int bestTile[TGoodTileList::kCapacity];
    int kept = 0, eligibleTiles = 0;
    for (int t = 0; t < int(available_.size()); ++t) {
        if (!eligible[t]) continue;
        ++eligibleTiles;
        const int32_t d = LookDistance(probe, tileLooks[t]);
        // Tiles are scanned in increasing id, so an equal distance never displaces a kept tile.
        if (kept == keep && d >= bestDistance[kept - 1]) continue;  // a later index loses a tie
        // When the list is full, the worst slot is overwritten and the new entry slides up into
        // sorted position.
        int i = kept == keep ? kept - 1 : kept++;
        for (; i > 0 && bestDistance[i - 1] > d; --i) {
            bestDistance[i] = bestDistance[i - 1];
            bestTile[i] = bestTile[i - 1];
        }
        bestDistance[i] = d;
        bestTile[i] = t;
    }
    // Returns false only when no tile is eligible; the caller decides what follows.
    if (eligibleTiles == 0) return false;
    int32_t difference[TGoodTileList::kCapacity];
    OrderByDifference(LabOfLook(probe), looks_.tileLabs(cell), bestTile, kept, difference);
    // The random index falls within the alike prefix of the list as reordered by CIEDE2000.
    const int chosen = bestTile[ctx_.rng.Random(AlikeCandidates(difference, kept, ctx_.opt.RandomLevel))];
    // BestSignatureTurn, its 12 differences computed side by side.
    int diff = 0;
    Cell_SetTile_R(ctx_, cell, chosen, packed_.bestRotation(makeCellProbe(cell.ICinfo), chosen, diff));
    // Updates the chosen tile's availability after its use count has changed.
    noteUse(chosen);
    return true;
}

void Search_byLook(const SearchContext& ctx, CapLookTable& looks)
{
    // Runs before the session is built, so the session's first refresh sees the uses this
    // placement made.
    if (ctx.opt.UseAllTiles) Search_Pos_for_tile_byLook(ctx, looks);
    LookSession session(ctx, looks);
    Search_FillPasses(session);
}
