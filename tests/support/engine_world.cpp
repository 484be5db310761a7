/*
 * Builds synthetic test data for the search engine: colour signatures drawn from a seeded
 * generator, libraries of tiles that carry them, and grid or circle layouts of cells that carry
 * them. Each builder seeds its own std::mt19937, so the same seed and arguments always give the
 * same data. Values are drawn in a fixed order, so changing which fields are filled, or their
 * order, changes every later value.
 */
#include "support/engine_world.h"

#include "imaging/color_signature.h"

#include <cstring>

TimgColorInfo syntheticSignature(std::mt19937& gen, int levels, bool uniform)
{
    TimgColorInfo s;
    // Zeroed first, so every field not set below holds zero.
    std::memset(&s, 0, sizeof s);
    std::uniform_int_distribution<int> level(0, levels - 1);
    // Maps a level to an evenly spaced byte: with levels 3, levels 0, 1 and 2 give 0, 127 and 255.
    // levels must be at least 2, or this divides by zero.
    const auto value = [&] { return static_cast<uint8_t>(level(gen) * 255 / (levels - 1)); };
    // Drawn even when uniform is false, so three draws are always used here.
    const Trgba one = MakeRgba(value(), value(), value(), 255);
    const auto fill = [&](TColorInfo15& c) {
        c.rgba = uniform ? one : MakeRgba(value(), value(), value(), 255);
        // rgb is derived from the rgba bytes, with full alpha.
        c.rgb = MakeAlphaColor(c.rgba.r, c.rgba.g, c.rgba.b, 255);
    };
    fill(s.ci1);
    for (TColorInfo15& c : s.ci4) fill(c);
    for (TColorInfo15& c : s.ci64) fill(c);
    return s;
}

TimgColorInfo uniformSignature(int r, int g, int b)
{
    TimgColorInfo s;
    std::memset(&s, 0, sizeof s);
    FillColorSample(s.ci1, r, g, b);
    for (TColorInfo15& c : s.ci4) FillColorSample(c, r, g, b);
    for (TColorInfo15& c : s.ci64) FillColorSample(c, r, g, b);
    return s;
}

void fillSyntheticLibrary(TTilelib& lib, int count, uint32_t seed, int levels, bool twins, bool uniform)
{
    std::mt19937 gen(seed);
    lib.Count = count;
    for (int t = 0; t < count; ++t) {
        TTileItem& item = lib.items[t];
        item.UseCount = 0;
        // With twins, tiles 4, 9, 14 and so on copy the previous tile's 13 signatures without
        // drawing from the generator.
        if (twins && t % 5 == 4) {
            std::memcpy(item.ICinfo, lib.items[t - 1].ICinfo, sizeof item.ICinfo);
        } else {
            // With twins, signatures 7..12 copy 1..6 (k - 6); only 0..6 are drawn.
            for (int k = 0; k < 13; ++k)
                item.ICinfo[k] = twins && k >= 7 ? item.ICinfo[k - 6] : syntheticSignature(gen, levels, uniform);
        }
        lib.ItemEnable[t] = 1;
    }
}

namespace {

// Shared by both layouts: clears the tile, rotation and priority, enables the cell and draws a new
// signature.
void resetCell(TCell& cell, std::mt19937& gen, int levels, bool uniform)
{
    cell.TileID = -1;
    cell.Rotate = 0;
    cell.enable = true;
    cell.PriLevel = 1;
    cell.ICinfo = syntheticSignature(gen, levels, uniform);
}

}  // namespace

// Only cells inside cols x rows are reset; the addon count is zeroed and searchDone is cleared.
void layoutSyntheticGrid(TMosaicProject& project, int cols, int rows, uint32_t seed, int levels, bool uniform)
{
    std::mt19937 gen(seed);
    project.cfg.ProjectPatternType = kLayoutGrid;
    project.cfg.Hcc = cols;
    project.cfg.Vcc = rows;
    project.cfg.AddonTilesCount = 0;
    project.cfg.searchDone = false;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TCell& cell = project.Cells[r][c];
            cell.CellX = c;
            cell.CellY = r;
            resetCell(cell, gen, levels, uniform);
        }
}

void layoutSyntheticCircles(TMosaicProject& project, int count, uint32_t seed, int levels, bool uniform)
{
    std::mt19937 gen(seed);
    project.cfg.ProjectPatternType = kLayoutCircles;
    // The grid size is zeroed, so only addon cells 0..count-1 are set up.
    project.cfg.Hcc = 0;
    project.cfg.Vcc = 0;
    project.cfg.AddonTilesCount = count;
    project.cfg.searchDone = false;
    for (int i = 0; i < count; ++i) {
        TCell& cell = project.addon(i);
        cell.CellAID = i;
        resetCell(cell, gen, levels, uniform);
    }
}
