/*
 * Turns a builder's tile stock into per-tile use limits for the search, measures the cells a
 * stock-limited search left empty, and fills them in a second search from caps not counted.
 * StockLimitTable links the two: FillRestFromUncounted passes its table to the same match search
 * the first pass used. Once a mosaic is made, CapsWithoutStockLeft and RestAnswerOfMosaic compare
 * the placed cells with the stock. The stock is also read from, written to or removed from a
 * sidecar file in the project folder.
 */
#include "core/stock_search.h"

#include "core/core_state.h"
#include "base/errors.h"
#include "core/search.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

std::vector<int> StockLimitTable(const TTilelib& lib, const TileStock& stock, bool uncountedToo)
{
    // The count is clamped to 0..kTileSlots, so a negative or oversized lib.Count cannot size the
    // table past the tile slots.
    const int n = std::clamp(lib.Count, 0, kTileSlots);
    std::vector<int> limits(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) {
        const int owned = stock.countOfTile(lib, t);
        // A negative count marks a cap not counted. It becomes -1 (no limit of its own) when
        // uncountedToo is set, and 0 otherwise, so that pass never places it. A counted cap with 5
        // owned gives 5 either way.
        limits[static_cast<size_t>(t)] = owned >= 0 ? owned : (uncountedToo ? -1 : 0);
    }
    return limits;
}

QString StockShortfall::message() const
{
    // Numbers as the builder writes them: "1,240".
    const QLocale english(QLocale::English);
    return QStringLiteral("%1 cells left empty: %2 pieces in stock for %3 cells")
        .arg(english.toString(emptyCells), english.toString(pieces), english.toString(cells));
}

StockShortfall MeasureStockShortfall(const TMosaicProject& project, const TTilelib& lib, const TileStock& stock,
                                     const TRenderOption& opt)
{
    StockShortfall s;
    project.forEachCell([&](const TCell& c) {
        // Only enabled cells of priority 0..2 are filled by a search, so only they count toward
        // cells and emptyCells.
        if (!c.enable || c.PriLevel > 2) return;
        ++s.cells;
        s.emptyCells += c.TileID < 0;
    });
    for (int t = 0; t < std::clamp(lib.Count, 0, kTileSlots); ++t) {
        const int owned = stock.countOfTile(lib, t);
        // Uncounted or disabled caps add no pieces. With LimitMaxCount a cap adds at most
        // MaxCount: 30 owned with MaxCount 20 adds 20.
        if (owned < 0 || !lib.ItemEnable[t]) continue;
        s.pieces += opt.LimitMaxCount ? std::min(owned, opt.MaxCount) : owned;
    }
    return s;
}

void FillRestFromUncounted(const SearchContext& ctx, const TileStock& stock, const MatchSearch& search)
{
    // Uncounted caps get -1 so they can take the empty cells, while each counted cap stays limited
    // to its stock.
    const std::vector<int> limits = StockLimitTable(ctx.lib, stock, true);
    TRenderOption opt = ctx.opt;
    opt.UseAllTiles = false;  // every tile had its chance in the first search
    search({ctx.project, ctx.lib, opt, ctx.rng, ctx.progress, &limits, ctx.wideVectors, ctx.spread});
}

std::vector<uint8_t> CapsWithoutStockLeft(const TMosaicProject& project, const TTilelib& lib, const StockLimits& limits)
{
    const int n = std::clamp(lib.Count, 0, kTileSlots);
    std::vector<uint8_t> none(static_cast<size_t>(n), 0);
    if (!limits.active) return none;
    std::vector<int> used(static_cast<size_t>(n), 0);
    project.forEachCell([&](const TCell& c) {
        // Tile ids outside 0..n-1 are skipped rather than indexing past used.
        if (c.TileID >= 0 && c.TileID < n) ++used[static_cast<size_t>(c.TileID)];
    });
    for (int t = 0; t < n; ++t) {
        const int owned = limits.stock.countOfTile(lib, t);
        // A cap not counted is never marked. A counted cap is marked once its cells reach its
        // stock: 12 owned and 12 used marks it.
        none[static_cast<size_t>(t)] = owned >= 0 && used[static_cast<size_t>(t)] >= owned;
    }
    return none;
}

StockRestAnswer RestAnswerOfMosaic(const TMosaicProject& project, const TTilelib& lib, const TileStock& stock)
{
    const int n = std::clamp(lib.Count, 0, kTileSlots);
    bool uncounted = false, empty = false;
    project.forEachCell([&](const TCell& c) {
        // One placed uncounted cap means the rest was filled, and that outranks any empty cell
        // found elsewhere.
        if (c.TileID >= 0 && c.TileID < n) uncounted |= stock.countOfTile(lib, c.TileID) < 0;
        else if (c.enable && c.PriLevel <= 2) empty = true;
    });
    if (uncounted) return StockRestAnswer::Fill;
    return empty ? StockRestAnswer::LeaveEmpty : StockRestAnswer::NotAsked;
}

StockLimits ReadProjectStockLimits(const QString& projectFolder, const TTilelib& lib)
{
    const QString file = joinPath(projectFolder, kProjectStockFileName);
    // Without the sidecar the mosaic was made without stock limits, so a default, inactive
    // StockLimits is returned.
    if (!QFileInfo::exists(file)) return {};
    return {true, ReadTileStock(file, lib)};
}

void WriteProjectStockLimits(const StockLimits& limits, const TTilelib& lib, const QString& projectFolder)
{
    const QString file = joinPath(projectFolder, kProjectStockFileName);
    if (limits.active) {
        WriteTileStock(limits.stock, lib, file);
        return;
    }
    // Saving without limits deletes a sidecar left by an earlier save, so reopening does not bring
    // back limits no longer used. A failed removal throws.
    if (QFileInfo::exists(file) && !QFile::remove(file))
        throwFileError(file, QStringLiteral("the stock limits of an earlier save cannot be removed"));
}
