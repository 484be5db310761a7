// The look match written as plainly as it can be: every enabled tile that passes
// TileAvailabilityCheck offered to a candidate list by its look distance, and every cell tested to
// find the next one to fill. The program's look search must give exactly the same mosaic for the
// same seed; the tests and the search benchmark run both and compare.
#pragma once

#include "core/good_tile_list.h"
#include "core/look_search.h"

namespace reference {

// Every enabled tile (that passes TileAvailabilityCheck unless bypassAC) offered in index order to
// gtl.TryAddTile_R with its look distance to the cell (rotation 0).
void GetLookTileList(const SearchContext& ctx, CapLookTable& looks, const TCell& cell, TGoodTileList& gtl,
                     bool bypassAC);

void Search_byLook(const SearchContext& ctx, CapLookTable& looks);

}  // namespace reference
