// The stored records of a mosaic project: configuration, cell, render options.
// Their layouts are the project file format: every offset and gap is fixed.
#pragma once

#include "base/geometry.h"
#include "base/short_string.h"
#include "imaging/color_signature.h"
#include "imaging/color_types.h"
#include "patterns/pattern.h"

#include <cstddef>
#include <cstdint>

// Layout kinds of TprojectCFG::ProjectPatternType.
enum : int32_t { kLayoutGrid = 0, kLayoutCircles = 10 };
// TprojectCFG::CanvasUnit.
enum : int32_t { kUnitInch = 0, kUnitMm = 1, kUnitPixel = 2 };

#pragma pack(push, 1)
struct TprojectCFG {
    ShortString<250> RootPath;      // folder of the saved project
    uint8_t gap251[1];
    int32_t ProjectPatternType;     // 0 grid from the pattern, 10 concentric circles
    int32_t AddonTilesCount;        // addon cells in use
    int32_t Vcc;                    // grid rows
    int32_t Hcc;                    // grid columns
    int32_t BaseTileShape;          // shape of every addon cell
    int32_t CircleCount;
    uint8_t gap276[4];
    double  Rstart, Rinc, CellSpace;   // real units
    double  RotateStart, RotateStep;   // radians; stored only
    int32_t Commondivisor;
    uint8_t gap324[4];
    double  SrcColorEnhance;        // saturation factor of sampled cell colours
    double  CellWdf, CellHtf;       // cell size, real units
    double  CellgapwdF, CellgaphtF; // gaps, real units
    double  MaxCellgapwd, MaxCellgapht;  // stored as held, never used
    double  FullWidthF, FullHeightF;     // whole mosaic, real units
    int32_t CanvasUnit;             // 0 inch, 1 mm, 2 pixel
    uint8_t gap404[4];
    double  CanvasPPI;
    double  CellWdPx, CellHtPx, CellgapwdPX, cellgapHtpx, FullWidthPX, FullHeightpx;  // full-resolution pixels
    int32_t PreviewBMPsize;         // 4000, 6000 or 8000
    uint8_t gap468[4];
    double  PreviewScale;           // preview-canvas pixels per real unit (= CanvasScale)
    int32_t CellPlanBMPsizeWD, CellPlanBMPsizeHT;
    double  CellPlanScale;
    double  WidthPx, HeightPx;      // mosaic on the preview canvas, pixels
    double  CanvasScale;            // converts CellRectReal to CellRect
    Bool8   searchDone;
    uint8_t gap521[7];
};

struct TCell {
    int32_t CellX, CellY;           // grid column and row (grid cells only)
    int32_t CellAID;                // index in AddonTiles (addon cells only)
    int32_t TileID;                 // index in the project's tile library, -1 for none
    int32_t CellShape;
    TRectF  CellRectReal;           // real units, unrotated
    TRectF  CellRect;               // CellRectReal * CanvasScale
    Bool8   NewTypeCell;
    uint8_t gap53[3];
    TPointF CellCenterReal;
    Tpoly   CellPolyReal;           // outline, real units, turned by Rotate
    uint8_t gap156[4];
    double  Rotate;                 // radians
    TimgColorInfo ICinfo;           // signature of the main picture under the cell
    int32_t SplitLevel;
    int32_t PriLevel;               // 0 high, 1 normal, 2 low, 3 never filled
    Bool8   enable;
    uint8_t gap2661[3];
};

struct TRenderOption {
    Bool8   UseAllTiles;
    Bool8   LimitMaxCount;
    Bool8   LimitRepeatRadius;
    uint8_t gap3[1];
    int32_t MaxCount;
    int32_t RepeatRadius;
    int32_t RandomLevel;
    float   DiffLabWeight;
    float   DiffRgbWeight;
    Bool8   Dither;
    uint8_t gap25[3];
    float   DitherLevel;            // 0..1
    Bool8   ScanlineSearch;
    Bool8   DiffRgbOnly;
    Bool8   MainImageBackground;
    uint8_t gap35[1];
    TAlphaColor GroutColor;
    double  AlphaBlend;             // effective above 0.05
    double  ColorAdjust;            // effective above 0.05
    Bool8   GrayTiles;
    uint8_t gap57[7];

    TDiffSettings diffSettings() const { return {DiffLabWeight, DiffRgbWeight, DiffRgbOnly}; }
};
#pragma pack(pop)

