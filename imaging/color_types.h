// Colour records: one sample (TColorInfo15) and the signature of a region (TimgColorInfo).
// These records lie byte for byte inside cells, tile items, project files and "imagelib.dat".
#pragma once

#include <cstddef>
#include <cstdint>

// 32-bit colour: alpha in bits 24..31, red 16..23, green 8..15, blue 0..7 (same as QRgb).
using TAlphaColor = uint32_t;

#pragma pack(push, 1)
struct Trgba {
    uint8_t r, g, b, a;
};

struct THSL {          // never computed nor read; kept only for the file layout
    float h, s, l;
};

struct TVector4 {      // Lab sample: X = L, Y = a, Z = b, W = 1.0
    float X, Y, Z, W;
};

struct TColorInfo15 {
    TVector4 Lab;
    THSL hsl;
    TAlphaColor rgb;
    Trgba rgba;
};

struct TimgColorInfo {
    TColorInfo15 ci1;       // the whole region
    TColorInfo15 ci4[4];    // 2 x 2 quadrants, row-major
    TColorInfo15 ci64[64];  // 8 x 8 grid, index = row * 8 + column
};
#pragma pack(pop)

static_assert(sizeof(Trgba) == 4);
static_assert(sizeof(THSL) == 12);
static_assert(sizeof(TColorInfo15) == 36);
static_assert(offsetof(TColorInfo15, hsl) == 16);
static_assert(offsetof(TColorInfo15, rgb) == 28);
static_assert(offsetof(TColorInfo15, rgba) == 32);
static_assert(sizeof(TimgColorInfo) == 2484);
static_assert(offsetof(TimgColorInfo, ci4) == 36);
static_assert(offsetof(TimgColorInfo, ci64) == 180);

struct THSVColor {
    double h;  // degrees, 0 <= h < 360
    double s;  // percent
    double v;  // percent
};

struct TRgbLuma {
    int r, g, b, luma;
};

// Weights over the 8 x 8 grid approximating a disc inscribed in the square; they sum to 424, and the
// zero corners keep the black corners of turned tile photos out of the whole-region colour.
inline constexpr int CircleMask[64] = {
    0, 0, 3, 7,  7,  3, 0, 0,
    0, 8, 9, 10, 10, 9, 8, 0,
    3, 9, 10, 10, 10, 10, 9, 3,
    7, 10, 10, 10, 10, 10, 10, 7,
    7, 10, 10, 10, 10, 10, 10, 7,
    3, 9, 10, 10, 10, 10, 9, 3,
    0, 8, 9, 10, 10, 9, 8, 0,
    0, 0, 3, 7,  7,  3, 0, 0,
};
inline constexpr int kCircleMaskSum = 424;
