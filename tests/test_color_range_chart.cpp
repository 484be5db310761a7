// Counting a library's and a project's colours over the hue, saturation and value grid, and
// drawing the counts as colour wheels.
#include "core/color_range_chart.h"

#include "core/mosaic_project.h"
#include "imaging/color_signature.h"
#include "tilelib/tile_library.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Stores each colour, in order, as the whole-tile sample of items 0 to n-1 and leaves Count at n.
// Every other field stays zero, so the builders see only these colours.
std::unique_ptr<TTilelibData> libraryOf(std::initializer_list<TAlphaColor> colours)
{
    auto lib = std::make_unique<TTilelibData>();  // value-initialised: all zeros
    // Count++ is a post-increment, so the colour lands in the slot at the old Count and Count ends
    // equal to the number of colours given.
    for (TAlphaColor c : colours) lib->items[lib->Count++].ICinfo[0].ci1.rgb = c;
    return lib;
}

// Sums only the three-dimensional Hsv grid, indexed hue bin, saturation band, value band. The
// separate Hue array is left out, so each test checks it on its own.
int total(const TColorRangeHist& hist)
{
    int sum = 0;
    for (const auto& bin : hist.Hsv)
        for (const auto& sat : bin)
            for (int n : sat) sum += n;
    return sum;
}

// Hue bins are 6 degrees apart on a wheel centred at y 180. For bin 20 (120 degrees) at radius 175
// on the left wheel, x = floor(180 - 87.5) = 92 and y = floor(180 + 151.55) = 331.
QPoint wheelPoint(int centreX, double radius, int hueBin)
{
    const double a = hueBin * 6.0 * std::numbers::pi / 180.0;
    return QPoint(static_cast<int>(std::floor(centreX + radius * std::cos(a))),
                  static_cast<int>(std::floor(180 + radius * std::sin(a))));
}

// Goes through the same HSVToRGB conversion, with its truncation, so the expected pixels match the
// drawn ones. For example, (0, 99, 99) gives 252, 2, 2.
QRgb hsvPixel(double h, double s, double v)
{
    const TRgbLuma c = HSVToRGB({h, s, v});
    return qRgb(c.r, c.g, c.b);
}

// The three value-band wheels sit 360 px apart on a 1080-wide chart. The drawing test puts the
// brightest band (red) on the left wheel and the middle band (grey) on the middle one.
constexpr int kLeftWheel = 180, kMiddleWheel = 540, kRightWheel = 900;

}  // namespace

TEST(ColorRangeHist, BinsTilesByHueSaturationAndValue)
{
    TColorRangeHist hist;
    std::memset(&hist, 0x5A, sizeof hist);  // stale counts must not survive
    const auto lib = libraryOf({0xFFFF0000u, 0xFF808080u, 0xFF00FF00u, 0xFFFF0000u, 0xFF000000u});
    lib->items[lib->Count].ICinfo[0].ci1.rgb = 0xFF0000FFu;  // beyond Count: not counted
    // The fifth colour beyond the four set ones sits at the old Count, so blue must not appear.
    // Hsv[40] staying 0 below confirms this.
    BuildLibColorRange(hist, *lib);

    EXPECT_EQ(hist.Hsv[0][2][2], 2);   // pure red twice: hue 0, s 100, v 100
    EXPECT_EQ(hist.Hsv[0][0][1], 1);   // grey 128: s 0, v 50
    EXPECT_EQ(hist.Hsv[20][2][2], 1);  // green: hue 120
    EXPECT_EQ(hist.Hsv[0][0][0], 1);   // black
    EXPECT_EQ(hist.Hsv[40][2][2], 0);
    EXPECT_EQ(total(hist), 5);
    // Four tiles land in hue bin 0: the two reds, plus grey and black, whose hue is 0 because they
    // have no saturation.
    EXPECT_EQ(hist.Hue[0], 4);
    EXPECT_EQ(hist.Hue[20], 1);
    EXPECT_EQ(hist.Hue[40], 0);

    // The copy already holds the full counts. An identical result after rebuilding proves the
    // counts were reset, not doubled.
    TColorRangeHist again = hist;
    BuildLibColorRange(again, *lib);    // the builders clear first
    EXPECT_EQ(std::memcmp(&again, &hist, sizeof hist), 0);

    lib->Count = 5000;                  // a count beyond the slots reads only the slots
    BuildLibColorRange(hist, *lib);
    // Slots past the four colours are all zero and still count once each, so the total is exactly
    // the slot count.
    EXPECT_EQ(total(hist), kTileSlots);
}

