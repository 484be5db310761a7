// Cell patterns: a repeating block of up to 8 x 8 cell groups, and the ".pat" files that hold one.
#pragma once

#include "base/geometry.h"
#include "base/short_string.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TCellGroup {             // one entry of a pattern's 8 x 8 block
    int32_t Shape;              // cell shape code
    float   Rotate;             // radians
    double  Hfactor, Vfactor;   // pitch factors of the cell origins
    double  Hoffset, Voffset;   // in cell widths / heights
};

struct TpatternCfg {
    ShortString<251> Name;      // unused by the program; empty in the supplied files
    float   Hscale, Vscale;
    int32_t HorzGroupCount;     // 1..8
    int32_t VertGroupCount;     // 1..8
    uint8_t gap268[4];
    TCellGroup CellGroup[8][8]; // [row][column]
};

// A cell outline: up to 11 points, Count of them in use.
struct Tpoly {
    TPointF pt[11];
    int32_t Count;
};
#pragma pack(pop)

static_assert(sizeof(TCellGroup) == 40);
static_assert(offsetof(TCellGroup, Rotate) == 4);
static_assert(offsetof(TCellGroup, Hfactor) == 8);
static_assert(offsetof(TCellGroup, Voffset) == 32);
static_assert(sizeof(TpatternCfg) == 2832);
static_assert(offsetof(TpatternCfg, Hscale) == 252);
static_assert(offsetof(TpatternCfg, HorzGroupCount) == 260);
static_assert(offsetof(TpatternCfg, VertGroupCount) == 264);
static_assert(offsetof(TpatternCfg, CellGroup) == 272);
static_assert(sizeof(Tpoly) == 92);
static_assert(offsetof(Tpoly, Count) == 88);

inline constexpr qint64 kPatternFileSize = sizeof(TpatternCfg);

// Scales 1, one group; all 64 groups rectangles (shape 1), unturned, factors 1, offsets 0.
// Name and the gap keep what `base` held.
TpatternCfg DefaultPatternCfg(const TpatternCfg& base = TpatternCfg{});

// Reads a ".pat" file into `cfg`. Throws CorvaneError naming the file when it is missing, cannot
// be read, is not exactly 2832 bytes, or has a group count outside 1..8; `cfg` is then unchanged.
void LoadPatternCfg(const QString& fileName, TpatternCfg& cfg);
// Writes `cfg` as a ".pat" file (beside the target, then renamed). Throws CorvaneError on failure.
void SavePatternCfg(const QString& fileName, const TpatternCfg& cfg);

// Every "*.pat" of the program's pattern folder, then of the user's, sorted by name within each
// folder; names gets the file names, fullNames the absolute paths. The two lists stay index-aligned
// (same name twice when both folders hold it). A missing or empty folder path adds nothing.
void ListPatterns(const QString& appPatternPath, const QString& userPatternPath,
                  QStringList& names, QStringList& fullNames);

// The rectangle of grid cell (col, row) in real units. Its group (row mod VertGroupCount,
// col mod HorzGroupCount) moves the cell's origin by its offsets and pitch factors; the cell keeps
// the full cellW x cellH, so cells overlap when a factor is below 1. Counts outside 1..8 are
// taken as the nearest of 1..8.
TRectF GetCellRect(int col, int row, float cellW, float cellH, float gapW, float gapH, const TpatternCfg& cfg);
// Shape code and rotation (radians) of the group of cell (col, row).
int GetGroupShape(const TpatternCfg& cfg, int col, int row);
float GetGroupRotate(const TpatternCfg& cfg, int col, int row);
