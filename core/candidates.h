// Candidate lists for one cell, the usage rules that filter them, assigning a tile to a cell,
// and the error diffusion that passes a filled cell's colour error on to its neighbours.
#pragma once

#include "core/good_tile_list.h"
#include "core/search_context.h"

#include <algorithm>

// Fills gtl with the best (tile, rotation) pairs for the cell: every enabled tile of ctx.lib, each
// at its best rotation by ColorInfoDiff64, ranked by difference, ties to the lower tile index and
// rotation id; at most 100 entries. bypassAC skips the usage rules (the tile picker's list).
void GetGoodTileList(const SearchContext& ctx, const TCell& cell, TGoodTileList& gtl, bool bypassAC);

// Whether the usage rules let tileid go into the cell: the use limits (LimitMaxCount, MaxCount, and
// the tile's stock limit) and
// no equal tile within RepeatRadius (LimitRepeatRadius): the clipped square of grid cells around
// (CellX, CellY) in a grid layout, the addon cells CellAID - R .. CellAID + R in a circle layout.
bool TileAvailabilityCheck(const SearchContext& ctx, const TCell& cell, int tileid);

// Calls f(TileID) for every cell the repeat rule examines around `cell` (the cell itself included,
// empty cells too), or for none when the layout kind has no neighbourhood.
template <typename F> void forEachRepeatNeighbour(const SearchContext& ctx, const TCell& cell, F&& f);

// cell.TileID := TileID and that tile's UseCount + 1. Expects 0 <= TileID < lib.Count.
void Cell_SetTile(const SearchContext& ctx, TCell& cell, int TileID);
// As Cell_SetTile, and cell.Rotate := the radians of rotation id Rid (Rid x 30 degrees).
void Cell_SetTile_R(const SearchContext& ctx, TCell& cell, int TileID, int Rid);

// A copy of target whose ci1 and ci64 rgba bytes (and ci64 rgb) moved by w times the ci1 colour
// error of source against tile, each channel truncated to 0..255. Lab stays as it was.
TimgColorInfo ShiftSignature64(const TimgColorInfo& source, const TimgColorInfo& tile,
                               const TimgColorInfo& target, float w);

// With Dither on, spreads the error of grid cell (x, y) against its tile's unturned signature over
// the targets of GridDitherTargets (by ctx.spread: right and down by the Floyd-Steinberg weights,
// or every open neighbour), each weight times DitherLevel. The cell must hold a tile.
void Cell_SetDither_R(const SearchContext& ctx, int x, int y);
// With Dither on, passes the error (times DitherLevel) of addon cell ID to addon cell ID + 1, or
// shares it between the open ones of ID - 1 and ID + 1.
void Cell_SetDither_addonR(const SearchContext& ctx, int ID);

template <typename F> void forEachRepeatNeighbour(const SearchContext& ctx, const TCell& cell, F&& f)
{
    const TprojectCFG& cfg = ctx.project.cfg;
    const int R = ctx.opt.RepeatRadius;
    if (cfg.ProjectPatternType == kLayoutGrid) {
        const int y0 = std::max(cell.CellY - R, 0), y1 = std::min(cell.CellY + R, cfg.Vcc - 1);
        const int x0 = std::max(cell.CellX - R, 0), x1 = std::min(cell.CellX + R, cfg.Hcc - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) f(ctx.project.Cells[y][x].TileID);
    } else if (cfg.ProjectPatternType == kLayoutCircles) {
        const int a0 = std::max(cell.CellAID - R, 0), a1 = std::min(cell.CellAID + R, cfg.AddonTilesCount - 1);
        for (int a = a0; a <= a1; ++a) f(ctx.project.addon(a).TileID);
    }
}
