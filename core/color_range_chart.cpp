/*
 * Counts the colours a mosaic's cells need and a tile library offers into a coarse HSV histogram,
 * then draws that histogram as colour wheels. Each Build function clears the shared
 * TColorRangeHist and passes every ci1 colour through countColour. That fills a hue by saturation
 * by value grid and a hue-only row. DrawColorRangeChart then paints a fresh white bitmap from the
 * histogram: one wheel per value band, or a single hue wheel. DrawColorRangeCharts reuses one
 * histogram, so the project's charts must be drawn before the library is counted into it.
 */
#include "core/color_range_chart.h"

#include "core/mosaic_project.h"
#include "imaging/color_signature.h"
#include "tilelib/tile_library.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

void clearHist(TColorRangeHist& hist)
{
    // The histogram holds only int32 counts, so zeroing its bytes sets every count to zero.
    std::memset(&hist, 0, sizeof hist);
}

void countColour(TColorRangeHist& hist, TAlphaColor colour)
{
    int a = 0, r = 0, g = 0, b = 0;
    SplitAlphaColor(colour, a, b, g, r);
    const THSVColor hsv = RGBToHSV(r, g, b);
    // Saturation and value reach 100, so the top band is 68..100 (one point wider than the others).
    const int hueBin = std::clamp(static_cast<int>(std::trunc(hsv.h)) / 6, 0, kHueBins - 1);
    // Bands are 34 points wide: s = 50 and s = 67 give band 1, s = 68 and s = 100 give band 2. For
    // example, h 200, s 50, v 90 is counted in Hsv[33][1][2].
    const int satBand = std::clamp(static_cast<int>(std::trunc(hsv.s)) / 34, 0, kBands - 1);
    const int valBand = std::clamp(static_cast<int>(std::trunc(hsv.v)) / 34, 0, kBands - 1);
    ++hist.Hsv[hueBin][satBand][valBand];
    // For a non-negative hue, trunc(h / 6) is the same bin as hueBin, so each colour adds one to
    // both arrays.
    ++hist.Hue[std::clamp(static_cast<int>(std::trunc(hsv.h / 6.0)), 0, kHueBins - 1)];
}

QColor hsvColour(double h, double s, double v)
{
    const TRgbLuma c = HSVToRGB({h, s, v});
    return QColor(c.r, c.g, c.b);
}

// Angles run clockwise on screen from the positive x axis; hue bin j sits at j x 6 degrees.
QPointF onWheel(QPointF centre, double radius, int hueBin)
{
    const double angle = hueBin * 6.0 * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

void drawDot(QPainter& canvas, QPointF centre, double radius, const QColor& colour)
{
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(colour);
    canvas.drawEllipse(centre, radius, radius);
}

void drawRings(QPainter& canvas, QPointF centre, std::initializer_list<double> radii)
{
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::NoBrush);
    for (double r : radii) canvas.drawEllipse(centre, r, r);
}

// The reference ring of the 60 pure hues, drawn just inside a wheel's rim.
void drawReferenceRing(QPainter& canvas, QPointF centre)
{
    // The pure hues sit at radius 175 with 4-pixel dots, outside every data dot, which lies at a
    // radius of 160 or less.
    for (int j = 0; j < kHueBins; ++j) drawDot(canvas, onWheel(centre, 175, j), 4, hsvColour(j * 6, 99, 99));
}

void drawValueBandWheels(QPainter& canvas, const TColorRangeHist& hist)
{
    for (int value = 0; value < kBands; ++value) {
        // Band 2, the brightest, is centred at x 180 (leftmost) and band 0 at x 900; each wheel
        // takes 360 pixels of the 1080-wide bitmap.
        const QPointF centre((2 - value) * 360 + 180, 180);
        drawRings(canvas, centre, {180, 170, 150, 130, 110});
        drawReferenceRing(canvas, centre);
        // Inner ring greyish (saturation band 0), outer ring vivid; the dot's colour is the middle
        // of its bin's saturation and value bands.
        for (int sat = 0; sat < kBands; ++sat)
            for (int j = 0; j < kHueBins; ++j)
                if (hist.Hsv[j][sat][value] > 0)
                    drawDot(canvas, onWheel(centre, 120 + 20 * sat, j), 9,
                            hsvColour(j * 6, (sat + 1) * 33, (value + 1) * 33));
    }
}

void drawHueWheel(QPainter& canvas, const TColorRangeHist& hist)
{
    const QPointF centre(180, 180);
    drawRings(canvas, centre, {180, 170, 150});
    drawReferenceRing(canvas, centre);
    // Data dots sit at radius 160, between ring 150 and the reference ring, at full saturation and
    // value whatever band the colour fell in.
    for (int j = 0; j < kHueBins; ++j)
        if (hist.Hue[j] > 0) drawDot(canvas, onWheel(centre, 160, j), 9, hsvColour(j * 6, 99, 99));
}

}  // namespace

void BuildLibColorRange(TColorRangeHist& hist, const TTilelibData& lib)
{
    clearHist(hist);
    // Clamping keeps a negative or oversized Count from reading slots outside items.
    const int count = std::clamp(lib.Count, 0, kTileSlots);
    for (int i = 0; i < count; ++i) countColour(hist, lib.items[i].ICinfo[0].ci1.rgb);
}

void BuildCellColorRange(TColorRangeHist& hist, const TMosaicProject& project)
{
    clearHist(hist);
    // Rows and columns are clamped to the grid's capacity, so a corrupt Vcc or Hcc cannot index
    // past Cells.
    const int rows = std::clamp(project.cfg.Vcc, 0, kGridCapacity);
    const int columns = std::clamp(project.cfg.Hcc, 0, kGridCapacity);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            countColour(hist, project.Cells[static_cast<size_t>(r)][static_cast<size_t>(c)].ICinfo.ci1.rgb);
    const int addons = std::clamp(project.cfg.AddonTilesCount, 0, kAddonCapacity);
    for (int i = 0; i < addons; ++i) countColour(hist, project.addon(i).ICinfo.ci1.rgb);
}

void DrawColorRangeChart(QImage& bmp, const TColorRangeHist& hist, int kind)
{
    // Any other kind returns before bmp is replaced, so the caller's image stays as it was.
    if (kind != kChartValueBands && kind != kChartHueWheel) return;
    bmp = QImage(kind == kChartValueBands ? 1080 : 360, 360, QImage::Format_ARGB32);
    bmp.fill(Qt::white);
    QPainter canvas(&bmp);
    // Antialiasing keeps the small dots and thin rings round.
    canvas.setRenderHint(QPainter::Antialiasing, true);
    if (kind == kChartValueBands)
        drawValueBandWheels(canvas, hist);
    else
        drawHueWheel(canvas, hist);
}

ColorRangeCharts DrawColorRangeCharts(const TMosaicProject& project, const TTilelibData& lib)
{
    TColorRangeHist hist;
    auto chart = [&hist](int kind) {
        QImage bmp;
        DrawColorRangeChart(bmp, hist, kind);
        return bmp;
    };
    ColorRangeCharts charts;
    // With SizeChanged set, the cells were sampled for another layout, so both project optionals
    // stay empty.
    if (!project.SizeChanged) {
        BuildCellColorRange(hist, project);
        charts.projectBands = chart(kChartValueBands);
        charts.projectWheel = chart(kChartHueWheel);
    }
    // BuildLibColorRange clears hist first, which is why both project charts had to be drawn
    // before this call.
    BuildLibColorRange(hist, lib);
    charts.libraryBands = chart(kChartValueBands);
    charts.libraryWheel = chart(kChartHueWheel);
    return charts;
}
