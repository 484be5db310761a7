// Colours as amounts of light: sRGB bytes to linear values and back, CIE Lab under D65 and the
// CIEDE2000 difference. White balance and exposure work on linear values, where a light's colour
// is one gain per channel; the colour signatures keep their own gamma-encoded arithmetic.
#pragma once

#include <array>

// 0..255 sRGB byte to linear light 0..1 (exact sRGB curve, from a table).
float SrgbToLinear(int byte);
// Linear light to the nearest sRGB byte; values outside 0..1 are clipped.
int LinearToSrgb(float value);

struct LabColor {
    double L = 0, a = 0, b = 0;
};

// Linear sRGB (D65 white at 1, 1, 1) to CIE L*a*b*.
LabColor LinearRgbToLab(const std::array<double, 3>& rgb);
// The CIEDE2000 colour difference (kL = kC = kH = 1); about 1 is the smallest difference most
// people see side by side.
double CIEDE2000(const LabColor& x, const LabColor& y);
