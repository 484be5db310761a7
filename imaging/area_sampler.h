// Area-averaged reduction of a region of a picture to a small square grid of samples: the
// smooth downscale behind the colour signatures.
#pragma once

#include "base/geometry.h"

#include <span>

class QImage;

// One reduced sample: straight (not premultiplied) colour and its coverage alpha, each 0..255.
struct AreaSample {
    int r, g, b, a;
};

inline constexpr int kMaxAreaGrid = 16;

// Reduces `region` of `bmp` (pixel coordinates, any aspect, fractions allowed) to n x n samples,
// row-major into `out` (n * n entries, 1 <= n <= kMaxAreaGrid).
//
// Each sample covers an equal n-th of the region's width and height and is the area average of
// the pixels under it; a pixel partly inside the sample counts with the fraction it covers, and
// pixels outside the bitmap count as transparent black. The result is what drawing the region
// smoothly onto a transparent n x n bitmap gives: alpha = the mean alpha, colour = the
// alpha-weighted mean colour, sum(c * a) / sum(a) (0 where nothing opaque is under the sample).
// Both are rounded to the nearest integer, halves up.
//
// One pass over the region's pixels: each pixel row is first gathered into n column bins, then
// the row is added into the n row bins it overlaps. Pictures that are ARGB32, RGB32 or
// ARGB32_Premultiplied are read in place; other formats convert only the covered rectangle.
// An empty, inverted or non-finite region gives n x n transparent black samples.
void sampleRegionArea(const QImage& bmp, const TRectF& region, int n, std::span<AreaSample> out);
