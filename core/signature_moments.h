// A few numbers per colour signature whose distances bound ColorInfoDiff64 from below, so the
// candidate ranking can pass over most tiles without measuring them.
//
// ColorInfoDiff64 is a weighted squared distance: per channel, sum over the 53 measured samples
// (the 52 grid samples of non-zero CircleMask weight and ci1 with weight 1) of w (c - t)^2, an
// ordinary squared length ||c - t||^2 under the inner product <x, y> = sum w x y. Project onto
// a few orthonormal "shape" functions e_j (constant, radial profiles, gradients, saddles): with
// coefficients a_j = <x, e_j> and the residual length r = sqrt(||x||^2 - sum a_j^2),
//     ||c - t||^2 = sum_j (a_j(c) - a_j(t))^2 + ||residual(c) - residual(t)||^2
//                >= sum_j (a_j(c) - a_j(t))^2 + (r(c) - r(t))^2,
// so the squared distance of the two points (a_1..a_n, r) per channel, summed over the channels,
// never exceeds the difference. With the constant alone the point is the mean colour and its
// spread (the coarse moments); with all nine functions (the fine moments) the bound comes close
// to the difference for cap photos and smooth picture regions alike.
#pragma once

#include "imaging/color_types.h"

#include <cstdint>

// The measured samples in the order the ranking packs them: grid samples of non-zero weight in
// grid order, then ci1.
inline constexpr int kMeasuredSamples = 53;
struct MeasuredSample {
    int gridIndex;  // ci64 index, -1 for ci1
    int weight;
};
const MeasuredSample& measuredSample(int i);
inline constexpr int64_t kMeasureWeightSum = kCircleMaskSum + 1;

inline constexpr int kCoarseMoments = 6;            // mean and spread per channel
inline constexpr int kShapeFunctions = 9;
inline constexpr int kFineMomentsPerChannel = kShapeFunctions + 1;  // coefficients, then residual
inline constexpr int kFineMoments = 32;             // 3 x 10, padded with zeros to whole vectors

struct SignatureMoments {
    float coarse[kCoarseMoments];  // sqrt(W) x mean of r, g, b, then the spreads sqrt(sum w (x - mean)^2)
    alignas(16) float fine[kFineMoments];  // per channel: 9 coefficients and the residual length
};

// The moments of a signature's ci64 and ci1 rgba bytes, formed in double and rounded to floats.
SignatureMoments signatureMoments(const TimgColorInfo& signature);

// A squared distance of moments made safe to compare with whole differences. Each moment is a
// float (absolute error below 6e-4 for values up to 5300), so a distance of up to 30 moments may
// exceed the true one by about 7e-3 x its root plus 2e-6 x itself; this margin is larger at every
// size.
inline constexpr float kBoundScale = 1.0f - 4e-5f;
inline constexpr float kBoundSlack = 1.0f;
inline float conservativeBound(float squaredDistance)
{
    return squaredDistance * kBoundScale - kBoundSlack;
}
