#include "core/fast_candidates.h"

#include "core/moment_bounds.h"
#include "tilelib/tile_library.h"

#include <algorithm>
#include <cmath>

namespace {

static_assert(kMeasuredSamples * 3 <= kPackedLength);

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

PackedTiles::PackedTiles(const TTilelib& lib, bool wideVectors)
    : wide_(wideVectors && wideVectorsAvailable()),
      count_(std::clamp(lib.Count, 0, kTileSlots)),
      paddedCount_((count_ + 7) / 8 * 8),
      values_(static_cast<size_t>(count_) * kRotations * kPackedLength, 0),
      selfTerms_(static_cast<size_t>(count_) * kRotations),
      // Padding tiles get an empty range far away, so their bounds are huge and never used.
      coarseMid_(size_t(kCoarseMoments) * paddedCount_, 1e9f),
      coarseHalf_(size_t(kCoarseMoments) * paddedCount_, 0.0f),
      fineBoxes_(static_cast<size_t>(count_))
{
    for (int t = 0; t < count_; ++t) {
        FineBoxes& fine = fineBoxes_[t];
        std::fill(&fine.low[0][0], &fine.low[0][0] + kTurnGroups * kFineMoments, INFINITY);
        std::fill(&fine.high[0][0], &fine.high[0][0] + kTurnGroups * kFineMoments, -INFINITY);
        float coarseLow[kCoarseMoments], coarseHigh[kCoarseMoments];
        std::fill(coarseLow, coarseLow + kCoarseMoments, INFINITY);
        std::fill(coarseHigh, coarseHigh + kCoarseMoments, -INFINITY);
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
                coarseLow[i] = std::min(coarseLow[i], m.coarse[i]);
                coarseHigh[i] = std::max(coarseHigh[i], m.coarse[i]);
            }
            for (int i = 0; i < kFineMoments; ++i) {
                fine.low[g][i] = std::min(fine.low[g][i], m.fine[i]);
                fine.high[g][i] = std::max(fine.high[g][i], m.fine[i]);
            }
        }
        // The coarse box as centre and half width, widened so that in floats it still holds the
        // whole range: the bound only ever shrinks.
        for (int i = 0; i < kCoarseMoments; ++i) {
            const double mid = (double(coarseLow[i]) + coarseHigh[i]) / 2, half = (double(coarseHigh[i]) - coarseLow[i]) / 2;
            const float midF = static_cast<float>(mid);
            coarseMid_[coarseSlot(i, t)] = midF;
            coarseHalf_[coarseSlot(i, t)] = std::nextafter(static_cast<float>(half + std::abs(midF - mid)), INFINITY);
        }
    }
}

void PackedTiles::differences(const CellProbe& probe, int t, int diff[kRotations]) const
{
    int32_t crossTerms[kRotations];
    packedDots(wide_, probe.weighted, &values_[slot(t, 0) * kPackedLength], crossTerms);
    for (int k = 0; k < kRotations; ++k)
        diff[k] = static_cast<int>(probe.selfTerm + selfTerms_[slot(t, k)] - 2 * int64_t(crossTerms[k]));
}

__attribute__((target_clones("avx2", "default")))
void PackedTiles::coarseBounds(const CellProbe& probe, float* bounds) const
{
    coarseBoxBounds(wide_, probe.moments.coarse, coarseMid_.data(), coarseHalf_.data(), paddedCount_, bounds);
}

bool PackedTiles::fineBoundExceeds(const CellProbe& probe, int t, float limit) const
{
    const FineBoxes& box = fineBoxes_[t];
    return fineBoxesExceed(wide_, probe.moments.fine, box.low, box.high, kTurnGroups, limit);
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
    float bounds[kTileSlots + 7];
    coarseBounds(probe, bounds);

    // The `keep` best-bounded tiles are measured first, so the worst kept difference is tight
    // from the start and most other tiles fail their bounds. Any evaluation order gives the same
    // list: it is keyed by (difference, tile index), and a tile is skipped only when a bound
    // exceeds the worst kept difference (an equal difference from a lower index would enter).
    int seeds[TGoodTileList::kCapacity];
    int n = 0, seedCount = 0;
    float seedLimit = INFINITY;  // the worst seed's bound, once there are `keep` seeds
    for (int t = 0; t < count_; ++t) {
        if (!eligible[t]) {
            bounds[t] = INFINITY;  // never measured
            continue;
        }
        ++n;
        const float b = bounds[t];
        if (b >= seedLimit) continue;
        int pos = seedCount < keep ? seedCount++ : keep - 1;
        for (; pos > 0 && bounds[seeds[pos - 1]] > b; --pos) seeds[pos] = seeds[pos - 1];
        seeds[pos] = t;
        if (seedCount == keep) seedLimit = bounds[seeds[keep - 1]];
    }
    if (n == 0) return 0;
    const int kept = seedCount;  // min(keep, n)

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
        if (bounds[t] > limit || fineBoundExceeds(probe, t, limit)) continue;
        int d;
        const int rotation = bestRotation(probe, t, d);
        if (!rankedBefore(d, t, out[kept - 1].diff, out[kept - 1].tileid)) continue;
        insert(t, rotation, d);
        limit = ceilingFloat(out[kept - 1].diff);
    }
    return n;
}
