// A small world for the search engine's tests: a project, a library of synthetic signatures,
// the options, a seeded generator and a progress channel that counts beeps.
#pragma once

#include "core/mosaic_project.h"
#include "base/progress.h"
#include "core/project_types.h"
#include "base/random.h"
#include "core/search_context.h"
#include "tilelib/tile_library.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

class CountingProgress : public Progress {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

struct EngineWorld {
    std::unique_ptr<TMosaicProject> project = std::make_unique<TMosaicProject>();
    std::unique_ptr<TTilelib> lib = std::make_unique<TTilelib>();
    TRenderOption opt = DefaultRenderOption();
    RandomGenerator rng{1};
    CountingProgress progress;
    std::vector<int> stockLimits;  // each tile's own use limit (-1 none); empty: no stock limits

    SearchContext ctx() { return {*project, *lib, opt, rng, progress, stockLimits.empty() ? nullptr : &stockLimits}; }
};

// A signature whose ci1 and ci64 rgba bytes are drawn from `levels` evenly spaced values
// (2 levels: 0 and 255; 256 levels: every byte). Few levels make many equal differences;
// `uniform` draws one colour for the whole signature, where the colour-sum bound of the fast
// search equals the difference itself.
TimgColorInfo syntheticSignature(std::mt19937& gen, int levels, bool uniform = false);
// A signature of one colour everywhere (ci1, ci4, ci64; rgb, rgba and Lab).
TimgColorInfo uniformSignature(int r, int g, int b);

// Tiles 0..count-1 with 13 synthetic signatures each, all enabled, use counts 0. With `twins`,
// every fifth tile repeats the one before it and every tile's rotations 6..11 repeat 0..5, so
// equal differences between tiles and between rotations are common.
void fillSyntheticLibrary(TTilelib& lib, int count, uint32_t seed, int levels, bool twins = false,
                          bool uniform = false);

// A cols x rows grid layout whose cells are numbered, enabled, of priority 1, without tile and
// carry synthetic signatures. Cells outside the grid are left alone.
void layoutSyntheticGrid(TMosaicProject& project, int cols, int rows, uint32_t seed, int levels,
                         bool uniform = false);
// A circle layout of `count` addon cells, numbered, enabled, priority 1, without tile.
void layoutSyntheticCircles(TMosaicProject& project, int count, uint32_t seed, int levels, bool uniform = false);
