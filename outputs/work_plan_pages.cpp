/*
 * Assigns each cell to the work-plan page that holds its centre, and counts tiles per page and in
 * total. WorkPlanPageCounts builds one count vector per page, indexed by tile id. It then keeps
 * only the tiles with a count, in id order, and lists the pages row by row with each page's cell
 * total.
 */
#include "outputs/work_plan_pages.h"

#include "core/mosaic_project.h"

#include <algorithm>
#include <cmath>

namespace {

// The page index along one direction: floor(v / size), kept inside 0..count-1.
int pageIndex(double v, double size, int count)
{
    // A single page, or a zero, negative or NaN page size, puts every point on page 0.
    if (count <= 1 || !(size > 0)) return 0;
    const double index = std::floor(v / size);
    if (!(index >= 0)) return 0;  // also a NaN centre
    // Points past the last page clamp to count - 1, such as a centre exactly on the mosaic's far
    // edge: page width 40 with 3 pages and x = 120 gives floor 3, hence page 2.
    return index >= count ? count - 1 : static_cast<int>(index);
}

std::vector<TCountID> nonZero(const std::vector<int>& counts)
{
    std::vector<TCountID> tiles;
    for (size_t t = 0; t < counts.size(); ++t)
        if (counts[t] > 0) tiles.push_back({static_cast<int32_t>(t), counts[t]});
    return tiles;
}

}  // namespace

QString WorkPlanPageName(int column, int row) { return QStringLiteral("Y%1 X%2").arg(row).arg(column); }

QPoint WorkPlanPageOfPoint(const TWorkplanCfg& cfg, double x, double y)
{
    return {pageIndex(x, cfg.PageWidthF, cfg.HorzPageCount), pageIndex(y, cfg.PageHeightF, cfg.VertPageCount)};
}

QPoint WorkPlanPageOfCell(const TWorkplanCfg& cfg, const TCell& cell)
{
    const TRectF& r = cell.CellRectReal;
    // In double: a centre on a page border must not fall to either side by float rounding.
    return WorkPlanPageOfPoint(cfg, (double(r.Left) + double(r.Right)) / 2.0, (double(r.Top) + double(r.Bottom)) / 2.0);
}

std::vector<WorkPlanPageCount> WorkPlanPageCounts(const TMosaicProject& project, int tileCount, const TWorkplanCfg& cfg)
{
    const int cols = std::max(1, cfg.HorzPageCount), rows = std::max(1, cfg.VertPageCount);
    const size_t tiles = static_cast<size_t>(std::max(0, tileCount));
    // Every page gets a zeroed vector of tileCount counts, so memory grows with pages times tiles.
    std::vector<std::vector<int>> perPage(static_cast<size_t>(cols * rows), std::vector<int>(tiles, 0));
    project.forEachCell([&](const TCell& cell) {
        // Cells without a tile, or with an id outside 0..tileCount - 1, are skipped and count on
        // no page.
        if (cell.TileID < 0 || cell.TileID >= tileCount) return;
        const QPoint page = WorkPlanPageOfCell(cfg, cell);
        ++perPage[static_cast<size_t>(page.y() * cols + page.x())][static_cast<size_t>(cell.TileID)];
    });
    std::vector<WorkPlanPageCount> pages;
    pages.reserve(perPage.size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            WorkPlanPageCount page;
            page.column = c;
            page.row = r;
            page.tiles = nonZero(perPage[static_cast<size_t>(r * cols + c)]);
            for (const TCountID& t : page.tiles) page.cells += t.Count;
            pages.push_back(std::move(page));
        }
    return pages;
}

std::vector<TCountID> WorkPlanTotals(const TMosaicProject& project, int tileCount)
{
    return nonZero(CountCellsPerTile(project, tileCount));
}
