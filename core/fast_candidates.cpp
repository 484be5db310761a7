#include "core/fast_candidates.h"

#include "tilelib/tile_library.h"

#include <algorithm>
#include <climits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CORVANE_X86 1
#endif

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

// The dot products: sum over the packed vectors of a[i] * b[i], exact in 32 bits since
// |a| <= 2550 and 0 <= b <= 255.
#ifndef CORVANE_X86
int32_t dotScalar(const int16_t* a, const int16_t* b)
{
    int32_t sum = 0;
    for (int i = 0; i < kPackedLength; ++i) sum += int32_t(a[i]) * b[i];
    return sum;
}
#else
int32_t dotSse2(const int16_t* a, const int16_t* b)
{
    __m128i acc0 = _mm_setzero_si128(), acc1 = _mm_setzero_si128();
    for (int i = 0; i < kPackedLength; i += 16) {
        const __m128i a0 = _mm_load_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i a1 = _mm_load_si128(reinterpret_cast<const __m128i*>(a + i + 8));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 8));
        acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(a0, b0));
        acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(a1, b1));
    }
    __m128i acc = _mm_add_epi32(acc0, acc1);
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(acc);
}

__attribute__((target("avx2"))) int32_t dotAvx2(const int16_t* a, const int16_t* b)
{
    __m256i acc0 = _mm256_setzero_si256(), acc1 = _mm256_setzero_si256();
    for (int i = 0; i < kPackedLength; i += 32) {
        const __m256i a0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(a + i));
        const __m256i a1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(a + i + 16));
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i + 16));
        acc0 = _mm256_add_epi32(acc0, _mm256_madd_epi16(a0, b0));
        acc1 = _mm256_add_epi32(acc1, _mm256_madd_epi16(a1, b1));
    }
    const __m256i acc = _mm256_add_epi32(acc0, acc1);
    __m128i s = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(1, 0, 3, 2)));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(s);
}
#endif

using DotFunction = int32_t (*)(const int16_t*, const int16_t*);

// Wider vectors when the processor has them; the shipped build assumes only the baseline set.
DotFunction chooseDot()
{
#ifdef CORVANE_X86
    __builtin_cpu_init();  // this runs among the static constructors, before the runtime does it
    if (__builtin_cpu_supports("avx2")) return dotAvx2;
    return dotSse2;
#else
    return dotScalar;
#endif
}

const DotFunction dot = chooseDot();

int64_t square(int64_t x) { return x * x; }

// Distance of v from the interval [low, high], 0 inside.
int64_t outside(int64_t v, int64_t low, int64_t high)
{
    return v < low ? low - v : (v > high ? v - high : 0);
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
    for (int i = 0; i < kSamples.count; ++i) {
        const Trgba& c = sampleColour(signature, i);
        const int w = kSamples.weight[i];
        const int v[3] = {c.r, c.g, c.b};
        for (int ch = 0; ch < 3; ++ch) {
            p.weighted[3 * i + ch] = static_cast<int16_t>(w * v[ch]);
            p.selfTerm += int64_t(w) * v[ch] * v[ch];
            p.channelSum[ch] += int64_t(w) * v[ch];
        }
    }
    return p;
}

