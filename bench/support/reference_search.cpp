/*
 * Holds the plain reference search. GetGoodTileList measures every enabled tile at all 12
 * rotations. FillPasses then runs the grid pass and the addon pass for priorities 0, 1 and 2, each
 * through a Match of three callbacks. Cells are taken in scanline or random order, and ctx.rng is
 * drawn in a fixed order. The program's search has to repeat those draws exactly to give the same
 * mosaic for the same seed.
 */
#include "reference_search.h"

#include "core/candidates.h"
#include "core/search.h"
#include "imaging/color_signature.h"

#include <algorithm>

namespace reference {

namespace {

bool waitsForTile(const TCell& cell, int priority)
{
    // A cell waits only if it is enabled, has no tile yet (TileID -1) and belongs to the pass's
    // priority.
    return cell.enable && cell.TileID == -1 && cell.PriLevel == priority;
}

// The candidate list of the cell, then entry Random(min(Count, RandomLevel)) with its rotation.
bool pickTile(const SearchContext& ctx, TCell& cell)
{
    TGoodTileList gtl;
    reference::GetGoodTileList(ctx, cell, gtl, false);
    if (gtl.Count == 0) return false;
    // The draw's bound is capped by the list's length. For example, with 8 entries and RandomLevel
    // 3 the bound is 3, and with 2 entries it is 2.
    const TGoodTileList::Entry& e = gtl.Tiles[ctx.rng.Random(std::min(gtl.Count, ctx.opt.RandomLevel))];
    Cell_SetTile_R(ctx, cell, e.tileid, e.RotateID);
    return true;
}

// The first waiting cell among s, s + 1, ..., n - 1, 0, ..., s - 1, testing cells until one is
// found and walking the rest of the circle without testing them; -1 when none waits.
template <typename CellAt> int firstWaitingFrom(int s, int n, int priority, CellAt&& cellAt)
{
    int found = -1;
    for (int j = 0; j < n; ++j) {
        // The walk wraps around the end. With s = 5 and n = 8 it visits 5, 6, 7, 0, 1, 2, 3, 4.
        const int k = s + j < n ? s + j : s + j - n;
        if (found < 0 && waitsForTile(cellAt(k), priority)) found = k;
    }
    return found;
}

}  // namespace

void GetGoodTileList(const SearchContext& ctx, const TCell& cell, TGoodTileList& gtl, bool bypassAC)
{
    gtl.clear();
    for (int t = 0; t < ctx.lib.Count; ++t) {
        if (!ctx.lib.ItemEnable[t]) continue;
        if (!bypassAC && !TileAvailabilityCheck(ctx, cell, t)) continue;
        // Slot 1 is the unturned signature, so rotation 0 is the starting best. A later rotation
        // replaces it only when strictly smaller, so ties keep the smaller id.
        int best = ColorInfoDiff64(cell.ICinfo, ctx.lib.items[t].ICinfo[1]);
        int rot = 0;
        for (int k = 1; k <= 11; ++k) {
            const int d = ColorInfoDiff64(cell.ICinfo, ctx.lib.items[t].ICinfo[1 + k]);
            if (d < best) {
                best = d;
                rot = k;
            }
        }
        // Each tile is offered once, with its single best rotation and that rotation's difference.
        gtl.TryAddTile_R(t, rot, best);
    }
}

void Search_withoptions(const SearchContext& ctx)
{
    // This calls the program's own position-for-tile placement, not a reference version.
    if (ctx.opt.UseAllTiles) ::Search_Pos_for_tile(ctx);
    FillPasses(ctx, signatureMatch(ctx));
}

Match signatureMatch(const SearchContext& ctx)
{
    return {[&ctx](TCell& cell) { return pickTile(ctx, cell); },
            [&ctx](int x, int y) { Cell_SetDither_R(ctx, x, y); },
            [&ctx](int id) { Cell_SetDither_addonR(ctx, id); }};
}

void FillPasses(const SearchContext& ctx, const Match& match)
{
    // Priority 0 is filled completely, grid then addons, before priority 1 starts.
    for (int p = 0; p <= 2; ++p) {
        if (ctx.opt.ScanlineSearch)
            reference::KRV_Search_Tile_for_pos_Scanline(ctx, match, p);
        else
            reference::KRV_Search_Tile_for_pos_Random(ctx, match, p);
        // In scanline mode the addons are also scanned from index 0. Otherwise each addon search
        // starts at a random index.
        reference::Search_Tile_for_AddOn(ctx, match, !ctx.opt.ScanlineSearch, p);
    }
    ctx.project.cfg.searchDone = true;
}

void KRV_Search_Tile_for_pos_Scanline(const SearchContext& ctx, const Match& match, int priority)
{
    ctx.progress.keepAlive();
    for (int r = 0; r < ctx.project.cfg.Vcc; ++r)
        for (int c = 0; c < ctx.project.cfg.Hcc; ++c) {
            TCell& cell = ctx.project.Cells[r][c];
            // Error is spread only after a successful pick, with the column passed before the row.
            if (waitsForTile(cell, priority) && match.pickTile(cell)) match.ditherGrid(c, r);
        }
}

void KRV_Search_Tile_for_pos_Random(const SearchContext& ctx, const Match& match, int priority)
{
    const int Hcc = ctx.project.cfg.Hcc;
    const int N = ctx.project.cfg.Vcc * Hcc;
    ctx.progress.keepAlive();
    for (int i = 0; i < N; ++i) {
        // One start is drawn on every one of the N iterations, even when no cell waits. Each pass
        // therefore draws N numbers no matter how many cells get filled.
        const int s = ctx.rng.Random(N);
        ctx.progress.keepAlive();
        // A flat index becomes row n / Hcc and column n % Hcc. With Hcc 60, index 125 is row 2,
        // column 5.
        const int k = firstWaitingFrom(s, N, priority, [&](int n) -> const TCell& { return ctx.project.Cells[n / Hcc][n % Hcc]; });
        if (k < 0) continue;
        const int r = k / Hcc, c = k % Hcc;
        if (match.pickTile(ctx.project.Cells[r][c])) match.ditherGrid(c, r);
    }
}

void Search_Tile_for_AddOn(const SearchContext& ctx, const Match& match, bool randomsearch, int priority)
{
    const int n = ctx.project.cfg.AddonTilesCount;
    ctx.progress.keepAlive();
    // With no addons, nothing is drawn from the generator, and keepAlive still runs once.
    if (n <= 0) return;
    for (int i = 0; i < n; ++i) {
        // Without random search, no number is drawn, so addons are filled in index order.
        const int s = randomsearch ? ctx.rng.Random(n) : 0;
        ctx.progress.keepAlive();
        const int k = firstWaitingFrom(s, n, priority, [&](int a) -> const TCell& { return ctx.project.addon(a); });
        if (k < 0) continue;
        // A waiting addon whose candidate list comes back empty gets a beep and stays without a
        // tile.
        if (match.pickTile(ctx.project.addon(k)))
            match.ditherAddon(k);
        else
            ctx.progress.beep();
    }
}

}  // namespace reference
