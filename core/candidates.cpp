#include "core/candidates.h"

#include "base/errors.h"
#include "core/dither_spread.h"
#include "core/fast_candidates.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif


namespace {

// A tile id the library holds, or a CorvaneError naming it: assigning or measuring against a
// tile outside the library would read beyond its items.
template <typename Library> auto& heldTile(Library& lib, int tileId)
{
    if (tileId < 0 || tileId >= std::min(lib.Count, kTileSlots))
        throw CorvaneError(QStringLiteral("tile %1 is not in the library of %2 tiles").arg(tileId).arg(lib.Count));
    return lib.items[tileId];
}

// Four values side by side; the compiler turns the arithmetic into vector instructions.
using Double4 = double __attribute__((vector_size(32)));
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

// Limits truncated sums to 0..255, as bytes.
Trgba limitToBytes(Int4 v)
{
    v = v < 0 ? Int4{} : v;
    v = v > 255 ? Int4{255, 255, 255, 255} : v;
    return {uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3])};
}

// A colour's r, g, b moved by the channel errors times the weight (`moves`, exact in double):
// each sum formed in double, handed on as a single, truncated toward zero and limited to
// 0..255. `a` is carried through unchanged (its move is 0).
Trgba shiftColour(const Trgba& c, const Double4& moves)
{
    const Double4 sums = Double4{double(c.r), double(c.g), double(c.b), double(c.a)} + moves;
    return limitToBytes(__builtin_convertvector(__builtin_convertvector(sums, Float4), Int4));
}

// The same when every move is exact in a single (DitherLevel 1 gives sixteenths): the sum of a
// byte and such a move is then rounded once either way, so single arithmetic gives the same bytes.
Trgba shiftColourBySingles(const Trgba& c, const Float4& moves)
{
    const Float4 sums = Float4{float(c.r), float(c.g), float(c.b), float(c.a)} + moves;
    return limitToBytes(__builtin_convertvector(sums, Int4));
}

template <typename Moves, typename Shift>
void shiftSamplesBy(TimgColorInfo& target, const Moves& moves, Shift&& shift)
{
    const Trgba one = shift(target.ci1.rgba, moves);
    target.ci1.rgba = MakeRgba(one.r, one.g, one.b, 255);
    for (TColorInfo15& sample : target.ci64) {
        sample.rgba = shift(sample.rgba, moves);
        sample.rgb = MakeAlphaColor(sample.rgba.r, sample.rgba.g, sample.rgba.b, sample.rgba.a);
    }
}

#ifdef __SSE2__
// shiftSamplesBy(target, moves, shiftColourBySingles) for the grid, four samples at a time.
void shiftGridBySingles(TimgColorInfo& target, const Float4& moves)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128 m = _mm_setr_ps(moves[0], moves[1], moves[2], moves[3]);
    const auto shifted = [&](__m128i widened) {  // one sample's r, g, b, a as 32-bit values
        return _mm_cvttps_epi32(_mm_add_ps(_mm_cvtepi32_ps(widened), m));
    };
    for (int k = 0; k < 64; k += 4) {
        uint32_t in[4];
        for (int j = 0; j < 4; ++j) std::memcpy(&in[j], &target.ci64[k + j].rgba, 4);
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
        // Saturating packs limit to 0..255 exactly as TruncToByte does after the truncation.
        const __m128i rgba = _mm_packus_epi16(
            _mm_packs_epi32(shifted(_mm_unpacklo_epi16(low, zero)), shifted(_mm_unpackhi_epi16(low, zero))),
            _mm_packs_epi32(shifted(_mm_unpacklo_epi16(high, zero)), shifted(_mm_unpackhi_epi16(high, zero))));
        // rgb is rgba with r and b swapped (alpha in the top byte, blue in the lowest).
        const __m128i rgb = _mm_or_si128(
            _mm_and_si128(rgba, _mm_set1_epi32(int32_t(0xFF00FF00u))),
            _mm_or_si128(_mm_and_si128(_mm_slli_epi32(rgba, 16), _mm_set1_epi32(0x00FF0000)),
                         _mm_and_si128(_mm_srli_epi32(rgba, 16), _mm_set1_epi32(0x000000FF))));
        uint32_t outRgba[4], outRgb[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(outRgba), rgba);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(outRgb), rgb);
        for (int j = 0; j < 4; ++j) {
            std::memcpy(&target.ci64[k + j].rgba, &outRgba[j], 4);
            target.ci64[k + j].rgb = outRgb[j];
        }
    }
}
#endif

