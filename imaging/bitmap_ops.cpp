// Cropping, fitting, turning and blending of photos: the geometric bitmap operations.
#include "imaging/bitmap_ops.h"

#include "imaging/smooth_draw.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace {

// trunc(scale x side) where scale was chosen so that the limiting side comes out at exactly the
// box size; the tiny allowance keeps a product like 0.225 x 400 from truncating to 89.
int fittedSide(double scale, int side)
{
    return static_cast<int>(std::trunc(scale * side + 1e-9));
}

QImage newBitmap(int width, int height, QColor fill)
{
    QImage bmp(width, height, QImage::Format_ARGB32);
    if (!bmp.isNull()) bmp.fill(fill);
    return bmp;
}

}  // namespace

void CropToFill(const QImage& src, QImage& dst, int W, int H)
{
    // A shallow copy keeps the pixels alive when src and dst are the same bitmap.
    const QImage source = src;
    if (W <= 0 || H <= 0) {
        dst = QImage();
        return;
    }
    const int w = source.width(), h = source.height();
    const qint64 wideTimesH = static_cast<qint64>(W) * h, srcWTimesH = static_cast<qint64>(w) * H;
    QRectF cut;
    if (wideTimesH >= srcWTimesH) {  // src is relatively taller (or equal): cut top and bottom
        const float t = static_cast<float>(static_cast<double>(wideTimesH - srcWTimesH) / (2.0 * W));
        cut = QRectF(QPointF(0, t), QPointF(w, h - t));
    } else {                         // relatively wider: cut left and right
        const float l = static_cast<float>(static_cast<double>(srcWTimesH - wideTimesH) / (2.0 * H));
        cut = QRectF(QPointF(l, 0), QPointF(w - l, h));
    }
    dst = newBitmap(W, H, Qt::transparent);
    if (source.isNull()) return;
    QPainter canvas(&dst);
    drawImageSmooth(canvas, QRectF(0, 0, W, H), source, cut);
}

void FitBitmap(const QImage& src, QImage& dst, int maxW, int maxH)
{
    const QImage source = src;
    const int w = source.width(), h = source.height();
    if (w == 0 || h == 0) return;
    const double scale = std::min(static_cast<double>(maxW) / w, static_cast<double>(maxH) / h);
    dst = newBitmap(fittedSide(scale, w), fittedSide(scale, h), Qt::white);
    if (dst.isNull()) return;
    QPainter canvas(&dst);
    drawImageSmooth(canvas, QRectF(0, 0, dst.width(), dst.height()), source, QRectF(source.rect()));
}

void FitBitmapInBox(const QImage& src, QImage& dst, int W, int H, TAlphaColor back)
{
    QImage fitted;
    FitBitmap(src, fitted, W, H);
    dst = newBitmap(W, H, QColor::fromRgba(back));
    if (dst.isNull() || fitted.isNull()) return;
    QPainter canvas(&dst);
    canvas.drawImage(QPoint((W - fitted.width()) / 2, (H - fitted.height()) / 2), fitted);
}

void DrawBitmapFitted(const QImage& src, QPainter& canvas, const QRect& rect)
{
    const int w = src.width(), h = src.height();
    if (w == 0 || h == 0 || !canvas.isActive()) return;
    const int rw = rect.width(), rh = rect.height();
    const double scale = std::min(static_cast<double>(rw) / w, static_cast<double>(rh) / h);
    const int sw = fittedSide(scale, w), sh = fittedSide(scale, h);
    // Only the size of rect counts: the picture is centred in a box at the canvas origin.
    const QRectF target((rw - sw) / 2, (rh - sh) / 2, sw, sh);
    drawImageSmooth(canvas, target, src, QRectF(src.rect()));
}

void RotateBitmap(QImage& bmp, float angle)
{
    if (angle == 0.0f || bmp.isNull()) return;
    const double w = bmp.width(), h = bmp.height();
    // QTransform::rotate keeps right angles exact, so a quarter turn swaps the sides precisely.
    QTransform turn;
    turn.rotate(angle);
    turn.translate(-w / 2, -h / 2);
    const QRectF bounds = turn.mapRect(QRectF(0, 0, w, h));
    const QTransform place = turn * QTransform::fromTranslate(bounds.width() / 2, bounds.height() / 2);

    QImage turned = newBitmap(static_cast<int>(bounds.width()), static_cast<int>(bounds.height()), Qt::black);
    if (turned.isNull()) return;
    {
        QPainter canvas(&turned);
        canvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
        canvas.setRenderHint(QPainter::Antialiasing, true);
        canvas.setTransform(place);
        canvas.drawImage(QRectF(0, 0, w, h), bmp, QRectF(0, 0, w, h));
    }
    bmp = turned;
}

void BlendBitmap(const QImage& src, QImage& dst, const TRectF& srcRect, const TRectF& dstRect, float opacity)
{
    if (dst.isNull() || src.isNull()) return;
    // Drawing a bitmap into itself needs the pixels as they were before the scene.
    const QImage source = src.constBits() == dst.constBits() ? src.copy() : src;
    QPainter canvas(&dst);
    canvas.setOpacity(opacity);
    drawImageSmooth(canvas, dstRect.toQRectF(), source, srcRect.toQRectF());
}
