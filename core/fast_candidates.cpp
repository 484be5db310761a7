#include "core/fast_candidates.h"

#include "tilelib/tile_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

static_assert(kMeasuredSamples * 3 <= kPackedLength);

// Four floats side by side; GCC and Clang turn the arithmetic into vector instructions of the
// baseline set (SSE2 on x86-64).
using Float4 = float __attribute__((vector_size(16)));

Float4 load4(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }
Float4 splat(float x) { return Float4{x, x, x, x}; }
Float4 max4(Float4 a, Float4 b) { return a > b ? a : b; }

// Squared distances from p to the boxes [low, high], four coordinates at a time.
Float4 boxGapSquared(Float4 p, Float4 low, Float4 high)
{
    const Float4 gap = max4(max4(low - p, p - high), Float4{});
    return gap * gap;
}

// The smallest float not below a whole difference: a bound above it is above the difference,
// though differences above 2^24 are not exact in a float.
float ceilingFloat(int diff)
{
    const float f = static_cast<float>(diff);
    return double(f) < double(diff) ? std::nextafter(f, INFINITY) : f;
}

// Entries ordered by (diff, tile index): the order of the full candidate list.
bool rankedBefore(int diffA, int tileA, int diffB, int tileB)
{
    return diffA < diffB || (diffA == diffB && tileA < tileB);
}

// Calls f(sample index, weight, {r, g, b}) for each measured sample of a signature.
template <typename F> void forEachSample(const TimgColorInfo& signature, F&& f)
{
    for (int i = 0; i < kMeasuredSamples; ++i) {
        const MeasuredSample& s = measuredSample(i);
        const Trgba& c = s.gridIndex < 0 ? signature.ci1.rgba : signature.ci64[s.gridIndex].rgba;
        const int rgb[3] = {c.r, c.g, c.b};
        f(i, s.weight, rgb);
    }
}

}  // namespace

CellProbe makeCellProbe(const TimgColorInfo& signature)
{
    CellProbe p{};
    forEachSample(signature, [&](int i, int w, const int rgb[3]) {
        for (int ch = 0; ch < 3; ++ch) {
            p.weighted[3 * i + ch] = static_cast<int16_t>(w * rgb[ch]);
            p.selfTerm += int64_t(w) * rgb[ch] * rgb[ch];
        }
    });
    p.moments = signatureMoments(signature);
    return p;
}

PackedTiles::PackedTiles(const TTilelib& lib)
    : count_(std::clamp(lib.Count, 0, kTileSlots)),
      paddedCount_((count_ + 3) / 4 * 4),
      values_(static_cast<size_t>(count_) * kRotations * kPackedLength, 0),
      selfTerms_(static_cast<size_t>(count_) * kRotations),
      // Padding tiles get an empty range far away, so their bounds are huge and never used.
      coarseLow_(size_t(kCoarseMoments) * paddedCount_, 1e9f),
      coarseHigh_(size_t(kCoarseMoments) * paddedCount_, 1e9f),
      fineBoxes_(static_cast<size_t>(count_))
{
    for (int t = 0; t < count_; ++t) {
        FineBoxes& fine = fineBoxes_[t];
        std::fill(&fine.low[0][0], &fine.low[0][0] + kTurnGroups * kFineMoments, INFINITY);
        std::fill(&fine.high[0][0], &fine.high[0][0] + kTurnGroups * kFineMoments, -INFINITY);
        for (int i = 0; i < kCoarseMoments; ++i) {
            coarseLow_[coarseSlot(i, t)] = INFINITY;
            coarseHigh_[coarseSlot(i, t)] = -INFINITY;
        }
        for (int k = 0; k < kRotations; ++k) {
            const TimgColorInfo& turned = lib.items[t].ICinfo[1 + k];
            uint8_t* v = &values_[slot(t, k) * kPackedLength];
            int64_t selfTerm = 0;
            forEachSample(turned, [&](int i, int w, const int rgb[3]) {
                for (int ch = 0; ch < 3; ++ch) {
                    v[3 * i + ch] = static_cast<uint8_t>(rgb[ch]);
                    selfTerm += int64_t(w) * rgb[ch] * rgb[ch];
                }
            });
            selfTerms_[slot(t, k)] = selfTerm;

            const SignatureMoments m = signatureMoments(turned);
            const int g = k % 3 == 0 ? 0 : 1;
            for (int i = 0; i < kCoarseMoments; ++i) {
                coarseLow_[coarseSlot(i, t)] = std::min(coarseLow_[coarseSlot(i, t)], m.coarse[i]);
                coarseHigh_[coarseSlot(i, t)] = std::max(coarseHigh_[coarseSlot(i, t)], m.coarse[i]);
            }
            for (int i = 0; i < kFineMoments; ++i) {
                fine.low[g][i] = std::min(fine.low[g][i], m.fine[i]);
                fine.high[g][i] = std::max(fine.high[g][i], m.fine[i]);
            }
        }
    }
}

