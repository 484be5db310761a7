#include "imaging/perceptual_color.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

double degrees(double radians) { return radians * 180.0 / kPi; }
double radians(double degrees) { return degrees * kPi / 180.0; }

// CIELAB's companding of a white-relative tristimulus value.
double labF(double t)
{
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

}  // namespace

double SrgbToLinear(double channel255)
{
    const double c = std::clamp(channel255 / 255.0, 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LinearToSrgb(double linear)
{
    const double c = std::clamp(linear, 0.0, 1.0);
    return 255.0 * (c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055);
}

LinearRgb LinearFromSrgb(double r255, double g255, double b255)
{
    return {SrgbToLinear(r255), SrgbToLinear(g255), SrgbToLinear(b255)};
}

CieLab LabFromLinear(const LinearRgb& c)
{
    // sRGB to XYZ, relative to the D65 white of the sRGB definition.
    const double X = 0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b;
    const double Y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
    const double Z = 0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b;
    const double fx = labF(X / 0.95047), fy = labF(Y), fz = labF(Z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

OkLab OkLabFromLinear(const LinearRgb& c)
{
    const double l = std::cbrt(0.4122214708 * c.r + 0.5363325363 * c.g + 0.0514459929 * c.b);
    const double m = std::cbrt(0.2119034982 * c.r + 0.6806995451 * c.g + 0.1073969566 * c.b);
    const double s = std::cbrt(0.0883024619 * c.r + 0.2817188376 * c.g + 0.6299787005 * c.b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

namespace {

constexpr double k25pow7 = 6103515625.0;  // 25^7

double pow7(double v)
{
    const double v2 = v * v, v3 = v2 * v;
    return v3 * v3 * v;
}

// The rest of CIEDE2000 once the hue difference and mean hue are known.
double ciede2000From(const CieLab& x, const CieLab& y, double Cp1, double Cp2, double dH, double cosH, double sinH,
                     double hmean)
{
    // T = 1 - 0.17 cos(h - 30) + 0.24 cos(2h) + 0.32 cos(3h + 6) - 0.20 cos(4h - 63), degrees,
    // from the one cosine and sine of the mean hue.
    const double c2 = 2 * cosH * cosH - 1, s2 = 2 * sinH * cosH;
    const double c3 = c2 * cosH - s2 * sinH, s3 = s2 * cosH + c2 * sinH;
    const double c4 = c2 * c2 - s2 * s2, s4 = 2 * s2 * c2;
    static const double cos30 = std::cos(radians(30)), sin30 = std::sin(radians(30));
    static const double cos6 = std::cos(radians(6)), sin6 = std::sin(radians(6));
    static const double cos63 = std::cos(radians(63)), sin63 = std::sin(radians(63));
    const double T = 1.0 - 0.17 * (cosH * cos30 + sinH * sin30) + 0.24 * c2 + 0.32 * (c3 * cos6 - s3 * sin6) -
                     0.20 * (c4 * cos63 + s4 * sin63);
    const double hFrom275 = (hmean - 275.0) / 25.0;
    const double dTheta = 30.0 * std::exp(-hFrom275 * hFrom275);
    const double Lmean = (x.L + y.L) / 2.0, Cpmean = (Cp1 + Cp2) / 2.0;
    const double Cpmean7 = pow7(Cpmean);
    const double RC = 2.0 * std::sqrt(Cpmean7 / (Cpmean7 + k25pow7));
    const double L50 = (Lmean - 50.0) * (Lmean - 50.0);
    const double SL = 1.0 + 0.015 * L50 / std::sqrt(20.0 + L50);
    const double SC = 1.0 + 0.045 * Cpmean;
    const double SH = 1.0 + 0.015 * Cpmean * T;
    const double RT = -std::sin(radians(2.0 * dTheta)) * RC;
    const double tL = (y.L - x.L) / SL, tC = (Cp2 - Cp1) / SC, tH = dH / SH;
    return std::sqrt(tL * tL + tC * tC + tH * tH + RT * tC * tH);
}

}  // namespace

double CIEDE2000(const CieLab& x, const CieLab& y)
{
    // Written for speed, as the look match orders candidates by it for every cell: powers as
    // products, and the hues worked as directions rather than angles where the two are neither
    // neutral nor exactly opposite (there the angles' rules decide, as published).
    const double C1 = std::sqrt(x.a * x.a + x.b * x.b), C2 = std::sqrt(y.a * y.a + y.b * y.b);
    const double Cmean7 = pow7((C1 + C2) / 2.0);
    const double G = 0.5 * (1.0 - std::sqrt(Cmean7 / (Cmean7 + k25pow7)));
    const double a1 = (1.0 + G) * x.a, a2 = (1.0 + G) * y.a;
    const double Cp1 = std::sqrt(a1 * a1 + x.b * x.b), Cp2 = std::sqrt(a2 * a2 + y.b * y.b);

    const double cross = a1 * y.b - a2 * x.b;  // Cp1 Cp2 sin(h2 - h1)
    if (Cp1 * Cp2 != 0 && cross != 0) {
        // dH = 2 sqrt(Cp1 Cp2) sin(dh / 2), and |sin(dh / 2)| = sqrt((1 - cos dh) / 2).
        const double dot = a1 * a2 + x.b * y.b;  // Cp1 Cp2 cos(h2 - h1)
        const double dH = std::copysign(std::sqrt(std::max(0.0, 2.0 * (Cp1 * Cp2 - dot))), cross);
        // The mean hue bisects the shorter arc between the hues: the direction of the sum of
        // their unit vectors.
        const double vx = a1 / Cp1 + a2 / Cp2, vy = x.b / Cp1 + y.b / Cp2;
        const double length = std::sqrt(vx * vx + vy * vy);
        double hmean = degrees(std::atan2(vy, vx));
        if (hmean < 0) hmean += 360.0;
        return ciede2000From(x, y, Cp1, Cp2, dH, vx / length, vy / length, hmean);
    }

    // Hue angles in degrees 0..360; a neutral colour has hue 0.
    const auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360.0 : h;
    };
    const double hp1 = hue(x.b, a1), hp2 = hue(y.b, a2);
    double dhp = 0;
    if (Cp1 * Cp2 != 0) {
        dhp = hp2 - hp1;
        if (dhp > 180) dhp -= 360;
        else if (dhp < -180) dhp += 360;
    }
    const double dH = 2.0 * std::sqrt(Cp1 * Cp2) * std::sin(radians(dhp / 2.0));
    double hmean = hp1 + hp2;
    if (Cp1 * Cp2 != 0) {
        if (std::abs(hp1 - hp2) <= 180) hmean /= 2.0;
        else hmean = hp1 + hp2 < 360 ? (hp1 + hp2 + 360) / 2.0 : (hp1 + hp2 - 360) / 2.0;
    }
    return ciede2000From(x, y, Cp1, Cp2, dH, std::cos(radians(hmean)), std::sin(radians(hmean)), hmean);
}

LinearRgb EnhanceSaturation(const LinearRgb& c, double factor)
{
    const double r = LinearToSrgb(c.r), g = LinearToSrgb(c.g), b = LinearToSrgb(c.b);
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    if (max <= 0 || max == min) return c;
    // Saturation s = (max - min) / max; scaling it keeps max (the value) and each channel's place
    // between min and max (the hue).
    const double s = (max - min) / max;
    const double k = std::min(s * factor, 1.0) / s;
    const auto move = [&](double v) { return max - (max - v) * k; };
    return LinearFromSrgb(move(r), move(g), move(b));
}
