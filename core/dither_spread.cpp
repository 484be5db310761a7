#include "core/dither_spread.h"

namespace {

bool open(const TCell& cell) { return cell.enable && cell.TileID == -1 && cell.PriLevel != 3; }

struct Neighbour {
    int dx, dy, sixteenths;
};

// Floyd-Steinberg's neighbours first, in the order the error has always been spread, then their
// mirror images, which only a random fill order leaves open.
constexpr Neighbour kNeighbours[8] = {
    {1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}, {-1, 0, 7}, {1, -1, 3}, {0, -1, 5}, {-1, -1, 1},
};

}  // namespace

int GridDitherTargets(const SearchContext& ctx, int x, int y, DitherTarget (&out)[8])
{
    const int Hcc = ctx.project.cfg.Hcc, Vcc = ctx.project.cfg.Vcc;
    const double f = ctx.opt.DitherLevel;
    const bool openOnly = ctx.spread == DitherSpread::OpenNeighbours;
    int n = 0, total = 0;
    for (int i = 0; i < (openOnly ? 8 : 4); ++i) {
        const Neighbour& nb = kNeighbours[i];
        const int tx = x + nb.dx, ty = y + nb.dy;
        if (tx < 0 || tx >= Hcc || ty < 0 || ty >= Vcc) continue;
        TCell& target = ctx.project.Cells[ty][tx];
        if (openOnly && !open(target)) continue;
        out[n++] = {&target, ty * Hcc + tx, float(nb.sixteenths)};
        total += nb.sixteenths;
    }
    // Each weight formed in double and handed on as a single.
    for (int i = 0; i < n; ++i)
        out[i].weight = static_cast<float>(f * out[i].weight / (openOnly ? double(total) : 16.0));
    return n;
}

int AddonDitherTargets(const SearchContext& ctx, int id, DitherTarget (&out)[2])
{
    const int count = ctx.project.cfg.AddonTilesCount;
    const float f = ctx.opt.DitherLevel;
    // Allocating a later entry may move the earlier ones: allocate it before taking addresses.
    if (id + 1 < count) ctx.project.addon(id + 1);
    if (ctx.spread == DitherSpread::RightAndDown) {
        if (id + 1 >= count) return 0;
        out[0] = {&ctx.project.addon(id + 1), id + 1, f};
        return 1;
    }
    int n = 0;
    for (const int a : {id - 1, id + 1})
        if (a >= 0 && a < count && open(ctx.project.addon(a))) out[n++] = {&ctx.project.addon(a), a, f};
    for (int i = 0; i < n; ++i) out[i].weight = static_cast<float>(double(f) / n);
    return n;
}
