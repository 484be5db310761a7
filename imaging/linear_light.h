// Colours as amounts of light, byte by byte: sRGB bytes to linear values and back through tables,
// for the loops over whole photos. White balance and exposure work on linear values, where a
// light's colour is one gain per channel; the colour signatures keep their own gamma-encoded
// arithmetic. CIE Lab and the CIEDE2000 difference are in perceptual_color.h.
#pragma once

#include "imaging/perceptual_color.h"

#include <array>

// 0..255 sRGB byte to linear light 0..1 (exact sRGB curve, from a table).
float SrgbToLinear(int byte);
// Linear light to the nearest sRGB byte; values outside 0..1 are clipped.
int LinearToSrgb(float value);

// CIE L*a*b* (D65) of linear sRGB held as red, green, blue.
inline CieLab LinearRgbToLab(const std::array<double, 3>& rgb) { return LabFromLinear({rgb[0], rgb[1], rgb[2]}); }