void PackedTiles::differences(const CellProbe& probe, int t, int diff[kRotations]) const
{
    int32_t crossTerms[kRotations];
    packedDots(probe.weighted, &values_[slot(t, 0) * kPackedLength], crossTerms);
    for (int k = 0; k < kRotations; ++k)
        diff[k] = static_cast<int>(probe.selfTerm + selfTerms_[slot(t, k)] - 2 * int64_t(crossTerms[k]));
}

void PackedTiles::coarseBounds(const CellProbe& probe, float* bounds) const
{
    for (int t = 0; t < paddedCount_; t += 4) {
        Float4 sum = {};
        for (int i = 0; i < kCoarseMoments; ++i)
            sum += boxGapSquared(splat(probe.moments.coarse[i]), load4(&coarseLow_[coarseSlot(i, t)]),
                                 load4(&coarseHigh_[coarseSlot(i, t)]));
        store4(bounds + t, conservativeBound(sum));
    }
}

float PackedTiles::fineBound(const CellProbe& probe, int t) const
{
    const FineBoxes& box = fineBoxes_[t];
    float nearest = INFINITY;
    for (int g = 0; g < kTurnGroups; ++g) {
        Float4 sum = {};
        for (int i = 0; i < kFineMoments; i += 4)
            sum += boxGapSquared(load4(&probe.moments.fine[i]), load4(&box.low[g][i]), load4(&box.high[g][i]));
        nearest = std::min(nearest, sum[0] + sum[1] + sum[2] + sum[3]);
    }
    return conservativeBound(nearest);
}

int PackedTiles::bestRotation(const CellProbe& probe, int t, int& diff) const
{
    int d[kRotations];
    differences(probe, t, d);
    int rotation = 0;  // the first of the smallest: ties keep the smaller rotation id
    for (int k = 1; k < kRotations; ++k)
        if (d[k] < d[rotation]) rotation = k;
    diff = d[rotation];
    return rotation;
}

int PackedTiles::rank(const CellProbe& probe, const uint8_t* eligible, int keep,
                      TGoodTileList::Entry* out) const
{
    float bounds[kTileSlots + 3];
    coarseBounds(probe, bounds);
    int n = 0;
    for (int t = 0; t < count_; ++t) {
        n += eligible[t] != 0;
        bounds[t] = eligible[t] ? bounds[t] : INFINITY;
    }
    if (n == 0) return 0;
    const int kept = std::min(keep, n);

    // The `kept` best-bounded tiles are measured first, so the worst kept difference is tight
    // from the start and most other tiles fail their bounds. Any evaluation order gives the same
    // list: it is keyed by (difference, tile index), and a tile is skipped only when a bound
    // exceeds the worst kept difference (an equal difference from a lower index would enter).
    int seeds[TGoodTileList::kCapacity];
    int seedCount = 0;
    float seedLimit = INFINITY;  // the worst seed's bound, once there are `kept` seeds
    for (int t = 0; t < count_; ++t) {
        const float b = bounds[t];
        if (b >= seedLimit) continue;  // also every ineligible tile
        int pos = seedCount < kept ? seedCount++ : kept - 1;
        for (; pos > 0 && bounds[seeds[pos - 1]] > b; --pos) seeds[pos] = seeds[pos - 1];
        seeds[pos] = t;
        if (seedCount == kept) seedLimit = bounds[seeds[kept - 1]];
    }

    int m = 0;  // entries in out, sorted
    const auto insert = [&](int t, int rotation, int d) {
        int pos = m < kept ? m++ : kept - 1;  // a full list drops its last entry
        for (; pos > 0 && rankedBefore(d, t, out[pos - 1].diff, out[pos - 1].tileid); --pos) out[pos] = out[pos - 1];
        out[pos] = {t, rotation, d};
    };
    for (int i = 0; i < kept; ++i) {
        int d;
        const int rotation = bestRotation(probe, seeds[i], d);
        insert(seeds[i], rotation, d);
        bounds[seeds[i]] = INFINITY;  // measured
    }
    float limit = ceilingFloat(out[kept - 1].diff);
    for (int t = 0; t < count_; ++t) {
        if (bounds[t] > limit || fineBound(probe, t) > limit) continue;
        int d;
        const int rotation = bestRotation(probe, t, d);
        if (!rankedBefore(d, t, out[kept - 1].diff, out[kept - 1].tileid)) continue;
        insert(t, rotation, d);
        limit = ceilingFloat(out[kept - 1].diff);
    }
    return n;
}
