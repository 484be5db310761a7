// Micro benchmarks of one cell's drawing as a 100 x 100 mosaic of 4000 pixels draws it: a tile
// prepared at 80 pixels (colour shift, picture overlay, mask) and drawn 40 pixels wide, turned or not.
#include "core/band_painter.h"
#include "core/final_render.h"
#include "imaging/bitmap_ops.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr int kPrepared = 80;
constexpr double kDrawn = 40.0;

QImage capPhoto(int side)
{
    QImage img(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < side; ++x) line[x] = qRgb((x * 7 + y * 3) & 255, (x * y) & 255, 200 - (x + y) / 2);
    }
    return img;
}

QImage roundMask()
{
    QImage mask(256, 256, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(0, 0, 256, 256));
    return mask;
}

TCell cellAt(double rotate)
{
    TCell cell;
    std::memset(&cell, 0, sizeof cell);
    cell.CellRectReal = {100, 100, 100 + float(kDrawn), 100 + float(kDrawn)};
    cell.CellRect = {80, 80, 112, 112};
    cell.CellCenterReal = {100 + float(kDrawn) / 2, 100 + float(kDrawn) / 2};
    cell.Rotate = rotate;
    cell.ICinfo.ci1.rgb = 0x00306090u;
    cell.enable = true;
    return cell;
}

TRenderOption drawingOptions()
{
    TRenderOption option;
    std::memset(&option, 0, sizeof option);
    option.ColorAdjust = 0.5;
    option.AlphaBlend = 0.3;
    return option;
}

void BM_CellPrepare(benchmark::State& state)
{
    const QImage base = capPhoto(kPrepared);
    const QImage picture = capPhoto(400).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage mask = roundMask();
    const TCell cell = cellAt(0.0);
    const TRenderOption option = drawingOptions();
    TimgColorInfo tileInfo;
    std::memset(&tileInfo, 0, sizeof tileInfo);
    for (auto _ : state) benchmark::DoNotOptimize(prepareCellTile(base, true, tileInfo, cell, option, picture, 1.0, mask));
}
BENCHMARK(BM_CellPrepare)->Unit(benchmark::kMicrosecond);

void BM_CellShift(benchmark::State& state)
{
    const QImage base = capPhoto(kPrepared);
    TimgColorInfo from, to;
    std::memset(&from, 0, sizeof from);
    std::memset(&to, 0, sizeof to);
    to.ci1.rgb = 0x00306090u;
    for (auto _ : state) {
        QImage tile = base;
        ShiftTowardsColor(tile, from, to, 0.5f);
        benchmark::DoNotOptimize(tile.constBits());
    }
}
BENCHMARK(BM_CellShift)->Unit(benchmark::kMicrosecond);

void BM_CellOverlay(benchmark::State& state)
{
    const QImage base = capPhoto(kPrepared).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage picture = capPhoto(400).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QImage tile = base;
        BlendBitmap(picture, tile, {80, 80, 112, 112}, {0, 0, float(kPrepared), float(kPrepared)}, 0.3f);
        benchmark::DoNotOptimize(tile.constBits());
    }
}
BENCHMARK(BM_CellOverlay)->Unit(benchmark::kMicrosecond);

// Arg 0: drawn straight and scaled by the canvas; 1: turned on the preparing thread, then copied.
void BM_CellPlaceAndDraw(benchmark::State& state)
{
    const bool turned = state.range(0) != 0;
    const QImage tile = capPhoto(kPrepared).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const TCell cell = cellAt(turned ? 0.5 : 0.0);
    QImage canvasImage(400, 400, QImage::Format_ARGB32_Premultiplied);
    canvasImage.fill(Qt::white);
    QPainter canvas(&canvasImage);
    for (auto _ : state) {
        const BandBitmap placed = placedTile(tile, cell, kDrawn, 1.0, turned, canvas.transform(), canvas.deviceTransform());
        drawBandBitmap(canvas, placed);
    }
}
BENCHMARK(BM_CellPlaceAndDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <QThreadPool>
#include <QSemaphore>
namespace {
// The same on a thread of Qt's global pool, where the painter's own spreading of fills is skipped.
void BM_CellPlaceTurnedInPool(benchmark::State& state)
{
    const QImage tile = capPhoto(kPrepared).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const TCell cell = cellAt(0.5);
    QImage canvasImage(400, 400, QImage::Format_ARGB32_Premultiplied);
    canvasImage.fill(Qt::white);
    QSemaphore done;
    const int64_t n = state.max_iterations;
    QThreadPool::globalInstance()->start([&] {
        QPainter canvas(&canvasImage);
        for (auto _ : state) {
            const BandBitmap placed = placedTile(tile, cell, kDrawn, 1.0, true, canvas.transform(), canvas.deviceTransform());
            drawBandBitmap(canvas, placed);
        }
        done.release();
    });
    done.acquire();
    (void)n;
}
BENCHMARK(BM_CellPlaceTurnedInPool)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace
