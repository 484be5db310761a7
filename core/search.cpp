#include "core/search.h"

#include "core/candidates.h"
#include "base/errors.h"

#include <bit>

namespace {

// Whether a pass of this priority may fill the cell.
bool waitsForTile(const TCell& cell, int priority)
{
    return cell.enable && cell.TileID == -1 && cell.PriLevel == priority;
}

// The cells a pass may still fill, numbered 0..n-1, as a bit set. The passes take "the first
// waiting cell from s, wrapping"; a word-wise scan finds it without testing every cell record,
// and a cell leaves the set only when it receives a tile, the one change a pass makes to
// eligibility.
class WaitingCells {
public:
    template <typename IsWaiting> WaitingCells(int n, IsWaiting&& isWaiting)
        : n_(n), words_((static_cast<size_t>(n) + 63) / 64, 0)
    {
        for (int k = 0; k < n; ++k)
            if (isWaiting(k)) {
                words_[k >> 6] |= uint64_t(1) << (k & 63);
                ++count_;
            }
    }

    void remove(int k)
    {
        words_[k >> 6] &= ~(uint64_t(1) << (k & 63));
        --count_;
    }

    // The first waiting cell among s, s + 1, ..., n - 1, 0, ..., s - 1; -1 when none waits.
    int firstFrom(int s) const
    {
        if (count_ == 0) return -1;
        const int k = firstInRange(s, n_);
        return k >= 0 ? k : firstInRange(0, s);
    }

private:
    int firstInRange(int from, int to) const
    {
        if (from >= to) return -1;
        size_t w = static_cast<size_t>(from) >> 6;
        uint64_t bits = words_[w] & (~uint64_t(0) << (from & 63));
        for (;;) {
            if (bits != 0) {
                const int k = static_cast<int>(w * 64) + std::countr_zero(bits);
                return k < to ? k : -1;
            }
            if (++w >= words_.size() || static_cast<int>(w * 64) >= to) return -1;
            bits = words_[w];
        }
    }

    int n_;
    int count_ = 0;
    std::vector<uint64_t> words_;
};

}  // namespace

void checkLayoutCapacity(const TprojectCFG& cfg)
{
    if (cfg.Vcc < 0 || cfg.Vcc > kGridCapacity || cfg.Hcc < 0 || cfg.Hcc > kGridCapacity)
        throw CorvaneError(QStringLiteral("grid of %1 x %2 cells exceeds the %3 x %3 capacity")
                               .arg(cfg.Hcc).arg(cfg.Vcc).arg(kGridCapacity));
    if (cfg.AddonTilesCount > kAddonCapacity)
        throw CorvaneError(QStringLiteral("%1 circle cells exceed the capacity of %2")
                               .arg(cfg.AddonTilesCount).arg(kAddonCapacity));
}

SearchSession::SearchSession(const SearchContext& ctx)
    : ctx_((checkLayoutCapacity(ctx.project.cfg), ctx)),
      tiles_(ctx.lib, ctx.wideVectors),
      available_(static_cast<size_t>(tiles_.count())),
      eligible_(available_.size())
{
    refresh();
}

void SearchSession::refresh()
{
    for (int t = 0; t < tiles_.count(); ++t) noteUse(t);
}

void SearchSession::noteUse(int tileId)
{
    const TTileItem& tile = ctx_.lib.items[tileId];
    available_[tileId] = ctx_.lib.ItemEnable[tileId] && !UseLimitReached(ctx_, tileId, tile.UseCount);
}

bool SearchSession::pickTile(TCell& cell)
{
    // The usage rules of TileAvailabilityCheck, applied to all tiles at once: the use limit is
    // kept in available_, the repeat rule strikes out the tiles found around the cell.
    const uint8_t* eligible = available_.data();
    if (ctx_.opt.LimitRepeatRadius) {
        eligible_ = available_;
        forEachRepeatNeighbour(ctx_, cell, [&](int id) {
            if (id >= 0 && id < tiles_.count()) eligible_[id] = 0;
        });
        eligible = eligible_.data();
    }

    // Only the first min(Count, RandomLevel) entries of the ranked list can be picked.
    TGoodTileList::Entry best[TGoodTileList::kCapacity];
    const int keep = std::clamp(ctx_.opt.RandomLevel, 1, TGoodTileList::kCapacity);
    const int eligibleTiles = tiles_.rank(makeCellProbe(cell.ICinfo), eligible, keep, best);
    if (eligibleTiles == 0) return false;
    const int Count = std::min(eligibleTiles, TGoodTileList::kCapacity);
    const TGoodTileList::Entry& chosen = best[ctx_.rng.Random(std::min(Count, ctx_.opt.RandomLevel))];
    Cell_SetTile_R(ctx_, cell, chosen.tileid, chosen.RotateID);
    noteUse(chosen.tileid);
    return true;
}

