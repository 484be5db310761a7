// Colour conversions, region signatures and the two signature difference measures.
#pragma once

#include "core/geometry.h"
#include "imaging/color_types.h"

class QImage;

// Splits a colour into its channels (parameter order alpha, blue, green, red).
void SplitAlphaColor(TAlphaColor colour, int& alpha, int& blue, int& green, int& red);
// a << 24 + r << 16 + g << 8 + b, added rather than masked (callers pass 0..255).
inline TAlphaColor MakeAlphaColor(int r, int g, int b, int a)
{
    return static_cast<TAlphaColor>((static_cast<int64_t>(a) << 24) + (r << 16) + (g << 8) + b);
}
inline Trgba MakeRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return {r, g, b, a}; }

// CIE Lab of gamma-encoded channels (no linearisation): L 0..100, aPlus = a + 128, bPlus = b + 128.
void RGBToLab(int r, int g, int b, int& L, int& aPlus, int& bPlus);
// Stores (r, g, b) as one sample: rgb with alpha 255, Lab, and rgba with a = 255. hsl is left alone.
void FillColorSample(TColorInfo15& sample, int r, int g, int b);

// Fills ci1, ci4 and ci64 of `result` from `region` of `bmp` (pixel coordinates), reduced to
// 8 x 8 area-averaged samples. Pixels outside the bitmap count as transparent black.
// Every other byte of `result` keeps what the caller's buffer held.
void ReadImgColorInfo(const QImage& bmp, const TRectF& region, TimgColorInfo& result);
// Lab and rgb of the region's average over 16 x 16 area-averaged samples; rgba and hsl untouched.
void ReadAverageColor(const QImage& bmp, const TRectF& region, TColorInfo15& result);

THSVColor RGBToHSV(int r, int g, int b);
TRgbLuma HSVToRGB(const THSVColor& hsv);
// Saturation and value multiplied by factor (capped at 100), hue kept, alpha 255.
TAlphaColor EnhanceColor(TAlphaColor colour, float factor);

// The weights of the lighter measure; the mosaic's options carry them.
struct TDiffSettings {
    float DiffLabWeight = 0.7950819730758667f;
    float DiffRgbWeight = 0.7950819730758667f;
    bool DiffRgbOnly = false;
};

// Compares ci1 and the four quadrants: lightness and rgb terms, or rgb only. 0 means identical.
double ColorInfoDiff(const TimgColorInfo& a, const TimgColorInfo& b, const TDiffSettings& settings);
// CircleMask-weighted squared rgb distance over the 8 x 8 grid plus the unweighted ci1 term.
// Integer only; the largest value, 427 * 3 * 255^2, fits in 32 bits.
int ColorInfoDiff64(const TimgColorInfo& a, const TimgColorInfo& b);
