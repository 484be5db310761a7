// The colour range chart: which hues, saturations and values a picture needs and a library offers,
// counted over a coarse grid and drawn as colour wheels.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>

class TMosaicProject;
struct TTilelibData;

inline constexpr int kHueBins = 60;   // 6 degrees each
inline constexpr int kBands = 3;      // saturation and value bands 0..33, 34..67, 68..100 percent

// A working buffer only, never stored.
struct TColorRangeHist {
    int32_t Hsv[kHueBins][kBands][kBands];  // [hue bin][saturation band][value band]
    int32_t Hue[kHueBins];                   // [hue bin]
};

// Chart kinds of DrawColorRangeChart.
enum : int { kChartValueBands = 10, kChartHueWheel = 20 };

// Clears hist, then counts ci1.rgb of the unturned signature of tiles 0..Count-1 of the library
// (a TTilelib or its file block; Count is taken within 0..1025).
void BuildLibColorRange(TColorRangeHist& hist, const TTilelibData& lib);
// Clears hist, then counts ci1.rgb of the project's grid cells (rows 0..Vcc-1, columns 0..Hcc-1,
// within the grid's capacity) and of its addon cells 0..AddonTilesCount-1.
void BuildCellColorRange(TColorRangeHist& hist, const TMosaicProject& project);
// kind 10: bmp := 1080 x 360, three value-band wheels, brightest on the left; kind 20:
// bmp := 360 x 360, one hue wheel. Both on opaque white, each wheel with a reference ring of the
// 60 pure hues and a large dot for every bin that holds a colour. Other kinds leave bmp as it was.
void DrawColorRangeChart(QImage& bmp, const TColorRangeHist& hist, int kind);

// The four charts of one comparison; the project's only when its cells match its size.
struct ColorRangeCharts {
    std::optional<QImage> projectBands, projectWheel;
    QImage libraryBands, libraryWheel;
};
// The value-band and hue charts of the library and, unless the project's size changed since its
// cells were sampled (SizeChanged), of the project's cells.
ColorRangeCharts DrawColorRangeCharts(const TMosaicProject& project, const TTilelibData& lib);
