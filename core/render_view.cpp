#include "core/render_view.h"

#include "core/cell_drawing.h"
#include "base/errors.h"
#include "core/tile_layer.h"

#include <QPainter>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Drawing is fastest on premultiplied pixels; the pixel routines that read views afterwards
// expect straight alpha, so the finished bitmap is converted once (in place: the same depth).
// No view is larger than this a side: the preview canvas (8192 at most) at a display scale of 2.
// Sizes read from files are checked when they are read; this stops anything that slips past.
constexpr int kMaxCanvasSide = 16384;

QImage newCanvas(int width, int height, double devicePixelRatio)
{
    if (width <= 0 || height <= 0) return {};  // an empty mosaic: an empty picture
    if (width > kMaxCanvasSide || height > kMaxCanvasSide)
        throw CorvaneError(QStringLiteral("the view of %1 x %2 pixels is larger than %3 pixels a side")
                               .arg(width).arg(height).arg(kMaxCanvasSide));
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        throw CorvaneError(QStringLiteral("the view of %1 x %2 pixels cannot be allocated").arg(width).arg(height));
    canvas.setDevicePixelRatio(devicePixelRatio);
    return canvas;
}

void finishCanvas(QImage& canvas) { canvas.convertTo(QImage::Format_ARGB32); }

int truncated(double v) { return std::isfinite(v) && v > 0 ? int(std::min(std::trunc(v), 1e9)) : 0; }

}  // namespace

FinalRenderStats RenderView(const RenderContext& ctx, int drawMode, PictureTarget& image, double scale,
                            Progress& progress, const FinalRenderTuning& tuning)
{
    const double W = ctx.project.cfg.FullWidthF * scale, H = ctx.project.cfg.FullHeightF * scale;
    image.resize(truncated(W), truncated(H));
    const double screenScale = ctx.mainformScreenScale > 0 ? ctx.mainformScreenScale : 1.0;
    QImage& bitmap = image.bitmap();
    bitmap = newCanvas(truncated(W * screenScale), truncated(H * screenScale), screenScale);
    FinalRenderStats stats;
    if (!bitmap.isNull()) {
        if (drawMode == kDrawTilePhotos) {
            // The tiles first, over nothing, then the background under them: the tile layer alone
            // can be kept for the next view.
            bitmap.fill(Qt::transparent);
            stats = ctx.tileLayer ? ctx.tileLayer->paint(ctx, bitmap, scale, progress, tuning)
                                  : paintTileLayer(ctx, bitmap, scale, progress, tuning);
            putFinalBackgroundUnder(ctx, bitmap, scale, QPoint(0, 0),
                                    QSizeF(bitmap.width() / screenScale, bitmap.height() / screenScale));
        } else {
            bitmap.fill(Qt::white);
            QPainter canvas(&bitmap);
            Draw_Allcell(ctx, canvas, drawMode, scale, progress);
        }
        finishCanvas(bitmap);
        bitmap.setText(kViewDrawModeKey, QString::number(drawMode));
    }
    image.bitmapChanged();
#ifdef __GLIBC__
    // A creation or redraw frees much of what it allocated on several threads (prepared tiles,
    // the search's tables), and the heaps keep freed memory for later; handed back now, it does
    // not stay with the session at rest.
    malloc_trim(0);
#endif
    return stats;
}

double RenderToImage(const RenderContext& ctx, int drawMode, PictureTarget& image, Progress& progress)
{
    const QSize size = image.size();
    QImage& bitmap = image.bitmap();
    bitmap = size.isEmpty() ? QImage() : newCanvas(size.width(), size.height(), 1.0);
    const double scale = RenderToBitmap(ctx, drawMode, bitmap, progress);
    image.bitmapChanged();
    return scale;
}

double RenderToBitmap(const RenderContext& ctx, int drawMode, QImage& bitmap, Progress& progress)
{
    const TprojectCFG& cfg = ctx.project.cfg;
    const double w = cfg.WidthPx, h = cfg.HeightPx;
    if (bitmap.isNull() || !(w > 0) || !(h > 0) || !(cfg.FullWidthF > 0)) return 0.0;
    const double ratio = std::max(w / bitmap.width(), h / bitmap.height());
    const double fittedW = w / ratio, fittedH = h / ratio;
    bitmap = newCanvas(truncated(fittedW), truncated(fittedH), 1.0);
    if (bitmap.isNull()) return 0.0;
    bitmap.fill(QColor::fromRgba(0xFF66CCFFu));
    // The cell plan fills the fitted bitmap whatever the real unit is.
    const double scale = fittedW / cfg.FullWidthF;
    {
        QPainter canvas(&bitmap);
        Draw_Allcell(ctx, canvas, drawMode, scale, progress);
    }
    finishCanvas(bitmap);
    return scale;
}
