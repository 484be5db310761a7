// The lighter signature difference: lightness and rgb over the whole region and its quadrants.
#include "imaging/color_signature.h"

namespace {

int squaredRgbDistance(const Trgba& x, const Trgba& y)
{
    const int dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b;
    return dr * dr + dg * dg + db * db;
}

}  // namespace

double ColorInfoDiff(const TimgColorInfo& a, const TimgColorInfo& b, const TDiffSettings& settings)
{
    const TColorInfo15* const as[5] = {&a.ci1, &a.ci4[0], &a.ci4[1], &a.ci4[2], &a.ci4[3]};
    const TColorInfo15* const bs[5] = {&b.ci1, &b.ci4[0], &b.ci4[1], &b.ci4[2], &b.ci4[3]};
    double sum = 0.0;
    for (int i = 0; i < 5; ++i) {
        const double rgbTerm = squaredRgbDistance(as[i]->rgba, bs[i]->rgba);
        if (settings.DiffRgbOnly) {
            sum += rgbTerm;
        } else {
            // Only the lightness of Lab takes part; a and b are left to the rgb term.
            const double dL = static_cast<double>(as[i]->Lab.X) - bs[i]->Lab.X;
            sum += dL * dL * settings.DiffLabWeight + rgbTerm * settings.DiffRgbWeight;
        }
    }
    return sum;
}