TEST(ColorRangeHist, CountsGridCellsThenAddonCells)
{
    auto project = std::make_unique<TMosaicProject>();
    project->cfg.Vcc = 2;
    project->cfg.Hcc = 3;
    // Vcc is the row count and Hcc the column count: rows 0 to 1, columns 0 to 2.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) project->Cells[r][c].ICinfo.ci1.rgb = 0xFF0000FFu;  // hue 240
    // Row 2 lies past Vcc, so this red cell must not appear. Hue[0] staying 0 below checks this.
    project->Cells[2][0].ICinfo.ci1.rgb = 0xFFFF0000u;  // outside the used grid
    project->cfg.AddonTilesCount = 2;
    project->addon(0).ICinfo.ci1.rgb = 0xFFFFFF00u;     // hue 60
    project->addon(1).ICinfo.ci1.rgb = 0xFFFFFF00u;

    TColorRangeHist hist;
    BuildCellColorRange(hist, *project);
    // Six blue grid cells fall in hue bin 40 (240 / 6). The two yellow add-ons fall in bin 10 (60
    // / 6).
    EXPECT_EQ(hist.Hsv[40][2][2], 6);
    EXPECT_EQ(hist.Hsv[10][2][2], 2);
    EXPECT_EQ(hist.Hue[0], 0);
    EXPECT_EQ(total(hist), 8);

    project->cfg.Vcc = 0;
    project->cfg.Hcc = 0;
    project->cfg.AddonTilesCount = 0;
    // With no rows, columns or add-ons the result is empty, although the cells still hold colours.
    // This also shows the previous counts were cleared.
    BuildCellColorRange(hist, *project);
    EXPECT_EQ(total(hist), 0);
}

TEST(ColorRangeChart, ValueBandWheelsShowADotPerFilledBin)
{
    const QRgb white = qRgb(255, 255, 255);
    // The outer ring at radius 175 shows each hue in this reference colour whether or not any tile
    // has it.
    const QRgb reference = hsvPixel(0, 99, 99);
    TColorRangeHist hist;
    QImage chart;
    {
        SCOPED_TRACE("empty library: reference rings only");
        BuildLibColorRange(hist, *libraryOf({}));
        DrawColorRangeChart(chart, hist, kChartValueBands);
        ASSERT_EQ(chart.size(), QSize(1080, 360));
        for (int centre : {kLeftWheel, kMiddleWheel, kRightWheel}) {
            EXPECT_EQ(chart.pixel(wheelPoint(centre, 175, 0)), reference);
            EXPECT_EQ(chart.pixel(wheelPoint(centre, 175, 20)), hsvPixel(120, 99, 99));
            // Radii 120, 140 and 160 are where the dots for the three saturation bands go. With no
            // tiles they stay white.
            for (double radius : {120.0, 140.0, 160.0}) EXPECT_EQ(chart.pixel(wheelPoint(centre, radius, 0)), white);
            EXPECT_EQ(chart.pixel(centre, 180), white);
            // Radius 130 falls between dot radii and crosses a drawn ring, so its pixel is darker
            // than white.
            EXPECT_LT(qRed(chart.pixel(centre + 130, 180)), 200);  // a ring outline
        }
    }
    {
        SCOPED_TRACE("a red and a grey tile");
        BuildLibColorRange(hist, *libraryOf({0xFFFF0000u, 0xFF808080u}));
        // Each dot is painted in a fixed colour for its bin, not in the tile's own colour. Red
        // shows as hsv(0, 99, 99) and the 128 grey as hsv(0, 33, 66).
        DrawColorRangeChart(chart, hist, kChartValueBands);
        // Red: brightest band, most saturated: radius 160 at angle 0 on the left wheel.
        EXPECT_EQ(chart.pixel(wheelPoint(kLeftWheel, 160, 0)), hsvPixel(0, 99, 99));
        // The neighbouring hue bin's spot, 2 px lower, stays white, so the red dot does not reach
        // into the next bin.
        EXPECT_EQ(chart.pixel(wheelPoint(kLeftWheel, 160, 1) + QPoint(0, 2)), white);
        // Grey: middle band, least saturated: radius 120 on the middle wheel.
        EXPECT_EQ(chart.pixel(wheelPoint(kMiddleWheel, 120, 0)), hsvPixel(0, 33, 66));
        // The grey bin draws only on its own value band's wheel. Red, in the top band, leaves the
        // right wheel empty.
        EXPECT_EQ(chart.pixel(wheelPoint(kLeftWheel, 120, 0)), white);
        EXPECT_EQ(chart.pixel(wheelPoint(kRightWheel, 160, 0)), white);
    }
}

TEST(ColorRangeChart, HueWheelAndUnknownKinds)
{
    TColorRangeHist hist;
    BuildLibColorRange(hist, *libraryOf({0xFFFF0000u, 0xFF0000FFu}));
    QImage wheel;
    DrawColorRangeChart(wheel, hist, kChartHueWheel);
    // The hue wheel is a single 360 by 360 wheel centred at (180, 180). It has dots at radius 160
    // and the reference ring at 175.
    ASSERT_EQ(wheel.size(), QSize(360, 360));
    EXPECT_EQ(wheel.pixel(wheelPoint(180, 160, 0)), hsvPixel(0, 99, 99));
    EXPECT_EQ(wheel.pixel(wheelPoint(180, 160, 40)), hsvPixel(240, 99, 99));
    // No green tile: bin 20 has no dot, but its reference ring colour is still drawn at radius
    // 175.
    EXPECT_EQ(wheel.pixel(wheelPoint(180, 160, 20)), qRgb(255, 255, 255));
    EXPECT_EQ(wheel.pixel(wheelPoint(180, 175, 20)), hsvPixel(120, 99, 99));

    QImage untouched(7, 5, QImage::Format_ARGB32);
    untouched.fill(Qt::red);
    // An unrecognised chart kind leaves the image as it was, in both size and pixels.
    DrawColorRangeChart(untouched, hist, 15);
    EXPECT_EQ(untouched.size(), QSize(7, 5));
    EXPECT_EQ(untouched.pixel(3, 3), qRgb(255, 0, 0));
}
