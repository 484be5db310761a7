// Colour conversions, region signatures and the two signature difference measures.
#pragma once

#include "base/geometry.h"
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

// Fills ci1, ci4 and ci64 of `result` from `region` of `bmp` (pixel coordinates, any aspect),
// reduced to 8 x 8 area-averaged samples (see sampleRegionArea in imaging/area_sampler.h): each
// ci64 entry's rgb carries the sample's mean alpha and its alpha-weighted mean colour, rounded;
// pixels outside the bitmap count as transparent black. ci4 are the quadrants' truncated means of
// those colours, ci1 their CircleMask-weighted truncated mean. Every other byte of `result`
// (the hsl fields) keeps what the caller's buffer held. Any QImage format; never throws.
void ReadImgColorInfo(const QImage& bmp, const TRectF& region, TimgColorInfo& result);
// Lab and rgb of the region's average over 16 x 16 area-averaged samples; rgba and hsl untouched.
void ReadAverageColor(const QImage& bmp, const TRectF& region, TColorInfo15& result);

// Hue in degrees 0 <= h < 360 (0 for greys), saturation and value in percent.
THSVColor RGBToHSV(int r, int g, int b);
// Channels truncated from 0..1 values, any finite hue wrapped into 0..360; luma = 0.299 r + 0.587 g
// + 0.114 b, truncated. A non-finite hue counts as 0.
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
// Integer only; the largest value, 427 * 3 * 255^2, fits in 32 bits. Defined here so the search,
// which calls it once per cell, tile and rotation, can inline it.
inline int ColorInfoDiff64(const TimgColorInfo& a, const TimgColorInfo& b)
{
    int sum = 0;
    for (int k = 0; k < 64; ++k) {
        const Trgba& x = a.ci64[k].rgba;
        const Trgba& y = b.ci64[k].rgba;
        const int dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b;
        sum += CircleMask[k] * (dr * dr + dg * dg + db * db);
    }
    const Trgba& x = a.ci1.rgba;
    const Trgba& y = b.ci1.rgba;
    const int dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b;
    return sum + dr * dr + dg * dg + db * db;
}
