// Micro benchmarks of one cell's drawing, as the render does it on its painting threads: a tile
// prepared at twice its drawn size (colour shift, picture overlay, mask) and drawn, turned or not.
// Arg: the drawn side in pixels (40 for 100 x 100 cells on 4000 pixels, 66 for the default 60 x 60).
#include "base/painting_thread.h"
#include "core/band_painter.h"
#include "core/final_render.h"
#include "imaging/bitmap_ops.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

QImage capPhoto(int side, QImage::Format format = QImage::Format_ARGB32)
{
    QImage img(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < side; ++x) line[x] = qRgb((x * 7 + y * 3) & 255, (x * y) & 255, 200 - (x + y) / 2);
    }
    return img.convertToFormat(format);
}

TCell cellAt(double drawn, double rotate)
{
    TCell cell;
    std::memset(&cell, 0, sizeof cell);
    cell.CellRectReal = {100, 100, 100 + float(drawn), 100 + float(drawn)};
    cell.CellRect = {80, 80, 112, 112};
    cell.CellCenterReal = {100 + float(drawn) / 2, 100 + float(drawn) / 2};
    cell.Rotate = rotate;
    return cell;
}

void BM_CellShift(benchmark::State& state)
{
    const QImage base = capPhoto(2 * int(state.range(0)));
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
BENCHMARK(BM_CellShift)->Arg(40)->Arg(66)->Unit(benchmark::kMicrosecond);

void BM_CellOverlay(benchmark::State& state)
{
    const float side = 2.0f * float(state.range(0));
    const QImage base = capPhoto(int(side), QImage::Format_ARGB32_Premultiplied);
    const QImage picture = capPhoto(400, QImage::Format_ARGB32_Premultiplied);
    RunPainting([&] {
        for (auto _ : state) {
            QImage tile = base;
            BlendBitmap(picture, tile, {80, 80, 112, 112}, {0, 0, side, side}, 0.3f);
            benchmark::DoNotOptimize(tile.constBits());
        }
    });
}
BENCHMARK(BM_CellOverlay)->Arg(40)->Arg(66)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Second arg 0: drawn straight and scaled by the canvas; 1: turned on the preparing thread, then copied.
void BM_CellPlaceAndDraw(benchmark::State& state)
{
    const double drawn = double(state.range(0));
    const bool turned = state.range(1) != 0;
    const QImage tile = capPhoto(2 * int(drawn), QImage::Format_ARGB32_Premultiplied);
    const TCell cell = cellAt(drawn, turned ? 0.5 : 0.0);
    QImage canvasImage(400, 400, QImage::Format_ARGB32_Premultiplied);
    canvasImage.fill(Qt::white);
    RunPainting([&] {
        QPainter canvas(&canvasImage);
        for (auto _ : state)
            drawBandBitmap(canvas, placedTile(tile, cell, drawn, 1.0, turned, canvas.transform(), canvas.deviceTransform()));
    });
}
BENCHMARK(BM_CellPlaceAndDraw)->ArgsProduct({{40, 66}, {0, 1}})->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
