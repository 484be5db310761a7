// The crop frame on the main picture: its automatic placement, corner and frame dragging with the
// mosaic's aspect ratio locked, and the cut of the framed part that every cell colour is sampled from.
// Coordinates are logical units of the fitted picture (W x H), origin at its top-left corner.
#pragma once

#include "base/geometry.h"

#include <QImage>
#include <array>

// The wizard's crop picture, in window units: a picture is fitted into it before it is framed.
inline constexpr int kCropViewWidth = 617;
inline constexpr int kCropViewHeight = 406;

using CropCornerArray = std::array<TPointF, 4>;  // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left

// The largest frame of aspect aspectW : aspectH inside 90 % of a W x H picture, centred on it.
TRectF AutoCropRect(float W, float H, double aspectW, double aspectH);
CropCornerArray CropCorners(const TRectF& r);
// The corner within 20 units of p (the highest index wins), or -1.
int HitCropCorner(const CropCornerArray& corners, TPointF p);
// r shrunk on one side to aspect aw : ah (whole units), keeping corner `anchor` fixed; anchor
// outside 0..3 gives the empty rectangle.
TRectF FitCropAspect(const TRectF& r, int anchor, double aw, double ah);
// The frame after dragging corner `corner` to p: p is clamped to the picture on the sides the
// corner moves toward, the opposite corner stays, the aspect is kept.
TRectF DragCropCorner(const TRectF& frame, int corner, TPointF p, float W, float H, double aw, double ah);
// The frame moved by (dx, dy) = (last - p), each axis accepted only while the frame stays inside
// the picture (edges may touch), so a frame slides along an edge it meets.
TRectF DragCropFrame(const TRectF& frame, TPointF last, TPointF p, float W, float H);
// A press at p starts a frame drag when the frame is wider and higher than 20 and contains p.
bool CanDragCropFrame(const TRectF& frame, TPointF p);

// The crop frame in pixels of the full picture: frame times (width of the picture / W).
TRectF CropRectInPicture(const TRectF& frame, int pictureWidth, float W);
// mi_crop := trunc(widthPx / 2) x trunc(heightPx / 2), white, with `source` (pixels of mi_org)
// stretched over it smoothly; returns mi_cropScale (width of mi_crop / widthPx).
// An empty mi_org leaves mi_crop as it was and returns -1.
double MakeFullSize(const QImage& mi_org, const TRectF& source, double widthPx, double heightPx, QImage& mi_crop);
