/*
 * Handles the parts of the tile crop that belong to the crop window alone: a corner drag that
 * refuses degenerate frames, the cut of the framed part, and TileCropFrame, which follows one
 * press, its moves and its release. press chooses a corner resize or a whole-frame move, move
 * applies it and reports whether the rectangle changed, and release ends it. reset replaces the
 * frame and also ends any drag.
 */
#include "tilelib/tile_crop.h"

#include "base/errors.h"

#include <QPainter>
#include <algorithm>

TRectF DragTileCropCorner(const TRectF& frame, int corner, TPointF p, float viewW, float viewH, int tileW,
                          int tileH)
{
    // A non-positive tile size gives no aspect to keep, so the frame stays as it is.
    if (tileW <= 0 || tileH <= 0) return frame;
    p.X = std::max(p.X, 0.0f);
    const TRectF dragged = DragCropCorner(frame, corner, p, viewW, viewH, tileW, tileH);
    // A corner pulled across its opposite one would give an inverted frame, whose cut is mirrored
    // or empty: the frame stops at its last usable size instead.
    if (dragged.width() < 1 || dragged.height() < 1) return frame;
    return dragged;
}

QImage CropTileImage(const QImage& source, const TRectF& frame, float viewW, int tileW, int tileH)
{
    if (source.isNull()) throw CorvaneError(QStringLiteral("the tile's source photo is not loaded"));
    if (tileW <= 0 || tileH <= 0)
        throw CorvaneError(QStringLiteral("the tile size %1 x %2 pixels is not valid").arg(tileW).arg(tileH));
    QImage cut(tileW, tileH, QImage::Format_ARGB32);
    // The white fill remains wherever the drawn part of the source does not reach.
    cut.fill(Qt::white);
    const TRectF inSource = CropRectInPicture(frame, source.width(), viewW);
    QPainter canvas(&cut);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(QRectF(0, 0, tileW, tileH), source, inSource.toQRectF());
    return cut;
}

void TileCropFrame::reset(float viewW, float viewH, int tileW, int tileH)
{
    viewW_ = viewW;
    viewH_ = viewH;
    // Tile sizes are raised to at least 1, so AutoCropRect gets a usable aspect and
    // DragTileCropCorner never takes its early return for this frame.
    tileW_ = std::max(tileW, 1);
    tileH_ = std::max(tileH, 1);
    frame_ = AutoCropRect(viewW, viewH, tileW_, tileH_);
    release();
}

void TileCropFrame::press(TPointF p)
{
    release();
    // Corners are tested first, so a press near a corner resizes even when it also lies inside the
    // frame.
    corner_ = HitCropCorner(corners(), p);
    if (corner_ < 0 && CanDragCropFrame(frame_, p)) {
        moving_ = true;
        last_ = p;
    }
}

bool TileCropFrame::move(TPointF p)
{
    const TRectF before = frame_;
    if (corner_ >= 0) {
        frame_ = DragTileCropCorner(frame_, corner_, p, viewW_, viewH_, tileW_, tileH_);
    } else if (moving_) {
        frame_ = DragCropFrame(frame_, last_, p, viewW_, viewH_);
        last_ = p;
    }
    // Exact comparison: a drag held at the view's edge, or refused as too small, reports no
    // change.
    return frame_.Left != before.Left || frame_.Top != before.Top || frame_.Right != before.Right ||
           frame_.Bottom != before.Bottom;
}

void TileCropFrame::release()
{
    corner_ = -1;
    moving_ = false;
}
