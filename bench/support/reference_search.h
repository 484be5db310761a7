// The tile search written as plainly as it can be: every enabled tile measured at all 12
// rotations for every cell, and every cell tested to find the next one to fill. The program's
// search must give exactly the same mosaic for the same seed; the tests and the search benchmark
// run both and compare.
#pragma once

#include "core/good_tile_list.h"
#include "core/search_context.h"

#include <functional>

namespace reference {

// Every enabled tile (that passes TileAvailabilityCheck unless bypassAC) offered in index order
// to gtl.TryAddTile_R at its best rotation by ColorInfoDiff64 (ties to the smaller rotation id).
void GetGoodTileList(const SearchContext& ctx, const TCell& cell, TGoodTileList& gtl, bool bypassAC);

void Search_withoptions(const SearchContext& ctx);

// How the plain passes fill a cell and spread its error: the signature match's candidate list and
// Cell_SetDither_R / Cell_SetDither_addonR, or another match's.
struct Match {
    std::function<bool(TCell&)> pickTile;
    std::function<void(int, int)> ditherGrid;
    std::function<void(int)> ditherAddon;
};
Match signatureMatch(const SearchContext& ctx);

// For priorities 0, 1, 2 the grid pass and the addon pass; then searchDone.
void FillPasses(const SearchContext& ctx, const Match& match);
void KRV_Search_Tile_for_pos_Scanline(const SearchContext& ctx, const Match& match, int priority);
void KRV_Search_Tile_for_pos_Random(const SearchContext& ctx, const Match& match, int priority);
void Search_Tile_for_AddOn(const SearchContext& ctx, const Match& match, bool randomsearch, int priority);

}  // namespace reference
