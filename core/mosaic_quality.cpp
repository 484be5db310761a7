/*
 * Scores a placed mosaic against its picture. Each grid cell, row by row, and then each circle
 * cell is compared by CIEDE2000 between the picture's average colour under it and its cap's look.
 * Only filled cells feed the summary: a mean, a nearest-rank 95th percentile, how the caps are
 * spread, and the share of cells with no like neighbour. The CoreState overload marks the library
 * slots the mosaic uses, reads only those looks and the cell averages, then hands both to the
 * measuring overload.
 */
#include "core/mosaic_quality.h"

#include "core/core_state.h"
#include "tilelib/tile_library.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Two decimals are what a builder reads; more would only look precise.
double rounded(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace

// Writes neither filledCells nor cellErrors; worst keeps its order, largest error first.
QJsonObject MosaicQuality::toJson() const
{
    QJsonObject o;
    o[QStringLiteral("meanDE00")] = rounded(meanDE00);
    o[QStringLiteral("p95DE00")] = rounded(p95DE00);
    o[QStringLiteral("maxUsesPct")] = rounded(maxUsesPct);
    o[QStringLiteral("distinctTiles")] = distinctTiles;
    o[QStringLiteral("confettiPct")] = rounded(confettiPct);
    QJsonArray cells;
    for (const CellError& e : worst)
        cells.append(QJsonObject{{QStringLiteral("col"), e.col}, {QStringLiteral("row"), e.row},
                                 {QStringLiteral("dE00"), rounded(e.dE00)}});
    o[QStringLiteral("worst")] = cells;
    return o;
}

QStringList QualityReportLines(const MosaicQuality& q)
{
    const auto f = [](double v) { return QString::number(v, 'f', 2); };
    QStringList lines{
        QStringLiteral("Mean colour difference per cell (CIEDE2000): %1").arg(f(q.meanDE00)),
        QStringLiteral("95th percentile: %1").arg(f(q.p95DE00)),
        QStringLiteral("Most used cap: %1 % of the %2 filled cells").arg(f(q.maxUsesPct)).arg(q.filledCells),
        QStringLiteral("Different caps: %1").arg(q.distinctTiles),
        QStringLiteral("Confetti (no like neighbour): %1 % of the filled cells").arg(f(q.confettiPct)),
    };
    if (!q.worst.empty()) lines << QStringLiteral("Worst cells (column, row: CIEDE2000):");
    // A row of -1 marks a circle cell, so those entries print only the index held in col.
    for (const CellError& e : q.worst)
        lines << (e.row >= 0 ? QStringLiteral("  %1, %2: %3").arg(e.col).arg(e.row).arg(f(e.dE00))
                             : QStringLiteral("  circle cell %1: %2").arg(e.col).arg(f(e.dE00)));
    return lines;
}

MosaicQuality MeasureMosaicQuality(const TMosaicProject& project, const TTilelib& lib, const CellAverages& cells,
                                   const TileLooks& looks)
{
    const TprojectCFG& cfg = project.cfg;
    // Clamping keeps the loops inside Cells; a negative count gives zero iterations.
    const int rows = std::clamp<int>(cfg.Vcc, 0, kGridCapacity), columns = std::clamp<int>(cfg.Hcc, 0, kGridCapacity);
    const int addons = std::clamp<int>(cfg.AddonTilesCount, 0, kAddonCapacity);
    // A TileID outside the smallest of these three counts maps to -1, so such a cell is measured
    // as empty.
    const int tiles = std::min({int(lib.Count), kTileSlots, looks.tileCount()});
    const auto tileOf = [&](const TCell& c) { return c.TileID >= 0 && c.TileID < tiles ? int(c.TileID) : -1; };

    MosaicQuality q;
    std::vector<CellError> errors;
    std::map<int, int> uses;
    int confetti = 0;
    // An empty cell adds -1 to cellErrors but stays out of errors, uses and confetti, so every
    // figure is taken over filled cells only.
    const auto measure = [&](const TCell& cell, const LinearRgb& average, int col, int row, bool alone) {
        const int t = tileOf(cell);
        if (t < 0) {
            q.cellErrors.push_back(-1);
            return;
        }
        const double d = CIEDE2000(LabFromLinear(average), LabFromLinear(looks.of(t, cell.CellShape)));
        q.cellErrors.push_back(d);
        errors.push_back({col, row, d});
        ++uses[t];
        confetti += alone;
    };

    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const TCell& cell = project.Cells[r][c];
            const int t = tileOf(cell);
            const auto same = [&](int rr, int cc) {
                return rr >= 0 && rr < rows && cc >= 0 && cc < columns && tileOf(project.Cells[rr][cc]) == t;
            };
            // A neighbour outside the grid never counts as like; a cap 7 with a 7 to its left is
            // not confetti.
            const bool alone = !same(r - 1, c) && !same(r + 1, c) && !same(r, c - 1) && !same(r, c + 1);
            // The averages are row-major with columns as stride: r=2, c=3 in a 10-column grid
            // reads index 23.
            measure(cell, cells.grid[size_t(r * columns + c)], c, r, alone);
        }
    for (int i = 0; i < addons; ++i) {
        const TCell& cell = project.addon(i);
        const int t = tileOf(cell);
        // Circle cells have only the cells placed before and after as neighbours, with no wrap, so
        // the first and last have one each.
        const bool alone = !(i > 0 && tileOf(project.addon(i - 1)) == t) &&
                           !(i + 1 < addons && tileOf(project.addon(i + 1)) == t);
        measure(cell, cells.addon[size_t(i)], i, -1, alone);
    }

    q.filledCells = int(errors.size());
    // With no filled cell every figure stays zero and nothing is divided by zero; cellErrors is
    // already complete.
    if (errors.empty()) return q;
    double sum = 0;
    for (const CellError& e : errors) sum += e.dE00;
    q.meanDE00 = sum / double(errors.size());
    std::vector<double> sorted;
    for (const CellError& e : errors) sorted.push_back(e.dE00);
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: with 3 errors, ceil(2.85) is 3, so the largest is taken.
    const size_t rank = size_t(std::ceil(0.95 * double(sorted.size())));
    q.p95DE00 = sorted[std::max<size_t>(rank, 1) - 1];
    int most = 0;
    for (const auto& [tile, n] : uses) most = std::max(most, n);
    q.maxUsesPct = 100.0 * most / double(errors.size());
    q.distinctTiles = int(uses.size());
    q.confettiPct = 100.0 * confetti / double(errors.size());
    // Stable, so equal errors stay in grid-then-circle order.
    std::stable_sort(errors.begin(), errors.end(), [](const CellError& a, const CellError& b) { return a.dE00 > b.dE00; });
    errors.resize(std::min<size_t>(errors.size(), kWorstCellsReported));
    q.worst = std::move(errors);
    return q;
}