static_assert(sizeof(TprojectCFG) == 528);
static_assert(offsetof(TprojectCFG, ProjectPatternType) == 252);
static_assert(offsetof(TprojectCFG, AddonTilesCount) == 256);
static_assert(offsetof(TprojectCFG, Vcc) == 260);
static_assert(offsetof(TprojectCFG, Hcc) == 264);
static_assert(offsetof(TprojectCFG, BaseTileShape) == 268);
static_assert(offsetof(TprojectCFG, CircleCount) == 272);
static_assert(offsetof(TprojectCFG, Rstart) == 280);
static_assert(offsetof(TprojectCFG, RotateStep) == 312);
static_assert(offsetof(TprojectCFG, Commondivisor) == 320);
static_assert(offsetof(TprojectCFG, SrcColorEnhance) == 328);
static_assert(offsetof(TprojectCFG, CellWdf) == 336);
static_assert(offsetof(TprojectCFG, MaxCellgapwd) == 368);
static_assert(offsetof(TprojectCFG, FullWidthF) == 384);
static_assert(offsetof(TprojectCFG, CanvasUnit) == 400);
static_assert(offsetof(TprojectCFG, CanvasPPI) == 408);
static_assert(offsetof(TprojectCFG, CellWdPx) == 416);
static_assert(offsetof(TprojectCFG, FullHeightpx) == 456);
static_assert(offsetof(TprojectCFG, PreviewBMPsize) == 464);
static_assert(offsetof(TprojectCFG, PreviewScale) == 472);
static_assert(offsetof(TprojectCFG, CellPlanBMPsizeWD) == 480);
static_assert(offsetof(TprojectCFG, CellPlanScale) == 488);
static_assert(offsetof(TprojectCFG, WidthPx) == 496);
static_assert(offsetof(TprojectCFG, CanvasScale) == 512);
static_assert(offsetof(TprojectCFG, searchDone) == 520);

static_assert(sizeof(TCell) == 2664);
static_assert(offsetof(TCell, TileID) == 12);
static_assert(offsetof(TCell, CellShape) == 16);
static_assert(offsetof(TCell, CellRectReal) == 20);
static_assert(offsetof(TCell, CellRect) == 36);
static_assert(offsetof(TCell, NewTypeCell) == 52);
static_assert(offsetof(TCell, CellCenterReal) == 56);
static_assert(offsetof(TCell, CellPolyReal) == 64);
static_assert(offsetof(TCell, Rotate) == 160);
static_assert(offsetof(TCell, ICinfo) == 168);
static_assert(offsetof(TCell, SplitLevel) == 2652);
static_assert(offsetof(TCell, PriLevel) == 2656);
static_assert(offsetof(TCell, enable) == 2660);

static_assert(sizeof(TRenderOption) == 64);
static_assert(offsetof(TRenderOption, MaxCount) == 4);
static_assert(offsetof(TRenderOption, RepeatRadius) == 8);
static_assert(offsetof(TRenderOption, RandomLevel) == 12);
static_assert(offsetof(TRenderOption, DiffLabWeight) == 16);
static_assert(offsetof(TRenderOption, DiffRgbWeight) == 20);
static_assert(offsetof(TRenderOption, Dither) == 24);
static_assert(offsetof(TRenderOption, DitherLevel) == 28);
static_assert(offsetof(TRenderOption, ScanlineSearch) == 32);
static_assert(offsetof(TRenderOption, DiffRgbOnly) == 33);
static_assert(offsetof(TRenderOption, MainImageBackground) == 34);
static_assert(offsetof(TRenderOption, GroutColor) == 36);
static_assert(offsetof(TRenderOption, AlphaBlend) == 40);
static_assert(offsetof(TRenderOption, ColorAdjust) == 48);
static_assert(offsetof(TRenderOption, GrayTiles) == 56);

// The wizard's initial option values.
TRenderOption DefaultRenderOption();

// Work-plan page settings; never stored. The cell drawing reads only FontSize.
struct TWorkplanCfg {
    int32_t HorzPageCount = 1;
    int32_t VertPageCount = 1;
    double PageWidthF = 0;
    double PageHeightF = 0;
    double Scale = 0;
    int32_t PageWidthPx = 2000;
    int32_t PageHeightPx = 2000;
    float FontSize = 18;
};

// Rotation id k (k * 30 degrees) in radians, as stored files carry it: k x 60 pi / 360 formed in
// extended precision and rounded once to double, so id 3 is exactly pi / 2 and id 6 exactly pi
// (plain double arithmetic on 188.49555921538757, the double nearest 60 pi, misses both by an ulp).
inline double RotationRadians(int rotateId)
{
    return static_cast<double>(rotateId * 188.495559215387594307758602684L / 360.0L);
}