void SearchSession::ditherGrid(int x, int y) { Cell_SetDither_R(ctx_, x, y); }

void SearchSession::ditherAddon(int id) { Cell_SetDither_addonR(ctx_, id); }

void Search_withoptions(const SearchContext& ctx)
{
    if (ctx.opt.UseAllTiles) Search_Pos_for_tile(ctx);
    SearchSession session(ctx);
    Search_FillPasses(session);
}

void Search_FillPasses(TileFiller& filler)
{
    const SearchContext& ctx = filler.context();
    for (int p = 0; p <= 2; ++p) {
        if (ctx.opt.ScanlineSearch)
            KRV_Search_Tile_for_pos_Scanline(filler, p);
        else
            KRV_Search_Tile_for_pos_Random(filler, p);
        Search_Tile_for_AddOn(filler, !ctx.opt.ScanlineSearch, p);
    }
    ctx.project.cfg.searchDone = true;
}

void Search_Pos_for_tile(const SearchContext& ctx)
{
    const TDiffSettings settings = ctx.opt.diffSettings();
    PlaceEveryTileOnce(
        ctx, std::min(ctx.lib.Count, kTileSlots),
        [&](const TCell& cell, int, int, int t) { return ColorInfoDiff(cell.ICinfo, ctx.lib.items[t].ICinfo[0], settings); },
        [&](TCell& cell, int t) { Cell_SetTile(ctx, cell, t); });
}

void KRV_Search_Tile_for_pos_Scanline(TileFiller& session, int priority)
{
    const SearchContext& ctx = session.context();
    ctx.progress.keepAlive();
    session.refresh();
    for (int r = 0; r < ctx.project.cfg.Vcc; ++r)
        for (int c = 0; c < ctx.project.cfg.Hcc; ++c) {
            TCell& cell = ctx.project.Cells[r][c];
            if (waitsForTile(cell, priority) && session.pickTile(cell)) session.ditherGrid(c, r);
        }
}

void KRV_Search_Tile_for_pos_Random(TileFiller& session, int priority)
{
    const SearchContext& ctx = session.context();
    const int Hcc = ctx.project.cfg.Hcc;
    const int N = ctx.project.cfg.Vcc * Hcc;
    ctx.progress.keepAlive();
    session.refresh();
    WaitingCells waiting(N, [&](int k) { return waitsForTile(ctx.project.Cells[k / Hcc][k % Hcc], priority); });
    // The start position is drawn in every iteration, found cell or not, so the generator's
    // sequence (and the mosaic of a seed) does not depend on how the cell is found.
    for (int i = 0; i < N; ++i) {
        const int s = ctx.rng.Random(N);
        ctx.progress.keepAlive();
        const int k = waiting.firstFrom(s);
        if (k < 0) continue;
        const int r = k / Hcc, c = k % Hcc;
        if (session.pickTile(ctx.project.Cells[r][c])) {
            waiting.remove(k);
            session.ditherGrid(c, r);
        }
    }
}

void Search_Tile_for_AddOn(TileFiller& session, bool randomsearch, int priority)
{
    const SearchContext& ctx = session.context();
    const int n = ctx.project.cfg.AddonTilesCount;
    ctx.progress.keepAlive();
    if (n <= 0) return;
    session.refresh();
    WaitingCells waiting(n, [&](int k) { return waitsForTile(ctx.project.addon(k), priority); });
    for (int i = 0; i < n; ++i) {
        const int s = randomsearch ? ctx.rng.Random(n) : 0;
        ctx.progress.keepAlive();
        const int k = waiting.firstFrom(s);
        if (k < 0) continue;
        if (session.pickTile(ctx.project.addon(k))) {
            waiting.remove(k);
            session.ditherAddon(k);
        } else {
            ctx.progress.beep();
        }
    }
}
