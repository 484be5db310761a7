// Micro benchmarks of the signature routines: the search's difference measure and region sampling.
#include "imaging/color_signature.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

// A photo-like picture with smooth gradients and fine stripes, so sampling reads varied pixels.
QImage benchPicture(int side)
{
    QImage img(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < side; ++x) line[x] = qRgb((x * 255) / side, (y * 255) / side, ((x ^ y) & 1) * 255);
    }
    return img;
}

TimgColorInfo signatureOf(const QImage& img, TRectF region)
{
    TimgColorInfo info;
    std::memset(&info, 0, sizeof info);
    ReadImgColorInfo(img, region, info);
    return info;
}

void BM_ColorInfoDiff64(benchmark::State& state)
{
    const QImage img = benchPicture(256);
    const TimgColorInfo a = signatureOf(img, {0, 0, 128, 128});
    const TimgColorInfo b = signatureOf(img, {100.5f, 60.25f, 230, 200});
    for (auto _ : state) {
        benchmark::DoNotOptimize(&a);
        benchmark::DoNotOptimize(&b);
        benchmark::DoNotOptimize(ColorInfoDiff64(a, b));
    }
}
BENCHMARK(BM_ColorInfoDiff64);

// Region side in pixels: the cost should grow with the area (one pass over its pixels), while the
// fixed part (64 samples, quadrants, Lab) shows at the small sizes.
void BM_ReadImgColorInfo(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const QImage img = benchPicture(side + 8);
    const TRectF region{0.5f, 0.75f, side + 0.5f, side + 0.75f};  // fractional edges, as cells have
    TimgColorInfo info;
    std::memset(&info, 0, sizeof info);
    for (auto _ : state) {
        ReadImgColorInfo(img, region, info);
        benchmark::DoNotOptimize(&info);
    }
    state.counters["px/s"] = benchmark::Counter(static_cast<double>(side) * side * state.iterations(),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadImgColorInfo)->Arg(16)->Arg(64)->Arg(500);

}  // namespace
