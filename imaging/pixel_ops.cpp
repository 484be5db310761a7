// Per-pixel recolouring and masking of photos, one pass over mapped pixels each.
#include "imaging/bitmap_ops.h"

#include "imaging/color_signature.h"
#include "imaging/smooth_draw.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace {

// The pixel routines read channels and alpha as separate, straight values.
bool mapStraight(QImage& bmp)
{
    if (bmp.isNull()) return false;
    if (bmp.format() != QImage::Format_ARGB32 && bmp.format() != QImage::Format_RGB32)
        bmp.convertTo(QImage::Format_ARGB32);
    return bmp.format() == QImage::Format_ARGB32 || bmp.format() == QImage::Format_RGB32;
}

template <typename PixelFn>
void forEachPixel(QImage& bmp, PixelFn&& fn)
{
    for (int y = 0; y < bmp.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bmp.scanLine(y));
        for (int x = 0; x < bmp.width(); ++x) line[x] = fn(line[x]);
    }
}

}  // namespace

void MakeGrayscale(QImage& bmp)
{
    if (!mapStraight(bmp)) return;
    forEachPixel(bmp, [](QRgb p) {
        const int grey = static_cast<int>(std::trunc(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)));
        return MakeAlphaColor(grey, grey, grey, qAlpha(p));
    });
}

void OffsetRGB(QImage& bmp, int dr, int dg, int db)
{
    std::array<uint8_t, 256> red{}, green{}, blue{};
    for (int i = 0; i < 256; ++i) {
        red[static_cast<size_t>(i)] = static_cast<uint8_t>(ClampByte(dr + i));
        green[static_cast<size_t>(i)] = static_cast<uint8_t>(ClampByte(dg + i));
        blue[static_cast<size_t>(i)] = static_cast<uint8_t>(ClampByte(db + i));
    }
    if (!mapStraight(bmp)) return;
    forEachPixel(bmp, [&](QRgb p) {
        return MakeAlphaColor(red[static_cast<size_t>(qRed(p))], green[static_cast<size_t>(qGreen(p))],
                              blue[static_cast<size_t>(qBlue(p))], qAlpha(p));
    });
}

void ShiftTowardsColor(QImage& bmp, const TimgColorInfo& from, const TimgColorInfo& to, float factor)
{
    int a1 = 0, r1 = 0, g1 = 0, b1 = 0, a2 = 0, r2 = 0, g2 = 0, b2 = 0;
    SplitAlphaColor(from.ci1.rgb, a1, b1, g1, r1);
    SplitAlphaColor(to.ci1.rgb, a2, b2, g2, r2);
    const auto step = [factor](int delta) { return static_cast<int>(std::trunc(static_cast<double>(factor) * delta)); };
    OffsetRGB(bmp, step(r2 - r1), step(g2 - g1), step(b2 - b1));
}

void ApplyAlphaMask(const QImage& mask, QImage& dst)
{
    if (dst.isNull()) return;
    QImage stretched(dst.size(), QImage::Format_ARGB32);
    stretched.fill(QColor::fromRgba(0x00FFFFFFu));
    if (!mask.isNull()) {
        QPainter canvas(&stretched);
        drawImageSmooth(canvas, QRectF(stretched.rect()), mask, QRectF(mask.rect()));
    }
    if (dst.format() != QImage::Format_ARGB32) dst.convertTo(QImage::Format_ARGB32);
    if (dst.format() != QImage::Format_ARGB32) return;
    // A hard threshold: the shape's inside stays opaque, its antialiased rim at least half covered
    // keeps its coverage, and everything else vanishes entirely.
    for (int y = 0; y < dst.height(); ++y) {
        const QRgb* coverage = reinterpret_cast<const QRgb*>(stretched.constScanLine(y));
        QRgb* line = reinterpret_cast<QRgb*>(dst.scanLine(y));
        for (int x = 0; x < dst.width(); ++x) {
            const uint a = qAlpha(coverage[x]);
            line[x] = a < 128 ? 0u : (a << 24) | (line[x] & 0x00FFFFFFu);
        }
    }
}
