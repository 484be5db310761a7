// Per-pixel recolouring and masking of photos, one pass over mapped pixels each.
#include "imaging/bitmap_ops.h"

#include "imaging/color_signature.h"
#include "imaging/smooth_draw.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Sizes and rows taken once: a call per pixel would cost more than the pixel's work.
    const int w = bmp.width(), h = bmp.height();
    const qsizetype stride = bmp.bytesPerLine();
    uchar* rows = bmp.bits();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(rows + y * stride);
        for (int x = 0; x < w; ++x) line[x] = fn(line[x]);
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
    if (!mapStraight(bmp)) return;
    // A clamped offset is a saturating add of its positive part and subtract of its negative part,
    // which sixteen bytes at once take; the pixels come out the same.
    const auto up = [](int d) { return uint32_t(std::clamp(d, 0, 255)); };
    const auto down = [](int d) { return uint32_t(std::clamp(-d, 0, 255)); };
    const uint32_t add = up(db) | up(dg) << 8 | up(dr) << 16;   // QRgb's byte order, alpha left alone
    const uint32_t sub = down(db) | down(dg) << 8 | down(dr) << 16;
    const int w = bmp.width(), h = bmp.height();
    const qsizetype stride = bmp.bytesPerLine();
    uchar* rows = bmp.bits();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(rows + y * stride);
        int x = 0;
#if defined(__SSE2__)
        const __m128i plus = _mm_set1_epi32(int(add)), minus = _mm_set1_epi32(int(sub));
        for (; x + 4 <= w; x += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(line + x);
            _mm_storeu_si128(at, _mm_subs_epu8(_mm_adds_epu8(_mm_loadu_si128(at), plus), minus));
        }
#endif
        for (; x < w; ++x) {
            const QRgb p = line[x];
            line[x] = MakeAlphaColor(ClampByte(qRed(p) + dr), ClampByte(qGreen(p) + dg), ClampByte(qBlue(p) + db),
                                     qAlpha(p));
        }
    }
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
