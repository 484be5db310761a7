// The crop frame over a tile's source photo: a frame in the tiles' proportions that the user moves
// and resizes, and the cut of the framed part at the library's ready-photo size. The frame shares
// the wizard's crop arithmetic (core/crop_frame.h); what differs lives here.
// Coordinates are view units: the source photo fitted into the crop view, origin at its top-left.
#pragma once

#include "imaging/crop_frame.h"
#include "base/geometry.h"

#include <QImage>

// The photo view of the crop window, in window units.
inline constexpr int kTileCropViewSide = 400;

// The frame after dragging corner `corner` to p inside a view of viewW x viewH units: x is kept at
// 0 or more for every corner (the wizard's frame clamps it only on the side a corner moves
// toward), the corner is clamped to the view on the sides it moves toward, the opposite corner
// stays and the frame keeps the aspect tileW : tileH. A drag that would turn the frame inside out
// or shrink it below one unit leaves it as it was.
TRectF DragTileCropCorner(const TRectF& frame, int corner, TPointF p, float viewW, float viewH, int tileW,
                          int tileH);

// The cut: a tileW x tileH picture, white, with the framed part of `source` stretched over it
// smoothly. viewW is the width in view units that the source's whole width was fitted into.
// Throws CorvaneError when the source is empty or the tile size is not positive.
QImage CropTileImage(const QImage& source, const TRectF& frame, float viewW, int tileW, int tileH);

// The frame and the pointer of the crop window: pressing on a corner handle resizes, pressing
// inside a frame of more than 20 x 20 units moves it, anything else changes nothing.
class TileCropFrame {
public:
    // ResetCropFrame: the largest frame of aspect tileW : tileH inside 90 % of the view, centred.
    void reset(float viewW, float viewH, int tileW, int tileH);

    const TRectF& rect() const { return frame_; }
    CropCornerArray corners() const { return CropCorners(frame_); }
    float viewWidth() const { return viewW_; }
    float viewHeight() const { return viewH_; }
    bool dragging() const { return corner_ >= 0 || moving_; }

    // Mouse down: a corner within 20 units (the highest index of several) starts a resize,
    // otherwise a press inside the frame starts a move.
    void press(TPointF p);
    // Mouse move: resizes or moves; true when the frame changed.
    bool move(TPointF p);
    // Mouse up or leaving the view: the drag ends.
    void release();

private:
    TRectF frame_{0, 0, 0, 0};
    float viewW_ = 0, viewH_ = 0;
    int tileW_ = 1, tileH_ = 1;
    int corner_ = -1;      // the corner being dragged, -1 for none
    bool moving_ = false;  // the whole frame follows the pointer
    TPointF last_{0, 0};   // the pointer at the last step of a move
};
