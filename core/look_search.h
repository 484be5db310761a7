// The look match: caps chosen by how they look from a step away. A cell's colour is the average
// of the picture over its visible area, a cap's the average of its photo under the cell's shape,
// both held in OKLab, where the straight-line distance follows what the eye sees and the nearest
// caps are found fast; those nearest are then ordered by CIEDE2000, the difference a builder's eye
// (and the quality report) judges by. The usage rules, priorities and fill order work as in the
// signature match; the randomness takes turns only among caps that look alike and dithering passes
// on no more than the library can make up (AlikeCandidates, DitherError). The chosen cap is then
// turned to the best of its 12 turns by the signature measure (an average does not change when a
// cap turns). Distances are whole numbers,
// so every way of ranking gives the same order.
#pragma once

#include "core/cap_looks.h"
#include "core/fast_candidates.h"
#include "core/good_tile_list.h"
#include "core/search.h"

#include <cstdint>
#include <vector>

// OKLab in whole steps of 1/kLookScale.
struct LookColour {
    int32_t L = 0, a = 0, b = 0;
};
inline constexpr int kLookScale = 4096;

LookColour ToLookColour(const LinearRgb& c);
// The squared distance; below 2^31 for the colours ToLookColour and the dithering make.
inline int32_t LookDistance(const LookColour& x, const LookColour& y)
{
    const int32_t dL = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return dL * dL + da * da + db * db;
}

// The look in CIELAB (D65), as CIEDE2000 compares it.
CieLab LabOfLook(const LookColour& c);
// CIEDE2000 between two looks in whole steps of 1/kLookScale.
int32_t LookDifference(const CieLab& cell, const CieLab& tile);
// How many of the nearest caps in OKLab are ordered by CIEDE2000 before one of the first
// RandomLevel is taken: enough that the CIEDE2000 order of the caps that count rarely reaches past
// them, few enough to keep the search fast.
int LookCandidates(int randomLevel);
// Orders the first `count` candidates (tile ids in `tiles`) by LookDifference to the cell, ties
// to the lower tile id; `differences` receives their differences in the same order.
void OrderByDifference(const CieLab& cell, const CieLab* tileLabs, int* tiles, int count, int32_t* differences);
// How many of the ordered candidates the random pick is made among: of the first RandomLevel,
// those within RandomLevel / 5 CIEDE2000 of the nearest (at least the nearest). Caps that close
// look alike from afar, so the randomness still breaks up areas of one colour without taking a
// cap the eye sees as wrong where the nearest is clearly better; a higher level allows more.
int AlikeCandidates(const int32_t* differences, int count, int randomLevel);
// A cell's look error as dithering passes it on: an error longer than kDitherReach in OKLab is a
// colour the library does not have, and passing more of it on only pushes the neighbours off
// their own colours, so it is shortened to that length (its direction kept).
LookColour DitherError(const LookColour& cell, const LookColour& tile);
inline constexpr double kDitherReach = 0.1;

// What the look match reads and moves: the look of every cell in use (moved by dithering) and of
// every tile under each cell shape of the layout.
class CapLookTable {
public:
    // Cell looks from the cells' averages, their saturation strengthened by `enhance` as the
    // signatures' is; tile looks as they are.
    CapLookTable(const TMosaicProject& project, const CellAverages& cells, const TileLooks& tiles, double enhance);

    int tileCount() const { return tiles_; }
    // The look of a grid cell (by row x Hcc + column) or addon cell; `cell` must be one of the
    // project's cells in use.
    LookColour& cellLook(const TCell& cell);
    LookColour& gridLook(int index) { return cells_[size_t(index)]; }
    LookColour& addonLook(int id) { return cells_[size_t(gridCount_ + id)]; }
    // The looks of tiles 0..tileCount()-1 under the cell's shape, and the same in CIELAB.
    const LookColour* tileLooks(const TCell& cell) const;
    const CieLab* tileLabs(const TCell& cell) const;

private:
    const TMosaicProject& project_;
    int tiles_ = 0, gridCount_ = 0;
    std::vector<LookColour> cells_;              // grid cells row by row, then the addon cells
    std::vector<int> shapes_;
    std::vector<std::vector<LookColour>> looks_;  // [shape index][tile]
    std::vector<std::vector<CieLab>> labs_;       // LabOfLook of looks_
    size_t shapeIndex(const TCell& cell) const;
};

// The turn of a cap that fits the cell best by ColorInfoDiff64 over its 12 turned signatures,
// ties to the smaller rotation id.
int BestSignatureTurn(const TCell& cell, const TTileItem& tile);

// Assigns the tile to the cell with its best turn (Cell_SetTile_R).
void Cell_SetLookTile(const SearchContext& ctx, TCell& cell, int tileid);

// With Dither on, moves the looks of the targets of GridDitherTargets / AddonDitherTargets by
// their weights times the cell's DitherError against its tile.
void Look_SetDither_R(const SearchContext& ctx, CapLookTable& looks, int x, int y);
void Look_SetDither_addonR(const SearchContext& ctx, CapLookTable& looks, int id);

// Search_Pos_for_tile by look: every tile once into the enabled empty grid cell whose look is
// nearest (ties to the first in a scan from a random cell), without turn rule or dithering.
void Search_Pos_for_tile_byLook(const SearchContext& ctx, CapLookTable& looks);

// The look match's tile filler: the usage rules as in the signature match, the LookCandidates
// nearest tiles by look distance (ties to the lower index) ordered by OrderByDifference, one of
// the AlikeCandidates among the first min(Count, RandomLevel) taken at random.
class LookSession final : public TileFiller {
public:
    LookSession(const SearchContext& ctx, CapLookTable& looks);

    const SearchContext& context() const override { return ctx_; }
    void refresh() override;
    bool pickTile(TCell& cell) override;
    void ditherGrid(int x, int y) override { Look_SetDither_R(ctx_, looks_, x, y); }
    void ditherAddon(int id) override { Look_SetDither_addonR(ctx_, looks_, id); }

private:
    void noteUse(int tileId);

    SearchContext ctx_;
    CapLookTable& looks_;
    PackedTiles packed_;  // the chosen cap's 12 turns measured side by side
    std::vector<uint8_t> available_;  // enabled and below the use limit
    std::vector<uint8_t> eligible_;   // available_ minus the repeat neighbourhood of one cell
};

// The whole look search: with UseAllTiles first Search_Pos_for_tile_byLook, then the fill passes
// of Search_withoptions through a LookSession; sets searchDone. Cells' signatures are not moved.
void Search_byLook(const SearchContext& ctx, CapLookTable& looks);