// The error spreading of ShiftSignature64, in place: ci1 rgba and every ci64 rgba move, and each
// ci64 rgb follows its rgba (even where the error is 0: after sampling, rgb still holds the
// colour before the saturation step).
void shiftSamples(TimgColorInfo& target, int dr, int dg, int db, float w)
{
    const Double4 moves{double(dr) * double(w), double(dg) * double(w), double(db) * double(w), 0.0};
    const Float4 singleMoves = __builtin_convertvector(moves, Float4);
    const Double4 roundTrip = __builtin_convertvector(singleMoves, Double4);
    if (roundTrip[0] == moves[0] && roundTrip[1] == moves[1] && roundTrip[2] == moves[2]) {
#ifdef __SSE2__
        const Trgba one = shiftColourBySingles(target.ci1.rgba, singleMoves);
        target.ci1.rgba = MakeRgba(one.r, one.g, one.b, 255);
        shiftGridBySingles(target, singleMoves);
#else
        shiftSamplesBy(target, singleMoves, shiftColourBySingles);
#endif
    } else {
        shiftSamplesBy(target, moves, shiftColour);
    }
}

// The colour error of a cell against its tile's unturned signature, measured on ci1.
struct ColourError {
    int dr, dg, db;
};

ColourError colourError(const TimgColorInfo& source, const TimgColorInfo& tile)
{
    return {source.ci1.rgba.r - tile.ci1.rgba.r, source.ci1.rgba.g - tile.ci1.rgba.g,
            source.ci1.rgba.b - tile.ci1.rgba.b};
}

}  // namespace

void GetGoodTileList(const SearchContext& ctx, const TCell& cell, TGoodTileList& gtl, bool bypassAC)
{
    gtl.clear();
    const PackedTiles tiles(ctx.lib, ctx.wideVectors);
    uint8_t eligible[kTileSlots];
    for (int t = 0; t < tiles.count(); ++t)
        eligible[t] = ctx.lib.ItemEnable[t] && (bypassAC || TileAvailabilityCheck(ctx, cell, t));
    const int n = tiles.rank(makeCellProbe(cell.ICinfo), eligible, TGoodTileList::kCapacity, gtl.Tiles);
    gtl.Count = std::min(n, TGoodTileList::kCapacity);
}

bool TileAvailabilityCheck(const SearchContext& ctx, const TCell& cell, int tileid)
{
    if (UseLimitReached(ctx, tileid, heldTile(ctx.lib, tileid).UseCount)) return false;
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
    const ColourError e = colourError(source, tile);
    TimgColorInfo shifted = target;
    shiftSamples(shifted, e.dr, e.dg, e.db, w);
    return shifted;
}

void Cell_SetDither_R(const SearchContext& ctx, int x, int y)
{
    if (!ctx.opt.Dither) return;
    auto& cells = ctx.project.Cells;
    const TCell& cell = cells[y][x];
    const ColourError e = colourError(cell.ICinfo, heldTile(ctx.lib, cell.TileID).ICinfo[0]);
    DitherTarget targets[8];
    const int n = GridDitherTargets(ctx, x, y, targets);
    for (int i = 0; i < n; ++i) shiftSamples(targets[i].cell->ICinfo, e.dr, e.dg, e.db, targets[i].weight);
}

void Cell_SetDither_addonR(const SearchContext& ctx, int ID)
{
    if (!ctx.opt.Dither) return;
    DitherTarget targets[2];
    const int n = AddonDitherTargets(ctx, ID, targets);  // first: it allocates the entries it names
    const TCell& cell = ctx.project.addon(ID);
    const ColourError e = colourError(cell.ICinfo, heldTile(ctx.lib, cell.TileID).ICinfo[0]);
    for (int i = 0; i < n; ++i) shiftSamples(targets[i].cell->ICinfo, e.dr, e.dg, e.db, targets[i].weight);
}
