// The one mosaic project: configuration, pattern, the cell grid and the circle (addon) cells.
#pragma once

#include "core/cell_grid.h"
#include "core/project_types.h"
#include "base/random.h"

#include <QPoint>
#include <array>
#include <vector>

class QImage;

inline constexpr int kMaxGridColumns = 101;
inline constexpr int kMaxGridRows = 100;         // files carry the row after the last
inline constexpr int kAddonCapacity = 100001;
inline constexpr int kCircleLayoutLimit = 5000;  // the circle layout stops once more cells exist

// Create it on the heap (std::make_unique<TMosaicProject>()): it is large, though its grid and
// addon cells take memory only as far as they are used.
class TMosaicProject {
public:
    TMosaicProject();                     // every field 0, the default pattern, then clear()
    TMosaicProject(const TMosaicProject&) = delete;
    TMosaicProject& operator=(const TMosaicProject&) = delete;

    // TileID -1 in all 101 x 101 grid entries and searchDone false; nothing else.
    void clear();

    // ---- addon cells: allocated as they are used, up to kAddonCapacity ----
    // Entry i, allocated (as a blank cell) if it was not yet. 0 <= i < kAddonCapacity.
    TCell& addon(int i);
    const TCell& addon(int i) const;
    // Entries allocated so far (in use, or leftovers of an earlier layout).
    int addonAllocated() const { return static_cast<int>(AddonTiles.size()); }
    // What an entry that was never allocated holds: zeros, TileID -1, PriLevel 1, after a layout reset.
    const TCell& blankAddonCell() const { return blankAddon_; }

    // ---- sizing and units ----
    // (width, height) of the mosaic in real units: the grid's extent, or for circles the outermost
    // diameter plus one cell; (0, 0) for an unknown layout kind.
    TPointF GetProjectSize() const;
    // The largest right and bottom edge over all grid cells, as the layout places them.
    TPointF GetProjectSizeByPattern() const;
    // Cells the settings call for: Hcc x Vcc, or the sum over the circles (without the layout's cap).
    int GetProjectCellCount() const;
    // Full-resolution pixel sizes from the real sizes (by CanvasUnit and CanvasPPI), then the preview
    // canvas size (longer side PreviewBMPsize) and CanvasScale, PreviewScale and CellPlanScale.
    void MainSize_Update();
    // Cells of width `space` that fit along circle i, rounded down to a multiple of divisor when > 0.
    static int CircleCellCount(int i, int divisor, double rstart, double rinc, double space);

    // ---- cell layout ----
    // Lays out the cells of the current layout kind; circles draw their start angles from rng.
    // Throws CorvaneError (and changes nothing) when a grid's Hcc or Vcc is negative or exceeds
    // kMaxGridColumns / kMaxGridRows.
    void Cell_Reset(RandomGenerator& rng);
    // TileID -1 in every grid cell and addon cell in use; layout, priorities and colours stay.
    void cell_ClearTileID();
    // (column, row) of a grid cell, (i, -1) of addon cell i, or (-1, -1). (mx, my) are pixels of a
    // picture drawn at `scale` pixels per real unit.
    QPoint Cell_GetIdByMouse(float mx, float my, float scale) const;
    // The addon cell whose rectangle holds the point, nearest centre first; -1 when none does.
    int Cell_GetAddonIdByMouse(float mx, float my, float scale) const;

    // ---- colour sampling from the framed picture (mi_crop, mi_cropScale) ----
    void Cell_ReadColorFromMI_2017(const QImage& mi_crop, double mi_cropScale);
    void AddonCell_ReadColorFromMI_2017(const QImage& mi_crop, double mi_cropScale);

    // Every cell in use: grid rows 0..Vcc-1 x columns 0..Hcc-1, then addon cells 0..AddonTilesCount-1.
    template <typename F> void forEachCell(F&& f);
    template <typename F> void forEachCell(F&& f) const;

    TprojectCFG cfg;
    TpatternCfg patterncfg;
    CellGrid Cells;                  // [row][column]
    std::vector<TCell> AddonTiles;   // allocated entries; see addon()
    bool SizeChanged = false;
    bool Rendered = false;
    ShortString<10> SizeUnitStr;

private:
    TCell blankAddon_;
};

// The place of a cell in forEachCell's order: row x Hcc + column for a grid cell, Vcc x Hcc +
// CellAID for an addon cell. Grid cells live in the project's grid, addon cells elsewhere: the
// address tells which. `cell` must be one of the project's cells.
inline int CellOrderIndex(const TMosaicProject& project, const TCell& cell)
{
    const std::ptrdiff_t offset = project.Cells.placeOf(cell);
    if (offset >= 0) return int(offset / kGridCapacity) * project.cfg.Hcc + int(offset % kGridCapacity);
    return project.cfg.Vcc * project.cfg.Hcc + cell.CellAID;
}

template <typename F> void TMosaicProject::forEachCell(F&& f)
{
    for (int r = 0; r < cfg.Vcc; ++r)
        for (int c = 0; c < cfg.Hcc; ++c) f(Cells[r][c]);
    for (int i = 0; i < cfg.AddonTilesCount; ++i) f(addon(i));
}

template <typename F> void TMosaicProject::forEachCell(F&& f) const
{
    for (int r = 0; r < cfg.Vcc; ++r)
        for (int c = 0; c < cfg.Hcc; ++c) f(Cells[r][c]);
    for (int i = 0; i < cfg.AddonTilesCount; ++i) f(addon(i));
}
