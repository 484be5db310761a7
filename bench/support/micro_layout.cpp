// Micro benchmarks of the cell layout: the wizard lays cells out on every preview, and the tile
// pen hit-tests on every pointer move.
#include "core/mosaic_project.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<TMosaicProject> gridProject(int columns, int rows)
{
    auto p = std::make_unique<TMosaicProject>();
    p->cfg.ProjectPatternType = kLayoutGrid;
    p->cfg.Hcc = columns;
    p->cfg.Vcc = rows;
    p->cfg.CellWdf = p->cfg.CellHtf = 10;
    p->cfg.CellgapwdF = p->cfg.CellgaphtF = 0.5;
    p->cfg.CanvasScale = 4;
    return p;
}

// The wizard's circle defaults: 40 circles, radius 20 + 11 per circle, spacing 11; 5001 cells.
std::unique_ptr<TMosaicProject> circleProject()
{
    auto p = std::make_unique<TMosaicProject>();
    p->cfg.ProjectPatternType = kLayoutCircles;
    p->cfg.CircleCount = 40;
    p->cfg.Rstart = 20;
    p->cfg.Rinc = 11;
    p->cfg.CellSpace = 11;
    p->cfg.Commondivisor = 2;
    p->cfg.BaseTileShape = 20;
    p->cfg.CellWdf = p->cfg.CellHtf = 10;
    p->cfg.FullWidthF = p->cfg.FullHeightF = 908;
    p->cfg.CanvasScale = 4;
    return p;
}

void BM_CellResetGrid(benchmark::State& state)
{
    auto p = gridProject(kMaxGridColumns, kMaxGridRows);
    RandomGenerator rng(1);
    for (auto _ : state) {
        p->Cell_Reset(rng);
        benchmark::DoNotOptimize(p->Cells[50][50].CellRect);
    }
    state.SetItemsProcessed(state.iterations() * kMaxGridColumns * kMaxGridRows);
}
BENCHMARK(BM_CellResetGrid);

void BM_CellResetCircles(benchmark::State& state)
{
    auto p = circleProject();
    RandomGenerator rng(1);
    for (auto _ : state) {
        p->Cell_Reset(rng);
        benchmark::DoNotOptimize(p->cfg.AddonTilesCount);
    }
    state.SetItemsProcessed(state.iterations() * 5001);
}
BENCHMARK(BM_CellResetCircles);

// A full-size grid and the 5001 circle cells: every hit test walks all cells.
void BM_CellGetIdByMouse(benchmark::State& state)
{
    auto p = state.range(0) == 0 ? gridProject(kMaxGridColumns, kMaxGridRows) : circleProject();
    RandomGenerator rng(1);
    p->Cell_Reset(rng);
    float x = 0;
    for (auto _ : state) {
        x = x > 4000 ? 0 : x + 37;
        benchmark::DoNotOptimize(p->Cell_GetIdByMouse(x, 1800, 4));
    }
}
BENCHMARK(BM_CellGetIdByMouse)->Arg(0)->Arg(1);

} // namespace
