// Where a filled cell's colour error goes, and with which weights: the cells the dithering of
// either match (signature or look) moves.
#pragma once

#include "core/search_context.h"

struct DitherTarget {
    TCell* cell;
    int index;     // grid: row x Hcc + column; addon: the addon index
    float weight;  // share of the error, DitherLevel included
};

// The targets of grid cell (x, y), at most 8. Right and down: right, below left, below, below right
// where they exist, filled or not, at DitherLevel x 7, 3, 5, 1 sixteenths. Open neighbours: those of
// the 8 neighbours that may still take a tile (enabled, no tile, priority below 3), at the same
// weights mirrored for the left and upper side (7 left, 3 above right, 5 above, 1 above left),
// shared out so that together they carry the whole DitherLevel. Returns the number of targets.
int GridDitherTargets(const SearchContext& ctx, int x, int y, DitherTarget (&out)[8]);
// The targets of addon cell `id`, at most 2. Right and down: cell id + 1 with the whole
// DitherLevel. Open neighbours: cells id - 1 and id + 1 that may still take a tile, sharing it.
int AddonDitherTargets(const SearchContext& ctx, int id, DitherTarget (&out)[2]);
