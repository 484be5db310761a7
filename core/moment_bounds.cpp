/*
 * Computes lower bounds of the squared distance between a probe's moments and boxes of moments,
 * using generic vector types of four floats or, on x86 with AVX2, eight. The coarse pass writes
 * one bound per tile, reading boxes stored moment by moment as centre and half width. The fine
 * pass walks boxes given as low and high corners and stops at the first box whose bound is within
 * the limit. The public functions pick the width from the caller's `wide` flag. Off x86, the wide
 * versions run the four-float code.
 */
#include "core/moment_bounds.h"

#include "core/signature_dot.h"

#include <cstring>

namespace {

// Four or eight floats side by side; the compiler turns the arithmetic into vector
// instructions of the function's instruction set.
using Float4 = float __attribute__((vector_size(16)));
using Float8 = float __attribute__((vector_size(32)));

// Handles kLanes tiles at a time. For each moment, the distance to the interval is max(|p -
// centre| - half, 0), squared and summed; for example, p = 5, centre 3, half 1 adds 1, while p =
// 3.5 adds 0. Every step loads a full vector, so paddedCount must be a multiple of kLanes.
template <typename V>
__attribute__((always_inline)) inline void coarseKernel(const float* probe, const float* mid, const float* half,
                                                       int paddedCount, float* bounds)
{
    constexpr int kLanes = sizeof(V) / sizeof(float);
    V p[kCoarseMoments];
    // Adding a scalar to a zero vector broadcasts each probe moment to all lanes.
    for (int i = 0; i < kCoarseMoments; ++i) p[i] = V{} + probe[i];
    for (int t = 0; t < paddedCount; t += kLanes) {
        V sum = {};
        for (int i = 0; i < kCoarseMoments; ++i) {
            V centre, halfWidth;
            // The memcpy loads need no alignment of mid and half.
            std::memcpy(&centre, mid + i * paddedCount + t, sizeof centre);
            std::memcpy(&halfWidth, half + i * paddedCount + t, sizeof halfWidth);
            V gap = p[i] - centre;
            // A vector comparison gives a mask per lane, so the ternary selects lane by lane.
            gap = (gap > -gap ? gap : -gap) - halfWidth;  // |p - centre| - half width
            gap = gap > V{} ? gap : V{};
            sum += gap * gap;
        }
        sum = sum * kBoundScale - kBoundSlack;  // conservativeBound, lane by lane
        std::memcpy(bounds + t, &sum, sizeof sum);
    }
}

// Per moment, the gap is how far the probe lies outside [lo, hi]: lo - p below it, p - hi above
// it, 0 inside. The lanes are then summed. Returns false at the first box whose bound is within
// the limit, and true when every box exceeds it, or when boxes is 0.
template <typename V>
__attribute__((always_inline)) inline bool fineKernel(const float* probe, const float (*low)[kFineMoments],
                                                     const float (*high)[kFineMoments], int boxes, float limit)
{
    constexpr int kLanes = sizeof(V) / sizeof(float);
    // The moment row must split evenly into vectors, or the last load would read past it.
    static_assert(kFineMoments % kLanes == 0);
    for (int b = 0; b < boxes; ++b) {
        V sum = {};
        for (int i = 0; i < kFineMoments; i += kLanes) {
            V p, lo, hi;
            std::memcpy(&p, probe + i, sizeof p);
            std::memcpy(&lo, low[b] + i, sizeof lo);
            std::memcpy(&hi, high[b] + i, sizeof hi);
            V gap = lo - p > p - hi ? lo - p : p - hi;
            gap = gap > V{} ? gap : V{};
            sum += gap * gap;
        }
        float total = 0;
        for (int l = 0; l < kLanes; ++l) total += sum[l];
        if (conservativeBound(total) <= limit) return false;
    }
    return true;
}

void coarseBaseline(const float* probe, const float* mid, const float* half, int paddedCount, float* bounds)
{
    coarseKernel<Float4>(probe, mid, half, paddedCount, bounds);
}

bool fineBaseline(const float* probe, const float (*low)[kFineMoments], const float (*high)[kFineMoments], int boxes,
                  float limit)
{
    return fineKernel<Float4>(probe, low, high, boxes, limit);
}

#if defined(__x86_64__) || defined(__i386__)
// Only this function is compiled for AVX2, so `wide` must be set only when the processor has it.
__attribute__((target("avx2"))) void coarseWide(const float* probe, const float* mid, const float* half,
                                                int paddedCount, float* bounds)
{
    coarseKernel<Float8>(probe, mid, half, paddedCount, bounds);
}

__attribute__((target("avx2"))) bool fineWide(const float* probe, const float (*low)[kFineMoments],
                                              const float (*high)[kFineMoments], int boxes, float limit)
{
    return fineKernel<Float8>(probe, low, high, boxes, limit);
}
#else
// Without x86, `wide` makes no difference.
void coarseWide(const float* probe, const float* mid, const float* half, int paddedCount, float* bounds)
{
    coarseBaseline(probe, mid, half, paddedCount, bounds);
}

bool fineWide(const float* probe, const float (*low)[kFineMoments], const float (*high)[kFineMoments], int boxes,
              float limit)
{
    return fineBaseline(probe, low, high, boxes, limit);
}
#endif

}  // namespace

void coarseBoxBounds(bool wide, const float probe[kCoarseMoments], const float* mid, const float* half,
                     int paddedCount, float* bounds)
{
    if (wide)
        coarseWide(probe, mid, half, paddedCount, bounds);
    else
        coarseBaseline(probe, mid, half, paddedCount, bounds);
}

bool fineBoxesExceed(bool wide, const float probe[kFineMoments], const float (*low)[kFineMoments],
                     const float (*high)[kFineMoments], int boxes, float limit)
{
    return wide ? fineWide(probe, low, high, boxes, limit) : fineBaseline(probe, low, high, boxes, limit);
}