PackedTiles::PackedTiles(const TTilelib& lib)
    : count_(std::clamp(lib.Count, 0, kTileSlots)),
      values_(static_cast<size_t>(count_) * kRotations * kPackedLength, 0),
      rotations_(static_cast<size_t>(count_) * kRotations),
      boxes_(static_cast<size_t>(count_))
{
    for (int t = 0; t < count_; ++t) {
        TileBox& box = boxes_[t];
        for (int ch = 0; ch < 3; ++ch) {
            box.low[ch] = INT64_MAX;
            box.high[ch] = INT64_MIN;
        }
        for (int k = 0; k < kRotations; ++k) {
            const TimgColorInfo& sig = lib.items[t].ICinfo[1 + k];
            int16_t* v = &values_[(static_cast<size_t>(t) * kRotations + k) * kPackedLength];
            Rotation& rot = rotations_[static_cast<size_t>(t) * kRotations + k];
            rot = {};
            for (int i = 0; i < kSamples.count; ++i) {
                const Trgba& c = sampleColour(sig, i);
                const int w = kSamples.weight[i];
                const int ch3[3] = {c.r, c.g, c.b};
                for (int ch = 0; ch < 3; ++ch) {
                    v[3 * i + ch] = static_cast<int16_t>(ch3[ch]);
                    rot.selfTerm += int64_t(w) * ch3[ch] * ch3[ch];
                    rot.channelSum[ch] += int64_t(w) * ch3[ch];
                }
            }
            for (int ch = 0; ch < 3; ++ch) {
                box.low[ch] = std::min(box.low[ch], rot.channelSum[ch]);
                box.high[ch] = std::max(box.high[ch], rot.channelSum[ch]);
            }
        }
    }
}

int PackedTiles::difference(const CellProbe& probe, int t, int k) const
{
    const Rotation& rot = rotations_[static_cast<size_t>(t) * kRotations + k];
    return static_cast<int>(probe.selfTerm + rot.selfTerm - 2 * int64_t(dot(probe.weighted, values(t, k))));
}

int PackedTiles::rank(const CellProbe& probe, const uint8_t* eligible, int keep,
                      TGoodTileList::Entry* out) const
{
    // Bounds are kept multiplied by the weight sum, so every comparison is exact in integers:
    // difference >= bound / kWeightSum, hence bound > diff * kWeightSum proves difference > diff.
    struct Candidate {
        int64_t bound;
        int tile;
    };
    Candidate candidates[kTileSlots];
    int n = 0;
    for (int t = 0; t < count_; ++t) {
        if (!eligible[t]) continue;
        const TileBox& box = boxes_[t];
        int64_t bound = 0;
        for (int ch = 0; ch < 3; ++ch)
            bound += square(outside(probe.channelSum[ch], box.low[ch], box.high[ch]));
        candidates[n++] = {bound, t};
    }
    if (n == 0) return 0;
    const int kept = std::min(keep, n);

    // The best-bounded tiles first, so the worst kept difference tightens early and the rest
    // mostly fail their bound. Any evaluation order gives the same list: it is keyed by
    // (difference, tile index), and a tile is only skipped when it provably ranks after the worst kept.
    if (n > kept)
        std::nth_element(candidates, candidates + kept, candidates + n,
                         [](const Candidate& a, const Candidate& b) { return a.bound < b.bound; });

    int m = 0;  // entries in out, sorted
    for (int i = 0; i < n; ++i) {
        const int t = candidates[i].tile;
        const bool full = m == kept;
        const int64_t limit = full ? int64_t(out[m - 1].diff) * kWeightSum : INT64_MAX;
        if (candidates[i].bound > limit) continue;

        int best = INT_MAX, bestRotation = 0;
        for (int k = 0; k < kRotations; ++k) {
            const Rotation& rot = rotations_[static_cast<size_t>(t) * kRotations + k];
            int64_t bound = 0;
            for (int ch = 0; ch < 3; ++ch) bound += square(probe.channelSum[ch] - rot.channelSum[ch]);
            // A rotation that cannot reach the list, or cannot beat a smaller rotation id of
            // this tile (an equal difference keeps the smaller id), is not worth its product.
            if (bound > limit || (best != INT_MAX && bound >= int64_t(best) * kWeightSum)) continue;
            const int d = difference(probe, t, k);
            if (d < best) {
                best = d;
                bestRotation = k;
            }
        }
        if (best == INT_MAX) continue;
        if (full && !rankedBefore(best, t, out[m - 1].diff, out[m - 1].tileid)) continue;

        int pos = full ? m - 1 : m;  // a full list drops its last entry
        while (pos > 0 && rankedBefore(best, t, out[pos - 1].diff, out[pos - 1].tileid)) {
            out[pos] = out[pos - 1];
            --pos;
        }
        out[pos] = {t, bestRotation, best};
        if (!full) ++m;
    }
    return n;
}
