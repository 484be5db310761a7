#include "core/fast_candidates.h"

#include "tilelib/tile_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The measure's weight per packed sample: the 52 grid samples of non-zero CircleMask weight in
// grid order, then ci1 with weight 1. Their sum is 425.
struct SampleOrder {
    int gridIndex[65];  // ci64 index, or -1 for ci1
    int weight[65];
    int count = 0;
};

constexpr SampleOrder makeSampleOrder()
{
    SampleOrder o{};
    for (int k = 0; k < 64; ++k)
        if (CircleMask[k] != 0) {
            o.gridIndex[o.count] = k;
            o.weight[o.count] = CircleMask[k];
            ++o.count;
        }
    o.gridIndex[o.count] = -1;
    o.weight[o.count] = 1;
    ++o.count;
    return o;
}

constexpr SampleOrder kSamples = makeSampleOrder();
static_assert(kSamples.count == 53 && kSamples.count * 3 <= kPackedLength);
constexpr int64_t kWeightSum = kCircleMaskSum + 1;

const Trgba& sampleColour(const TimgColorInfo& s, int i)
{
    const int k = kSamples.gridIndex[i];
    return k < 0 ? s.ci1.rgba : s.ci64[k].rgba;
}

// Calls f(sample index, weight, {r, g, b}) for each packed sample of a signature.
template <typename F> void forEachSample(const TimgColorInfo& signature, F&& f)
{
    for (int i = 0; i < kSamples.count; ++i) {
        const Trgba& c = sampleColour(signature, i);
        const int rgb[3] = {c.r, c.g, c.b};
        f(i, kSamples.weight[i], rgb);
    }
}

// The six moments of a signature from its weighted channel sums and sums of squares:
// sqrt(W) x mean and sqrt(spread) per channel (see the header), formed in double.
void momentsOf(const int64_t sum[3], const int64_t sumOfSquares[3], float moments[kMoments])
{
    const double rootW = std::sqrt(double(kWeightSum));
    for (int ch = 0; ch < 3; ++ch) {
        const int64_t spreadTimesW = kWeightSum * sumOfSquares[ch] - sum[ch] * sum[ch];  // exact, >= 0
        moments[ch] = static_cast<float>(double(sum[ch]) / rootW);
        moments[3 + ch] = static_cast<float>(std::sqrt(double(spreadTimesW) / double(kWeightSum)));
    }
}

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

// A squared distance of moments made safe to compare with whole differences. The moments are
// floats (relative error 6e-8, at most about 3e-4 absolute), so the computed distance may exceed
// the true one by up to about 3e-3 x its root plus 4e-7 x itself; the margin is larger for every
// size. The comparisons themselves are made in double: differences above 2^24 are not exact in a float.
Float4 conservative(Float4 squaredDistance)
{
    return squaredDistance * splat(1.0f - 1e-5f) - splat(1.0f);
}

// Entries ordered by (diff, tile index): the order of the full candidate list.
bool rankedBefore(int diffA, int tileA, int diffB, int tileB)
{
    return diffA < diffB || (diffA == diffB && tileA < tileB);
}

}  // namespace

CellProbe makeCellProbe(const TimgColorInfo& signature)
{
    CellProbe p{};
    int64_t sum[3] = {}, sumOfSquares[3] = {};
    forEachSample(signature, [&](int i, int w, const int rgb[3]) {
        for (int ch = 0; ch < 3; ++ch) {
            p.weighted[3 * i + ch] = static_cast<int16_t>(w * rgb[ch]);
            sum[ch] += int64_t(w) * rgb[ch];
            sumOfSquares[ch] += int64_t(w) * rgb[ch] * rgb[ch];
        }
    });
    p.selfTerm = sumOfSquares[0] + sumOfSquares[1] + sumOfSquares[2];
    momentsOf(sum, sumOfSquares, p.moments);
    return p;
}