TileLooks ReadProjectTileLooks(const CoreState& state, Progress& progress, const std::vector<uint8_t>* wanted)
{
    const TprojectCFG& cfg = state.mproject->cfg;
    // Falls back to 1 when the cell width is not positive.
    const double aspect = cfg.CellWdPx > 0 ? cfg.CellHtPx / cfg.CellWdPx : 1.0;
    return TileLooks::Read(*state.mtilelib, TileLooks::ShapesOf(*state.mproject), aspect,
                           state.RenderOption.GrayTiles, progress, wanted);
}

MosaicQuality MeasureMosaicQuality(const CoreState& state, Progress& progress)
{
    // Only the caps the mosaic holds are looked at: often half the library or less.
    std::vector<uint8_t> used(size_t(std::clamp<int>(state.mtilelib->Count, 0, kTileSlots)), 0);
    // IDs that are negative or past the clamped library count are ignored.
    state.mproject->forEachCell([&](const TCell& c) {
        if (c.TileID >= 0 && size_t(c.TileID) < used.size()) used[size_t(c.TileID)] = 1;
    });
    const TileLooks looks = ReadProjectTileLooks(state, progress, &used);
    const CellAverages cells = ReadCellAverages(*state.mproject, state.mi_crop, state.mi_cropScale);
    return MeasureMosaicQuality(*state.mproject, *state.mtilelib, cells, looks);
}
