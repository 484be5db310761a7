#include "core/signature_moments.h"

#include <algorithm>
#include <cmath>

namespace {

struct SampleOrder {
    MeasuredSample samples[kMeasuredSamples];
    int count = 0;
};

constexpr SampleOrder makeSampleOrder()
{
    SampleOrder o{};
    for (int k = 0; k < 64; ++k)
        if (CircleMask[k] != 0) o.samples[o.count++] = {k, CircleMask[k]};
    o.samples[o.count++] = {-1, 1};
    return o;
}

constexpr SampleOrder kOrder = makeSampleOrder();
static_assert(kOrder.count == kMeasuredSamples);
static_assert(3 * kFineMomentsPerChannel <= kFineMoments);

// The shape functions, orthonormal under the weighted inner product and premultiplied by the
// weights, so a coefficient is a plain sum of sample x entry; stored sample by sample, so the
// nine coefficients of a channel accumulate side by side. Grid samples sit at (x, y) from the
// grid's centre; ci1 has no position and a function of its own.
using Double2 = double __attribute__((vector_size(16)));
inline constexpr int kBasisVectors = (kShapeFunctions + 1) / 2;
static_assert(kBasisVectors == 5);

struct ShapeBasis {
    Double2 weighted[kMeasuredSamples][kBasisVectors];  // [sample][function / 2], zero-padded
};

ShapeBasis makeShapeBasis()
{
    const auto shape = [](int j, const MeasuredSample& s) -> double {
        if (s.gridIndex < 0) return j == 0 || j == 1 ? 1.0 : 0.0;  // constant and the ci1 function
        const double x = s.gridIndex % 8 - 3.5, y = s.gridIndex / 8 - 3.5, r = std::hypot(x, y);
        switch (j) {
        case 0: return 1.0;
        case 1: return 0.0;
        case 2: return r;
        case 3: return r * r;
        case 4: return x;
        case 5: return y;
        case 6: return x * y;
        case 7: return x * x - y * y;
        default: return r * r * r;
        }
    };
    // Gram-Schmidt under sum w x y. Every function is independent of the ones before it.
    double e[kShapeFunctions][kMeasuredSamples];
    for (int j = 0; j < kShapeFunctions; ++j) {
        for (int i = 0; i < kMeasuredSamples; ++i) e[j][i] = shape(j, kOrder.samples[i]);
        for (int pass = 0; pass < 2; ++pass)  // twice, for orthogonality to rounding precision
            for (int q = 0; q < j; ++q) {
                double dot = 0;
                for (int i = 0; i < kMeasuredSamples; ++i) dot += kOrder.samples[i].weight * e[j][i] * e[q][i];
                for (int i = 0; i < kMeasuredSamples; ++i) e[j][i] -= dot * e[q][i];
            }
        double norm = 0;
        for (int i = 0; i < kMeasuredSamples; ++i) norm += kOrder.samples[i].weight * e[j][i] * e[j][i];
        norm = std::sqrt(norm);
        for (int i = 0; i < kMeasuredSamples; ++i) e[j][i] /= norm;
    }
    ShapeBasis b{};
    for (int j = 0; j < kShapeFunctions; ++j)
        for (int i = 0; i < kMeasuredSamples; ++i) b.weighted[i][j / 2][j % 2] = kOrder.samples[i].weight * e[j][i];
    return b;
}

const ShapeBasis& shapeBasis()
{
    static const ShapeBasis basis = makeShapeBasis();
    return basis;
}

}  // namespace

const MeasuredSample& measuredSample(int i)
{
    return kOrder.samples[i];
}

SignatureMoments signatureMoments(const TimgColorInfo& signature)
{
    const ShapeBasis& basis = shapeBasis();
    int values[3][kMeasuredSamples];
    int64_t sum[3] = {}, sumOfSquares[3] = {};
    for (int i = 0; i < kMeasuredSamples; ++i) {
        const MeasuredSample& s = kOrder.samples[i];
        const Trgba& c = s.gridIndex < 0 ? signature.ci1.rgba : signature.ci64[s.gridIndex].rgba;
        const int rgb[3] = {c.r, c.g, c.b};
        for (int ch = 0; ch < 3; ++ch) {
            values[ch][i] = rgb[ch];
            sum[ch] += int64_t(s.weight) * rgb[ch];
            sumOfSquares[ch] += int64_t(s.weight) * rgb[ch] * rgb[ch];
        }
    }
    SignatureMoments m{};
    const double rootW = std::sqrt(double(kMeasureWeightSum));
    for (int ch = 0; ch < 3; ++ch) {
        // Coarse: the mean exactly from the integer sums, the spread from W x spread, exact too.
        const int64_t spreadTimesW = kMeasureWeightSum * sumOfSquares[ch] - sum[ch] * sum[ch];
        m.coarse[ch] = static_cast<float>(double(sum[ch]) / rootW);
        m.coarse[3 + ch] = static_cast<float>(std::sqrt(double(spreadTimesW) / double(kMeasureWeightSum)));

        // Five pairs of coefficients, kept in registers across the samples.
        Double2 a0 = {}, a1 = {}, a2 = {}, a3 = {}, a4 = {};
        for (int i = 0; i < kMeasuredSamples; ++i) {
            const double x = values[ch][i];
            const Double2 v = {x, x};
            const Double2* e = basis.weighted[i];
            a0 += e[0] * v;
            a1 += e[1] * v;
            a2 += e[2] * v;
            a3 += e[3] * v;
            a4 += e[4] * v;
        }
        const Double2 a[kBasisVectors] = {a0, a1, a2, a3, a4};
        double projected = 0;
        float* fine = &m.fine[ch * kFineMomentsPerChannel];
        for (int j = 0; j < kShapeFunctions; ++j) {
            const double coefficient = a[j / 2][j % 2];
            fine[j] = static_cast<float>(coefficient);
            projected += coefficient * coefficient;
        }
        fine[kShapeFunctions] = static_cast<float>(std::sqrt(std::max(0.0, double(sumOfSquares[ch]) - projected)));
    }
    return m;
}
