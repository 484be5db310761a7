// Colour conversions: channel splitting, Lab of gamma-encoded rgb, HSV both ways, colour enhancing.
#include "imaging/color_signature.h"
#include "imaging/bitmap_ops.h"

#include <algorithm>
#include <cmath>

void SplitAlphaColor(TAlphaColor colour, int& alpha, int& blue, int& green, int& red)
{
    alpha = static_cast<int>((colour >> 24) & 0xFF);
    red = static_cast<int>((colour >> 16) & 0xFF);
    green = static_cast<int>((colour >> 8) & 0xFF);
    blue = static_cast<int>(colour & 0xFF);
}

namespace {

constexpr double kLabEpsilon = 0.008856;

double labCompand(double t)
{
    return t > kLabEpsilon ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

// Nearest integer, halves to the even neighbour (the default floating-point rounding mode).
int roundHalfEven(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

}  // namespace

void RGBToLab(int r, int g, int b, int& L, int& aPlus, int& bPlus)
{
    // The channels are used as stored, without removing the display gamma: mid grey is L 76, and
    // every signature in existing libraries and projects was computed this way.
    const double x = (0.412453 * r + 0.35758 * g + 0.180423 * b) / 242.36628;
    const double y = (0.212671 * r + 0.71516 * g + 0.072169 * b) / 255.0;
    const double z = (0.019334 * r + 0.119193 * g + 0.950227 * b) / 277.63227;
    const double l = y > kLabEpsilon ? 116.0 * std::cbrt(y) - 16.0 : 903.3 * y;
    const double fy = labCompand(y);
    L = roundHalfEven(l);
    aPlus = roundHalfEven(500.0 * (labCompand(x) - fy)) + 128;
    bPlus = roundHalfEven(200.0 * (fy - labCompand(z))) + 128;
}

void FillColorSample(TColorInfo15& sample, int r, int g, int b)
{
    int l = 0, aPlus = 0, bPlus = 0;
    RGBToLab(r, g, b, l, aPlus, bPlus);
    sample.Lab = {static_cast<float>(l), static_cast<float>(aPlus - 128), static_cast<float>(bPlus - 128), 1.0f};
    sample.rgb = MakeAlphaColor(r, g, b, 255);
    sample.rgba = MakeRgba(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255);
}

THSVColor RGBToHSV(int r, int g, int b)
{
    const int maxC = std::max({r, g, b});
    const int minC = std::min({r, g, b});
    const double delta = maxC - minC;
    const double s255 = maxC == 0 ? 0.0 : delta * 255.0 / maxC;
    double h = 0.0;
    if (s255 != 0.0) {
        // Ties go to the first of r, g, b, so pure yellow is hue 60 from the red branch.
        if (r == maxC)
            h = ((g - b) * 60) / delta + 360.0;
        else if (g == maxC)
            h = ((b - r) * 60) / delta + 120.0;
        else
            h = ((r - g) * 60) / delta + 240.0;
    }
    while (h >= 360.0) h -= 360.0;
    while (h < 0.0) h += 360.0;
    return {h, s255 * 100.0 / 255.0, maxC * 100.0 / 255.0};
}

TRgbLuma HSVToRGB(const THSVColor& hsv)
{
    const double hh = std::isfinite(hsv.h) ? hsv.h / 360.0 : 0.0;
    const double ss = hsv.s / 100.0;
    const double vv = hsv.v / 100.0;
    // Out-of-range saturation or value would leave 0..1; the channels are kept bytes regardless.
    const auto channel = [](double x) { return ClampByte(static_cast<int>(std::trunc(x * 255.0))); };
    TRgbLuma out{};
    if (ss == 0.0) {
        out.r = out.g = out.b = channel(vv);
    } else {
        double sector = (hh - std::floor(hh)) * 6.0;  // any finite hue wraps into 0 <= sector < 6
        if (sector >= 6.0) sector = 0.0;             // a hue a hair below 0 can round up to 6
        const double f = sector - std::floor(sector);
        const double p = vv * (1.0 - ss);
        const double q = vv * (1.0 - ss * f);
        const double t = vv * (1.0 - ss * (1.0 - f));
        double r = vv, g = t, b = p;
        switch (static_cast<int>(sector)) {
        case 0: r = vv; g = t; b = p; break;
        case 1: r = q; g = vv; b = p; break;
        case 2: r = p; g = vv; b = t; break;
        case 3: r = p; g = q; b = vv; break;
        case 4: r = t; g = p; b = vv; break;
        default: r = vv; g = p; b = q; break;
        }
        out.r = channel(r);
        out.g = channel(g);
        out.b = channel(b);
    }
    out.luma = static_cast<int>(std::trunc(0.299 * out.r + 0.587 * out.g + 0.114 * out.b));
    return out;
}

TAlphaColor EnhanceColor(TAlphaColor colour, float factor)
{
    int a = 0, r = 0, g = 0, b = 0;
    SplitAlphaColor(colour, a, b, g, r);
    THSVColor hsv = RGBToHSV(r, g, b);
    hsv.s = std::min(hsv.s * factor, 100.0);
    hsv.v = std::min(hsv.v * factor, 100.0);
    const TRgbLuma out = HSVToRGB(hsv);
    return MakeAlphaColor(out.r, out.g, out.b, 255);
}
