/*
 * Reports which library tiles the stock-limited mosaic ran short of, and how much each shortage
 * cost. MakeShortageReport needs stock limits to be active. It re-samples the made mosaic, runs
 * the same search again on a copy without the stock, using a fixed seed, and restores the
 * library's use counts afterwards. ShortageRows compares the two mosaics cell by cell, in the same
 * forEachCell order, and turns the result into one row per needed tile, sorted, with up to three
 * owned substitutes for each short tile. ShortageFields shapes a row for the CSV and XLSX exports,
 * which share one header.
 */
#include "outputs/shortage_report.h"

#include "core/core_state.h"
#include "base/errors.h"
#include "core/search.h"
#include "imaging/color_signature.h"
#include "outputs/xlsx_table.h"
#include "tilelib/csv_text.h"
#include "tilelib/tile_stock.h"

#include <QScopeGuard>
#include <algorithm>
#include <memory>

namespace {

// The shortage report's own seed: the same mosaic, the same report.
constexpr uint32_t kShortageSeed = 20260;

// The search's measure of a cell against a cap: its best turn.
int capDistance(const TimgColorInfo& cell, const TTileItem& cap)
{
    // Only the twelve signatures ICinfo[1]..ICinfo[12] are compared here; the substitute search
    // below uses ICinfo[0].
    int best = ColorInfoDiff64(cell, cap.ICinfo[1]);
    for (int k = 1; k < 12; ++k) best = std::min(best, ColorInfoDiff64(cell, cap.ICinfo[1 + k]));
    return best;
}

// What an empty cell shows: the grout colour everywhere.
TimgColorInfo groutSignature(TAlphaColor grout)
{
    TimgColorInfo s{};
    // Bits 16-23, 8-15 and 0-7 of the grout fill the first three components, the top byte is
    // dropped and alpha is 255.
    const Trgba c{uint8_t(grout >> 16), uint8_t(grout >> 8), uint8_t(grout), 255};
    s.ci1.rgba = c;
    for (TColorInfo15& sample : s.ci64) sample.rgba = c;
    return s;
}

// The cells of a project in forEachCell order.
std::vector<const TCell*> cellsOf(const TMosaicProject& project)
{
    std::vector<const TCell*> cells;
    project.forEachCell([&](const TCell& c) { cells.push_back(&c); });
    return cells;
}

// A working copy of the mosaic's layout and cells; the project record itself cannot be copied.
std::unique_ptr<TMosaicProject> copyOf(const TMosaicProject& project)
{
    // Only the layout, pattern, cells and addon tiles are carried over; nothing else of the
    // project is set on the copy.
    auto copy = std::make_unique<TMosaicProject>();
    copy->cfg = project.cfg;
    copy->patterncfg = project.patterncfg;
    copy->Cells = project.Cells;
    copy->AddonTiles = project.AddonTiles;
    return copy;
}

}  // namespace

std::vector<ShortageRow> ShortageRows(const TMosaicProject& made, const TMosaicProject& unlimited, const TTilelib& lib,
                                      const TileStock& stock, TAlphaColor grout)
{
    // Tile ids outside 0..n-1, such as those of empty cells, are never counted; `held` is the
    // test.
    const int n = std::clamp(lib.Count, 0, kTileSlots);
    const auto held = [n](int id) { return id >= 0 && id < n; };
    std::vector<ShortageRow> rows(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) {
        rows[static_cast<size_t>(t)].id = t;
        rows[static_cast<size_t>(t)].owned = stock.countOfTile(lib, t);
    }

    const std::vector<const TCell*> madeCells = cellsOf(made), wantedCells = cellsOf(unlimited);
    // The comparison pairs cells by position in this order, so a different cell count would pair
    // the wrong cells.
    if (madeCells.size() != wantedCells.size())
        throw CorvaneError(QStringLiteral("the two mosaics of the shortage report have %1 and %2 cells")
                               .arg(madeCells.size()).arg(wantedCells.size()));
    const TimgColorInfo empty = groutSignature(grout);
    for (size_t i = 0; i < madeCells.size(); ++i) {
        const int want = wantedCells[i]->TileID;
        if (!held(want)) continue;
        ShortageRow& row = rows[static_cast<size_t>(want)];
        ++row.needed;
        const int got = madeCells[i]->TileID;
        if (got == want) continue;
        const TimgColorInfo& cell = madeCells[i]->ICinfo;
        // For example, a made cell 900 from the cap it shows and 300 from the wanted cap adds 600.
        // If the cell shows no held tile, its distance to the plain grout is used instead.
        const int shown = held(got) ? capDistance(cell, lib.items[got]) : ColorInfoDiff64(cell, empty);
        row.improvement += shown - capDistance(cell, lib.items[want]);
    }

    std::vector<int> owned;  // caps the builder has pieces of
    for (int t = 0; t < n; ++t)
        if (lib.ItemEnable[t] && stock.countOfTile(lib, t) > 0) owned.push_back(t);

    std::vector<ShortageRow> report;
    for (ShortageRow& row : rows) {
        if (row.needed == 0) continue;
        // A negative owned count is taken as zero pieces: 5 needed with -1 owned gives shortBy 5.
        row.shortBy = std::max(0, row.needed - std::max(row.owned, 0));
        if (row.shortBy > 0) {
            std::vector<std::pair<int, int>> nearest;  // (distance, cap)
            for (int s : owned)
                if (s != row.id) nearest.push_back({ColorInfoDiff64(lib.items[row.id].ICinfo[0], lib.items[s].ICinfo[0]), s});
            const size_t keep = std::min<size_t>(3, nearest.size());
            // Pairs sort by distance and then by tile id, so equal distances keep the lower id
            // first.
            std::partial_sort(nearest.begin(), nearest.begin() + static_cast<std::ptrdiff_t>(keep), nearest.end());
            for (size_t k = 0; k < keep; ++k) row.substitutes.push_back(nearest[k].second);
        }
        report.push_back(row);
    }
    // Short tiles come first, then larger improvement, then lower id.
    std::stable_sort(report.begin(), report.end(), [](const ShortageRow& a, const ShortageRow& b) {
        if ((a.shortBy > 0) != (b.shortBy > 0)) return a.shortBy > 0;
        if (a.improvement != b.improvement) return a.improvement > b.improvement;
        return a.id < b.id;
    });
    return report;
}

