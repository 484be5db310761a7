// The tile search: fills the cells of the project with library tiles, by priority level, in
// scan-line order or from random start positions, with the usage rules and error diffusion.
#pragma once

#include "core/fast_candidates.h"
#include "core/search_context.h"

#include <vector>

// What the fill passes ask of a match: a tile for a cell, and the error spread once a cell took
// one. The signature match (SearchSession) and the look match (LookSession) both fill through it.
class TileFiller {
public:
    virtual ~TileFiller() = default;
    virtual const SearchContext& context() const = 0;
    // Re-reads every tile's enable flag and use count.
    virtual void refresh() = 0;
    // Assigns one of the best tiles the usage rules allow, with its rotation. False, and the cell
    // unchanged, when no tile is allowed.
    virtual bool pickTile(TCell& cell) = 0;
    // Spreads the colour error of grid cell (x, y) or addon cell `id`, which just took a tile.
    virtual void ditherGrid(int x, int y) = 0;
    virtual void ditherAddon(int id) = 0;
};

// One search's working state: the library packed for ranking and which tiles are still within
// their use limit. Build it after the use counts were zeroed (and after Search_Pos_for_tile, if
// it runs); the library's signatures must stay as they are while it lives.
class SearchSession final : public TileFiller {
public:
    explicit SearchSession(const SearchContext& ctx);

    const SearchContext& context() const override { return ctx_; }
    void refresh() override;
    // Ranks the tiles the usage rules allow for the cell and assigns one of the best
    // min(Count, RandomLevel) at random (Count = the full list's length, at most 100), with its
    // rotation. False, and the cell unchanged, when no tile is allowed.
    bool pickTile(TCell& cell) override;
    // Cell_SetDither_R and Cell_SetDither_addonR.
    void ditherGrid(int x, int y) override;
    void ditherAddon(int id) override;

private:
    void noteUse(int tileId);

    SearchContext ctx_;
    PackedTiles tiles_;
    std::vector<uint8_t> available_;  // enabled and below the use limit
    std::vector<uint8_t> eligible_;   // available_ minus the repeat neighbourhood of one cell
};

// The whole search: with UseAllTiles first Search_Pos_for_tile, then for priorities 0, 1, 2 the
// grid pass (scan-line or random, by ScanlineSearch) and the addon pass; sets searchDone.
// Expects zeroed use counts and cells without tiles (the caller clears them).
void Search_withoptions(const SearchContext& ctx);

// For priorities 0, 1, 2 the grid pass (scan-line or random, by ScanlineSearch) and the addon
// pass, each cell filled through `filler`; then sets searchDone.
void Search_FillPasses(TileFiller& filler);

// Places every library tile once, enabled or not, into the most similar enabled empty grid cell
// by ColorInfoDiff (ties to the first in a scan from a random cell, wrapping), without rotation,
// usage rules or dithering. Priorities play no part. A tile whose stock limit is used up (or 0)
// is skipped, without drawing its random start.
void Search_Pos_for_tile(const SearchContext& ctx);

// The walk of the first pass, whatever the measure: for each tile t = 0..tileCount-1, from a random
// cell (column drawn first, then row) over the whole grid with wrap-around, the enabled empty cell
// of the smallest difference(cell, x, y, t) (ties to the first met) receives the tile through
// place(cell, t); a tile whose stock limit is used up is skipped before its start is drawn.
// Differences must lie below 4294967295.
template <typename Difference, typename Place>
void PlaceEveryTileOnce(const SearchContext& ctx, int tileCount, Difference&& difference, Place&& place)
{
    TMosaicProject& project = ctx.project;
    const int Hcc = project.cfg.Hcc, Vcc = project.cfg.Vcc;
    checkLayoutCapacity(project.cfg);
    ctx.progress.keepAlive();
    for (int t = 0; t < tileCount; ++t) {
        ctx.progress.keepAlive();
        // The pass places tiles whatever the usage rules say, but never a piece the builder lacks.
        if (const int own = StockLimit(ctx, t); own >= 0 && ctx.lib.items[t].UseCount >= own) continue;
        double best = 4294967295.0;
        TCell* found = nullptr;
        const int cx = ctx.rng.Random(Hcc);
        const int cy = ctx.rng.Random(Vcc);
        for (int i = 0; i < Vcc; ++i) {
            const int y = cy + i < Vcc ? cy + i : cy + i - Vcc;
            for (int j = 0; j < Hcc; ++j) {
                const int x = cx + j < Hcc ? cx + j : cx + j - Hcc;
                TCell& cell = project.Cells[y][x];
                if (!cell.enable || cell.TileID != -1) continue;
                const double d = difference(cell, x, y, t);
                if (d < best) {
                    best = d;
                    found = &cell;
                }
            }
        }
        if (found) place(*found, t);
    }
}

// Visits the grid cells row by row; each enabled empty cell of the priority takes a tile and
// dithers its error onto the cells to its right and below.
void KRV_Search_Tile_for_pos_Scanline(TileFiller& session, int priority);

// Vcc x Hcc times: from a random cell number, the first enabled empty cell of the priority
// (wrapping) takes a tile and dithers. Cells left without a candidate stay empty.
void KRV_Search_Tile_for_pos_Random(TileFiller& session, int priority);

// AddonTilesCount times: from a random addon cell (randomsearch) or from cell 0, the first
// enabled empty addon cell of the priority (wrapping) takes a tile and passes its error to the
// next addon cell; a cell without any candidate beeps through the progress channel.
void Search_Tile_for_AddOn(TileFiller& session, bool randomsearch, int priority);
