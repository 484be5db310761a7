// Which page of a work plan each cell belongs to, and what each page's pick list holds.
//
// A cell belongs to exactly one page: the page whose rectangle holds the cell's centre (grid and
// addon cells alike). A cell reaching over a page border is built from its own page; a neighbour
// page shows it only as a greyed reminder. So the pick lists of all pages add up to the cells of
// the mosaic, and nobody places a cap twice.
#pragma once

#include "base/geometry.h"
#include "core/project_types.h"
#include "outputs/tile_counts.h"

#include <QPoint>
#include <QString>
#include <vector>

class TMosaicProject;

// "Y<row> X<column>", the name a page carries on every sheet.
QString WorkPlanPageName(int column, int row);

// The page (column, row) holding the real-unit point: pages are [left, right) x [top, bottom),
// and a point beyond the mosaic's edge goes to the nearest page, so every point has one page.
// cfg needs its page counts and page size (UpdateWorkplanCfg).
QPoint WorkPlanPageOfPoint(const TWorkplanCfg& cfg, double x, double y);

// The page holding the centre of the cell's rectangle.
QPoint WorkPlanPageOfCell(const TWorkplanCfg& cfg, const TCell& cell);

// One page's share of the mosaic: its cells holding a library tile, per tile in ID order.
struct WorkPlanPageCount {
    int column = 0;
    int row = 0;
    int cells = 0;                 // the sum of the tile counts
    std::vector<TCountID> tiles;   // tiles with a count above 0, by ID
};

// Every page of the plan, row by row and each row left to right, with the cells it owns. Cells
// without a tile, or with an ID outside 0..tileCount-1, are on no list.
std::vector<WorkPlanPageCount> WorkPlanPageCounts(const TMosaicProject& project, int tileCount, const TWorkplanCfg& cfg);

// The tiles of the whole mosaic with their counts, by ID, leaving out tiles no cell holds.
std::vector<TCountID> WorkPlanTotals(const TMosaicProject& project, int tileCount);