std::vector<ShortageRow> MakeShortageReport(CoreState& state, Progress& progress)
{
    if (!state.stockLimits.active)
        throw CorvaneError(QStringLiteral("the mosaic was not made with stock limits: there is no shortage to report"));
    TTilelib& lib = *state.mtilelib;
    TMosaicProject& project = *state.mproject;
    // The layout is checked against the fixed capacity before any copy is made.
    checkLayoutCapacity(project.cfg);

    // The mosaic as made, with its cells' signatures as sampled (the search dithered them).
    auto made = copyOf(project);
    made->Cell_ReadColorFromMI_2017(state.mi_crop, state.mi_cropScale);
    made->AddonCell_ReadColorFromMI_2017(state.mi_crop, state.mi_cropScale);

    // The same cells searched without stock limits. The search counts uses in the library: the
    // mosaic's counts come back whatever happens.
    auto unlimited = copyOf(*made);
    // The copy keeps the freshly sampled signatures and loses only its tile assignments, so both
    // mosaics are scored against the same cell colours.
    unlimited->cell_ClearTileID();
    std::vector<int32_t> useCounts;
    for (int t = 0; t < std::clamp(lib.Count, 0, kTileSlots); ++t) useCounts.push_back(lib.items[t].UseCount);
    // The guard is created before ZeroUsecount and also runs when the search throws, so the
    // zeroing is always undone.
    const auto restore = qScopeGuard([&] {
        for (size_t t = 0; t < useCounts.size(); ++t) lib.items[t].UseCount = useCounts[t];
    });
    lib.ZeroUsecount();
    RandomGenerator rng(kShortageSeed);
    // state.stockLimits is not passed to this call.
    Search_withoptions({*unlimited, lib, state.RenderOption, rng, progress});
    // Comparison must run before the guard restores the counts only in that the rows use `lib`'s
    // items, not their use counts.
    return ShortageRows(*made, *unlimited, lib, state.stockLimits.stock, state.RenderOption.GroutColor);
}

QStringList ShortageFields(const ShortageRow& row, const TTilelib& lib)
{
    QStringList substitutes;
    for (int s : row.substitutes) substitutes << lib.items[s].FileName.str();
    // The seven fields follow kShortageHeader. An owned count below zero is written as an empty
    // field, and substitutes are joined with "; ".
    return {QString::number(row.id),
            lib.items[row.id].FileName.str(),
            QString::number(row.needed),
            row.owned >= 0 ? QString::number(row.owned) : QString(),
            QString::number(row.shortBy),
            QString::number(row.improvement),
            substitutes.join(QStringLiteral("; "))};
}

void ExportShortageCsv(const std::vector<ShortageRow>& rows, const TTilelib& lib, const QString& path)
{
    std::vector<QStringList> table;
    for (const ShortageRow& row : rows) table.push_back(ShortageFields(row, lib));
    WriteCsv(path, kShortageHeader, table);
}

void ExportShortageXlsx(const std::vector<ShortageRow>& rows, const TTilelib& lib, const QString& path)
{
    std::vector<QVariantList> table;
    for (const ShortageRow& row : rows) {
        const QStringList f = ShortageFields(row, lib);
        // Numeric columns go in as numbers rather than text, and improvement is widened to qint64.
        // A negative owned count still becomes an empty string.
        table.push_back({row.id, f[1], row.needed, row.owned >= 0 ? QVariant(row.owned) : QVariant(QString()),
                         row.shortBy, QVariant(qint64(row.improvement)), f[6]});
    }
    WriteXlsxTable(path, QStringLiteral("Shortage"), kShortageHeader, table);
}