PackedTiles::PackedTiles(const TTilelib& lib)
    : count_(std::clamp(lib.Count, 0, kTileSlots)),
      paddedCount_((count_ + 3) / 4 * 4),
      values_(static_cast<size_t>(count_) * kRotations * kPackedLength, 0),
      selfTerms_(static_cast<size_t>(count_) * kRotations),
      // Padding tiles get an empty range far away, so their bounds are huge and never used.
      boxLow_(static_cast<size_t>(kMoments) * paddedCount_, 1e9f),
      boxHigh_(static_cast<size_t>(kMoments) * paddedCount_, 1e9f)
{
    for (int t = 0; t < count_; ++t) {
        float moments[kMoments][kRotations];
        for (int k = 0; k < kRotations; ++k) {
            int16_t* v = &values_[slot(t, k) * kPackedLength];
            int64_t sum[3] = {}, sumOfSquares[3] = {};
            forEachSample(lib.items[t].ICinfo[1 + k], [&](int i, int w, const int rgb[3]) {
                for (int ch = 0; ch < 3; ++ch) {
                    v[3 * i + ch] = static_cast<int16_t>(rgb[ch]);
                    sum[ch] += int64_t(w) * rgb[ch];
                    sumOfSquares[ch] += int64_t(w) * rgb[ch] * rgb[ch];
                }
            });
            selfTerms_[slot(t, k)] = sumOfSquares[0] + sumOfSquares[1] + sumOfSquares[2];
            float turned[kMoments];
            momentsOf(sum, sumOfSquares, turned);
            for (int i = 0; i < kMoments; ++i) moments[i][k] = turned[i];
        }
        for (int i = 0; i < kMoments; ++i) {
            const auto [low, high] = std::minmax_element(std::begin(moments[i]), std::end(moments[i]));
            boxLow_[static_cast<size_t>(i) * paddedCount_ + t] = *low;
            boxHigh_[static_cast<size_t>(i) * paddedCount_ + t] = *high;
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

void PackedTiles::tileBounds(const CellProbe& probe, float* bounds) const
{
    for (int t = 0; t < paddedCount_; t += 4) {
        Float4 sum = {};
        for (int i = 0; i < kMoments; ++i) {
            const Float4 p = splat(probe.moments[i]);
            const Float4 low = load4(&boxLow_[static_cast<size_t>(i) * paddedCount_ + t]);
            const Float4 high = load4(&boxHigh_[static_cast<size_t>(i) * paddedCount_ + t]);
            const Float4 gap = max4(max4(low - p, p - high), Float4{});
            sum += gap * gap;
        }
        store4(bounds + t, conservative(sum));
    }
}

int PackedTiles::rank(const CellProbe& probe, const uint8_t* eligible, int keep,
                      TGoodTileList::Entry* out) const
{
    float bounds[kTileSlots + 3];
    tileBounds(probe, bounds);

    // The `keep` best-bounded eligible tiles are measured first, so the worst kept difference is
    // tight from the start and most other tiles fail their bound. Any evaluation order gives the
    // same list: it is keyed by (difference, tile index), and a tile is skipped only when its
    // bound exceeds the worst kept difference (an equal difference from a lower index would enter).
    int seeds[TGoodTileList::kCapacity];
    int seedCount = 0, n = 0;
    for (int t = 0; t < count_; ++t) {
        if (!eligible[t]) continue;
        ++n;
        if (seedCount == keep && bounds[t] >= bounds[seeds[keep - 1]]) continue;
        int pos = seedCount < keep ? seedCount++ : keep - 1;
        for (; pos > 0 && bounds[seeds[pos - 1]] > bounds[t]; --pos) seeds[pos] = seeds[pos - 1];
        seeds[pos] = t;
    }

    int m = 0;  // entries in out, sorted
    const auto consider = [&](int t) {
        const bool full = m == seedCount;
        if (full && double(bounds[t]) > double(out[m - 1].diff)) return;
        int diff[kRotations];
        differences(probe, t, diff);
        int rotation = 0;  // the first of the smallest: ties keep the smaller rotation id
        for (int k = 1; k < kRotations; ++k)
            if (diff[k] < diff[rotation]) rotation = k;
        const int d = diff[rotation];
        if (full && !rankedBefore(d, t, out[m - 1].diff, out[m - 1].tileid)) return;
        int pos = full ? m - 1 : m++;  // a full list drops its last entry
        for (; pos > 0 && rankedBefore(d, t, out[pos - 1].diff, out[pos - 1].tileid); --pos) out[pos] = out[pos - 1];
        out[pos] = {t, rotation, d};
    };
    for (int i = 0; i < seedCount; ++i) consider(seeds[i]);
    for (int i = 0; i < seedCount; ++i) bounds[seeds[i]] = INFINITY;  // measured already
    for (int t = 0; t < count_; ++t)
        if (eligible[t]) consider(t);
    return n;
}
