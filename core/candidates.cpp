#include "core/candidates.h"

#include "core/errors.h"
#include "core/fast_candidates.h"

#include <cmath>

namespace {

// A tile id the library holds, or a CorvaneError naming it: assigning or measuring against a
// tile outside the library would read beyond its items.
template <typename Library> auto& heldTile(Library& lib, int tileId)
{
    if (tileId < 0 || tileId >= std::min(lib.Count, kTileSlots))
        throw CorvaneError(QStringLiteral("tile %1 is not in the library of %2 tiles").arg(tileId).arg(lib.Count));
    return lib.items[tileId];
}

// Truncated toward zero, then limited to 0..255.
uint8_t TruncToByte(float v)
{
    const float t = std::trunc(v);
    return t <= 0.0f ? 0 : (t >= 255.0f ? 255 : static_cast<uint8_t>(t));
}

// The channel moved by the error times the weight; the sum in double, handed on as a single.
uint8_t shiftChannel(uint8_t value, int error, float w)
{
    return TruncToByte(static_cast<float>(double(value) + double(error) * double(w)));
}

}  // namespace

void GetGoodTileList(const SearchContext& ctx, const TCell& cell, TGoodTileList& gtl, bool bypassAC)
{
    gtl.clear();
    const PackedTiles tiles(ctx.lib);
    uint8_t eligible[kTileSlots];
    for (int t = 0; t < tiles.count(); ++t)
        eligible[t] = ctx.lib.ItemEnable[t] && (bypassAC || TileAvailabilityCheck(ctx, cell, t));
    const int n = tiles.rank(makeCellProbe(cell.ICinfo), eligible, TGoodTileList::kCapacity, gtl.Tiles);
    gtl.Count = std::min(n, TGoodTileList::kCapacity);
}

bool TileAvailabilityCheck(const SearchContext& ctx, const TCell& cell, int tileid)
{
    if (ctx.opt.LimitMaxCount && heldTile(ctx.lib, tileid).UseCount >= ctx.opt.MaxCount) return false;
    if (!ctx.opt.LimitRepeatRadius) return true;
    bool repeated = false;
    forEachRepeatNeighbour(ctx, cell, [&](int neighbourTile) { repeated = repeated || neighbourTile == tileid; });
    return !repeated;
}

void Cell_SetTile(const SearchContext& ctx, TCell& cell, int TileID)
{
    TTileItem& tile = heldTile(ctx.lib, TileID);
    cell.TileID = TileID;
    ++tile.UseCount;
}

void Cell_SetTile_R(const SearchContext& ctx, TCell& cell, int TileID, int Rid)
{
    Cell_SetTile(ctx, cell, TileID);
    cell.Rotate = RotationRadians(Rid);
}

TimgColorInfo ShiftSignature64(const TimgColorInfo& source, const TimgColorInfo& tile,
                               const TimgColorInfo& target, float w)
{
    const int dr = source.ci1.rgba.r - tile.ci1.rgba.r;
    const int dg = source.ci1.rgba.g - tile.ci1.rgba.g;
    const int db = source.ci1.rgba.b - tile.ci1.rgba.b;
    TimgColorInfo shifted = target;
    const Trgba& c1 = target.ci1.rgba;
    shifted.ci1.rgba = MakeRgba(shiftChannel(c1.r, dr, w), shiftChannel(c1.g, dg, w), shiftChannel(c1.b, db, w), 255);
    for (TColorInfo15& sample : shifted.ci64) {
        Trgba& c = sample.rgba;
        c.r = shiftChannel(c.r, dr, w);
        c.g = shiftChannel(c.g, dg, w);
        c.b = shiftChannel(c.b, db, w);
        sample.rgb = MakeAlphaColor(c.r, c.g, c.b, c.a);
    }
    return shifted;
}

void Cell_SetDither_R(const SearchContext& ctx, int x, int y)
{
    if (!ctx.opt.Dither) return;
    auto& cells = ctx.project.Cells;
    const TCell& cell = cells[y][x];
    const TimgColorInfo& tileSignature = heldTile(ctx.lib, cell.TileID).ICinfo[0];
    const int Hcc = ctx.project.cfg.Hcc, Vcc = ctx.project.cfg.Vcc;
    const auto spread = [&](TCell& target, int sixteenths) {
        const float w = static_cast<float>(double(ctx.opt.DitherLevel) * sixteenths / 16.0);
        target.ICinfo = ShiftSignature64(cell.ICinfo, tileSignature, target.ICinfo, w);
    };
    // Floyd-Steinberg: the error flows right and down, into the cells a scan-line pass meets later.
    if (x + 1 < Hcc) spread(cells[y][x + 1], 7);
    if (x >= 1 && y + 1 < Vcc) spread(cells[y + 1][x - 1], 3);
    if (y + 1 < Vcc) spread(cells[y + 1][x], 5);
    if (x + 1 < Hcc && y + 1 < Vcc) spread(cells[y + 1][x + 1], 1);
}

void Cell_SetDither_addonR(const SearchContext& ctx, int ID)
{
    if (!ctx.opt.Dither || ID + 1 >= ctx.project.cfg.AddonTilesCount) return;
    TCell& next = ctx.project.addon(ID + 1);  // first: allocating it may move the entries
    const TCell& cell = ctx.project.addon(ID);
    const TimgColorInfo& tileSignature = heldTile(ctx.lib, cell.TileID).ICinfo[0];
    next.ICinfo = ShiftSignature64(cell.ICinfo, tileSignature, next.ICinfo, ctx.opt.DitherLevel);
}
