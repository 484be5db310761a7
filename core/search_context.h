// What a tile search works on: the project, its library, the options, the random generator and
// the progress channel. Passing them together lets a test build its own small world.
#pragma once

#include "core/match_settings.h"
#include "core/mosaic_project.h"
#include "base/progress.h"
#include "core/project_types.h"
#include "base/random.h"
#include "tilelib/tile_library.h"

#include <vector>

struct SearchContext {
    TMosaicProject& project;
    TTilelib& lib;
    const TRenderOption& opt;
    RandomGenerator& rng;
    Progress& progress;
    // Each tile's own use limit, the pieces the builder owns: index = tile id, -1 (or beyond the
    // end, or no table) when the tile has none. It applies besides MaxCount, so a counted cap is
    // limited by the smaller of its stock and MaxCount.
    const std::vector<int>* stockLimits = nullptr;
    // The ranking runs on the wider vectors when the processor has them; false keeps it to the
    // baseline instruction set (a benchmark of both). The results are the same.
    bool wideVectors = true;
    // Where a filled cell's colour error goes when Dither is on.
    DitherSpread spread = DitherSpread::RightAndDown;
};

// The tile's own limit from ctx.stockLimits, -1 when it has none.
inline int StockLimit(const SearchContext& ctx, int tileId)
{
    if (!ctx.stockLimits || tileId < 0 || tileId >= static_cast<int>(ctx.stockLimits->size())) return -1;
    return (*ctx.stockLimits)[static_cast<size_t>(tileId)];
}

// Whether a tile used `useCount` times may not be used again: MaxCount reached (with
// LimitMaxCount) or its own limit reached.
inline bool UseLimitReached(const SearchContext& ctx, int tileId, int useCount)
{
    if (ctx.opt.LimitMaxCount && useCount >= ctx.opt.MaxCount) return true;
    const int own = StockLimit(ctx, tileId);
    return own >= 0 && useCount >= own;
}

// Throws CorvaneError when Vcc, Hcc or AddonTilesCount exceed the cell arrays, which every pass
// over the cells indexes by them.
void checkLayoutCapacity(const TprojectCFG& cfg);
