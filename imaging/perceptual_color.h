// Colour as the eye sees it: sRGB with its display gamma removed, CIELAB (D65) and the CIEDE2000
// difference for judging a mosaic, OKLab for matching caps by how they look from afar.
// Unlike RGBToLab (the signatures' lightness, gamma left in), these follow the published
// definitions, so their numbers can be compared with other colour tools.
#pragma once

// Light-linear red, green and blue, 0..1 (sRGB primaries, D65 white).
struct LinearRgb {
    double r = 0, g = 0, b = 0;
};

struct CieLab {
    double L = 0, a = 0, b = 0;
};

struct OkLab {
    double L = 0, a = 0, b = 0;
};

// One sRGB channel 0..255 (fractions allowed) to light-linear 0..1, and back.
double SrgbToLinear(double channel255);
double LinearToSrgb(double linear);
LinearRgb LinearFromSrgb(double r255, double g255, double b255);

// CIELAB of a light-linear colour under D65 (white = (100, 0, 0)).
CieLab LabFromLinear(const LinearRgb& c);
// OKLab of a light-linear colour (white L = 1).
OkLab OkLabFromLinear(const LinearRgb& c);

// The CIEDE2000 colour difference (kL = kC = kH = 1).
double CIEDE2000(const CieLab& x, const CieLab& y);

// The colour with its HSV saturation multiplied by `factor` (capped at full saturation), hue and
// value kept; worked on the sRGB-encoded channels, as the cells' saturation step is.
LinearRgb EnhanceSaturation(const LinearRgb& c, double factor);
