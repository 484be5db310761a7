// What a tile search works on: the project, its library, the options, the random generator and
// the progress channel. Passing them together lets a test build its own small world.
#pragma once

#include "core/mosaic_project.h"
#include "base/progress.h"
#include "core/project_types.h"
#include "base/random.h"
#include "tilelib/tile_library.h"

struct SearchContext {
    TMosaicProject& project;
    TTilelib& lib;
    const TRenderOption& opt;
    RandomGenerator& rng;
    Progress& progress;
    // The ranking runs on the wider vectors when the processor has them; false keeps it to the
    // baseline instruction set (a benchmark of both). The results are the same.
    bool wideVectors = true;
};

// Throws CorvaneError when Vcc, Hcc or AddonTilesCount exceed the cell arrays, which every pass
// over the cells indexes by them.
void checkLayoutCapacity(const TprojectCFG& cfg);
