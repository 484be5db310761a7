// The tile search: fills the cells of the project with library tiles, by priority level, in
// scan-line order or from random start positions, with the usage rules and error diffusion.
#pragma once

#include "core/fast_candidates.h"
#include "core/search_context.h"

#include <vector>

// One search's working state: the library packed for ranking and which tiles are still within
// their use limit. Build it after the use counts were zeroed (and after Search_Pos_for_tile, if
// it runs); the library's signatures must stay as they are while it lives.
class SearchSession {
public:
    explicit SearchSession(const SearchContext& ctx);

    const SearchContext& context() const { return ctx_; }
    // Re-reads every tile's enable flag and use count.
    void refresh();
    // Ranks the tiles the usage rules allow for the cell and assigns one of the best
    // min(Count, RandomLevel) at random (Count = the full list's length, at most 100), with its
    // rotation. False, and the cell unchanged, when no tile is allowed.
    bool pickTile(TCell& cell);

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

// Places every library tile once, enabled or not, into the most similar enabled empty grid cell
// by ColorInfoDiff (ties to the first in a scan from a random cell, wrapping), without rotation,
// usage rules or dithering. Priorities play no part. A tile whose stock limit is used up (or 0)
// is skipped, without drawing its random start.
void Search_Pos_for_tile(const SearchContext& ctx);

// Visits the grid cells row by row; each enabled empty cell of the priority takes a tile and
// dithers its error onto the cells to its right and below.
void KRV_Search_Tile_for_pos_Scanline(SearchSession& session, int priority);

// Vcc x Hcc times: from a random cell number, the first enabled empty cell of the priority
// (wrapping) takes a tile and dithers. Cells left without a candidate stay empty.
void KRV_Search_Tile_for_pos_Random(SearchSession& session, int priority);

// AddonTilesCount times: from a random addon cell (randomsearch) or from cell 0, the first
// enabled empty addon cell of the priority (wrapping) takes a tile and passes its error to the
// next addon cell; a cell without any candidate beeps through the progress channel.
void Search_Tile_for_AddOn(SearchSession& session, bool randomsearch, int priority);
