// Signatures of picture regions: the 8 x 8 grid, its quadrants and its disc-weighted whole.
#include "imaging/color_signature.h"

#include "imaging/area_sampler.h"

#include <array>

void ReadImgColorInfo(const QImage& bmp, const TRectF& region, TimgColorInfo& result)
{
    std::array<AreaSample, 64> grid;
    sampleRegionArea(bmp, region, 8, grid);

    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const int row0 = (quadrant / 2) * 4, col0 = (quadrant % 2) * 4;
        int sumR = 0, sumG = 0, sumB = 0;
        for (int row = row0; row < row0 + 4; ++row) {
            for (int col = col0; col < col0 + 4; ++col) {
                const AreaSample& s = grid[static_cast<size_t>(row * 8 + col)];
                TColorInfo15& sample = result.ci64[row * 8 + col];
                FillColorSample(sample, s.r, s.g, s.b);
                // The grid keeps the coverage: a sample over transparent or outside pixels shows it.
                sample.rgb = MakeAlphaColor(s.r, s.g, s.b, s.a);
                sumR += s.r;
                sumG += s.g;
                sumB += s.b;
            }
        }
        FillColorSample(result.ci4[quadrant], sumR / 16, sumG / 16, sumB / 16);
    }

    // The whole-region colour is weighted by the inscribed disc, so the black corners of a tile
    // photo turned by a non-right angle do not darken it.
    int sumR = 0, sumG = 0, sumB = 0;
    for (int k = 0; k < 64; ++k) {
        const Trgba& c = result.ci64[k].rgba;
        sumR += CircleMask[k] * c.r;
        sumG += CircleMask[k] * c.g;
        sumB += CircleMask[k] * c.b;
    }
    FillColorSample(result.ci1, sumR / kCircleMaskSum, sumG / kCircleMaskSum, sumB / kCircleMaskSum);
}

void ReadAverageColor(const QImage& bmp, const TRectF& region, TColorInfo15& result)
{
    std::array<AreaSample, 256> grid;
    sampleRegionArea(bmp, region, 16, grid);
    int sumR = 0, sumG = 0, sumB = 0;
    for (const AreaSample& s : grid) {
        sumR += s.r;
        sumG += s.g;
        sumB += s.b;
    }
    const int r = sumR / 256, g = sumG / 256, b = sumB / 256;
    int l = 0, aPlus = 0, bPlus = 0;
    RGBToLab(r, g, b, l, aPlus, bPlus);
    result.Lab = {static_cast<float>(l), static_cast<float>(aPlus - 128), static_cast<float>(bPlus - 128), 1.0f};
    result.rgb = MakeAlphaColor(r, g, b, 255);
}
