// What a tile search works on: the project, its library, the options, the random generator and
// the progress channel. Passing them together lets a test build its own small world.
#pragma once

#include "core/match_settings.h"
#include "core/mosaic_project.h"
#include "core/progress.h"
#include "core/project_types.h"
#include "core/random.h"
#include "tilelib/tile_library.h"

struct SearchContext {
    TMosaicProject& project;
    TTilelib& lib;
    const TRenderOption& opt;
    RandomGenerator& rng;
    Progress& progress;
    // Where a filled cell's colour error goes when Dither is on.
    DitherSpread spread = DitherSpread::RightAndDown;
};

// Throws CorvaneError when Vcc, Hcc or AddonTilesCount exceed the cell arrays, which every pass
// over the cells indexes by them.
void checkLayoutCapacity(const TprojectCFG& cfg);
