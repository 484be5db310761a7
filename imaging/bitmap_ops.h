// Bitmap operations shared by the library builder, the final render and the windows.
// Bitmaps are QImage::Format_ARGB32 (straight alpha) unless a routine says otherwise: the pixel
// routines below read and write alpha and channels as separate values.
#pragma once

#include "base/geometry.h"
#include "imaging/color_types.h"

#include <QImage>
#include <QRect>

class QPainter;

// dst := the centre of src with aspect W:H, scaled to exactly W x H. src and dst may be the same.
void CropToFill(const QImage& src, QImage& dst, int W, int H);
// dst := src scaled to fit inside maxW x maxH, aspect kept, on opaque white. Empty src: nothing.
void FitBitmap(const QImage& src, QImage& dst, int maxW, int maxH);
// dst := W x H filled with back, src fitted and centred on it.
void FitBitmapInBox(const QImage& src, QImage& dst, int W, int H, TAlphaColor back);
// Draws src fitted and centred into a box of rect's size measured from the canvas origin
// (only the size of rect counts, not its position).
void DrawBitmapFitted(const QImage& src, QPainter& canvas, const QRect& rect);
// Turns bmp about its centre by angle degrees (clockwise on screen), enlarged to the bounding box,
// corners opaque black. 0 leaves bmp untouched.
void RotateBitmap(QImage& bmp, float angle);
// Every pixel becomes its luma grey, alpha kept.
void MakeGrayscale(QImage& bmp);
// Adds the offsets to every pixel's channels, clamped to 0..255, alpha kept.
void OffsetRGB(QImage& bmp, int dr, int dg, int db);
// OffsetRGB by factor times (to.ci1 - from.ci1).
void ShiftTowardsColor(QImage& bmp, const TimgColorInfo& from, const TimgColorInfo& to, float factor);
// dst takes the alpha of mask stretched over it; alpha below 128 makes the pixel fully transparent black.
void ApplyAlphaMask(const QImage& mask, QImage& dst);
// Draws srcRect of src into dstRect of dst with the given opacity.
void BlendBitmap(const QImage& src, QImage& dst, const TRectF& srcRect, const TRectF& dstRect, float opacity);
inline int ClampByte(int x) { return x <= 0 ? 0 : (x >= 255 ? 255 : x); }
// 64 x 64 square of info.ci1.rgb, corner radius 5, at (x, y).
void DrawAverageSwatch(QPainter& canvas, float x, float y, const TimgColorInfo& info);
// 8 x 8 grid of the ci64 colours, 8 pixels a sample, at (x, y).
void DrawColorGrid(QPainter& canvas, float x, float y, const TimgColorInfo& info);
// card := 128 x 192: the photo fitted in the top square, the swatch and the grid below.
void DrawColorInfoCard(const TimgColorInfo& info, const QImage& photo, QImage& card);
