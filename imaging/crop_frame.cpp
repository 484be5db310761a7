/*
 * Handles the crop frame's geometry in fitted-picture units: a centred starting frame, corner hit
 * tests, aspect-locked corner drags, clamped frame moves, the frame's conversion to full-picture
 * pixels and the cut that renders it. DragCropCorner builds the rectangle spanned by the clamped
 * pointer and the unmoved opposite corner, then passes it to FitCropAspect with that corner as
 * anchor, so the frame shrinks toward the corner that stays. CropRectInPicture produces the source
 * rectangle that MakeFullSize takes.
 */
#include "imaging/crop_frame.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

TRectF AutoCropRect(float W, float H, double aspectW, double aspectH)
{
    // A zero or negative aspect side gives the empty rectangle instead of dividing by it below.
    if (aspectW <= 0 || aspectH <= 0) return {0, 0, 0, 0};
    // k is the size of one aspect unit, and the smaller bound keeps both sides within 90 %.
    // Example: W=600, H=400 at 3:2 gives k=min(180, 180)=180, so the frame is 540 x 360 at (30,
    // 20).
    const double k = std::min(0.9 * W / aspectW, 0.9 * H / aspectH);
    const float fw = static_cast<float>(aspectW * k), fh = static_cast<float>(aspectH * k);
    const float left = (W - fw) / 2, top = (H - fh) / 2;
    return {left, top, left + fw, top + fh};
}

CropCornerArray CropCorners(const TRectF& r)
{
    return {TPointF{r.Left, r.Top}, TPointF{r.Right, r.Top}, TPointF{r.Right, r.Bottom}, TPointF{r.Left, r.Bottom}};
}

int HitCropCorner(const CropCornerArray& corners, TPointF p)
{
    // Every corner is tested and a later match overwrites an earlier one; the distance test is
    // strict, so a point exactly 20 units away misses.
    int hit = -1;
    for (int i = 0; i < 4; ++i)
        if (std::hypot(corners[i].X - p.X, corners[i].Y - p.Y) < 20) hit = i;
    return hit;
}

TRectF FitCropAspect(const TRectF& r, int anchor, double aw, double ah)
{
    double w = r.width(), h = r.height();
    // Whichever side is too long for the aspect is cut to whole units. Example: 300 x 100 at 3:2
    // has 300*2 > 100*3, so w becomes trunc(100*3/2)=150, giving 150 x 100.
    if (w * ah > h * aw) w = std::trunc(h * aw / ah);
    else h = std::trunc(w * ah / aw);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Each anchor keeps its own corner, numbered as in CropCornerArray, and pulls the two far
    // edges inward.
    switch (anchor) {
    case 0: return {r.Left, r.Top, r.Left + fw, r.Top + fh};
    case 1: return {r.Right - fw, r.Top, r.Right, r.Top + fh};
    case 2: return {r.Right - fw, r.Bottom - fh, r.Right, r.Bottom};
    case 3: return {r.Left, r.Bottom - fh, r.Left + fw, r.Bottom};
    default: return {0, 0, 0, 0};
    }
}

TRectF DragCropCorner(const TRectF& f, int corner, TPointF p, float W, float H, double aw, double ah)
{
    switch (corner) {
    // The dragged point is clamped only on the sides the corner moves toward; the anchor passed is
    // the diagonal opposite (0 with 2, 1 with 3), which keeps its place.
    case 0: return FitCropAspect({std::max(p.X, 0.0f), std::max(p.Y, 0.0f), f.Right, f.Bottom}, 2, aw, ah);
    case 1: return FitCropAspect({f.Left, std::max(p.Y, 0.0f), std::min(p.X, W), f.Bottom}, 3, aw, ah);
    case 2: return FitCropAspect({f.Left, f.Top, std::min(p.X, W), std::min(p.Y, H)}, 0, aw, ah);
    case 3: return FitCropAspect({std::max(p.X, 0.0f), f.Top, f.Right, std::min(p.Y, H)}, 1, aw, ah);
    default: return f;
    }
}

TRectF DragCropFrame(const TRectF& frame, TPointF last, TPointF p, float W, float H)
{
    // Edges may lie on the picture border. Each axis is tried on its own, so a move that is
    // blocked in x still applies its y part.
    auto inside = [&](const TRectF& r) { return r.Left >= 0 && r.Top >= 0 && r.Right <= W && r.Bottom <= H; };
    TRectF r = frame;
    // Subtracting dx = last - p moves the frame by the pointer's motion, p - last.
    const float dx = last.X - p.X;
    const TRectF movedX{r.Left - dx, r.Top, r.Right - dx, r.Bottom};
    if (inside(movedX)) r = movedX;
    const float dy = last.Y - p.Y;
    const TRectF movedY{r.Left, r.Top - dy, r.Right, r.Bottom - dy};
    if (inside(movedY)) r = movedY;
    return r;
}

bool CanDragCropFrame(const TRectF& f, TPointF p)
{
    // Containment is half-open, so a press on the right or bottom edge itself misses.
    return f.width() > 20 && f.height() > 20 && p.X >= f.Left && p.X < f.Right && p.Y >= f.Top && p.Y < f.Bottom;
}

TRectF CropRectInPicture(const TRectF& frame, int pictureWidth, float W)
{
    if (W <= 0) return {0, 0, 0, 0};
    // One factor from the widths scales both axes.
    return ScaleRect(frame, static_cast<double>(pictureWidth) / W);
}

double MakeFullSize(const QImage& mi_org, const TRectF& source, double widthPx, double heightPx, QImage& mi_crop)
{
    if (mi_org.isNull()) return -1;
    // The cut is half of widthPx x heightPx and never smaller than 1 x 1; the white fill shows
    // wherever source reaches past mi_org.
    QImage crop(std::max(1, static_cast<int>(widthPx / 2)), std::max(1, static_cast<int>(heightPx / 2)),
                QImage::Format_ARGB32);
    crop.fill(Qt::white);
    QPainter p(&crop);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, 0, crop.width(), crop.height()), mi_org, source.toQRectF());
    p.end();
    mi_crop = crop;
    // The ratio is about 0.5 but follows the truncation, e.g. widthPx 1001 gives 500/1001.
    return crop.width() / widthPx;
}
