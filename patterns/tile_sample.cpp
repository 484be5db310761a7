/*
 * Draws a preview tile into a bitmap: a half-transparent blue rounded rectangle of aspect w:h,
 * centred and as large as the bitmap allows, with its outline and the cell shape drawn inside it.
 * A one-pixel frame round the whole bitmap is always drawn.
 */
#include "patterns/tile_sample.h"

#include "patterns/cell_shapes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

void DrawTileSample(QImage& bmp, float w, float h, int shape, float screenScale)
{
    if (bmp.isNull()) return;
    if (bmp.format() != QImage::Format_ARGB32) bmp.convertTo(QImage::Format_ARGB32);
    const double W = bmp.width(), H = bmp.height();
    // Alpha 0, so everything outside the sample stays see-through.
    bmp.fill(QColor::fromRgba(0x00FFFFFFu));

    QPainter canvas(&bmp);
    canvas.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Qt::black);
    pen.setWidthF(2);
    canvas.setPen(pen);
    // A zero, negative or non-finite size skips the sample, leaving only the frame.
    if (w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)) {
        const double scale = std::min(W / w, H / h);
        // Example: a 200 x 100 bitmap and w = h = 1 give scale min(200, 100) = 100, a 100 x 100
        // sample at left 50, top 0; truncating keeps the sample to whole pixels.
        const double sw = std::trunc(scale * w), sh = std::trunc(scale * h);
        const float left = static_cast<float>((W - sw) / 2), top = static_cast<float>((H - sh) / 2);
        const TRectF sample{left, top, left + static_cast<float>(sw), top + static_cast<float>(sh)};
        const QRectF sampleRect = sample.toQRectF();

        canvas.setOpacity(0.5);
        canvas.setBrush(QColor::fromRgba(0xFF66CCFFu));
        canvas.setPen(Qt::NoPen);
        canvas.drawRoundedRect(sampleRect, 2, 2);
        canvas.setOpacity(1.0);
        canvas.setBrush(Qt::NoBrush);
        canvas.setPen(pen);
        canvas.drawRoundedRect(sampleRect, 2, 2);

        // A screen scale of 0 or below counts as 1.
        const double shapeScale = screenScale > 0 ? 1.0 / screenScale : 1.0;
        DrawShape(canvas, sample, shape, true, 0.9f, 0xFFFFCC66u, shapeScale);
    }
    pen.setWidthF(1);
    canvas.setPen(pen);
    canvas.setBrush(Qt::NoBrush);
    canvas.setOpacity(1.0);
    canvas.drawRect(QRectF(0, 0, W, H));
}
