// Size of the mosaic in real units, its cell count, and the pixel sizes and scales derived from them.
#include "core/mosaic_project.h"
#include "core/main_size.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMmPerInch = 25.4;

// (w, h) shrunk or grown so that it just fits a box of boxW x boxH, at single precision.
// A box with a side <= 0, or an empty size, leaves (w, h) as it is.
void fitIntoBox(float w, float h, float boxW, float boxH, float& fittedW, float& fittedH)
{
    fittedW = w;
    fittedH = h;
    if (boxW <= 0.0f || boxH <= 0.0f) return;
    const float ratio = std::max(w / boxW, h / boxH);
    if (ratio == 0.0f) return;
    fittedW = w / ratio;
    fittedH = h / ratio;
}

// Real units to full-resolution pixels. Millimetres go through inches first (value / 25.4 * PPI),
// the order the stored pixel figures were always computed in.
double toFullPixels(double value, int32_t unit, double ppi)
{
    switch (unit) {
    case kUnitInch: return value * ppi;
    case kUnitMm: return value / kMmPerInch * ppi;
    default: return value;  // pixel
    }
}

} // namespace

TPointF TMosaicProject::GetProjectSize() const
{
    switch (cfg.ProjectPatternType) {
    case kLayoutGrid:
        return GetProjectSizeByPattern();
    case kLayoutCircles: {
        // The outermost circle's diameter plus one cell, so the cells on it stay inside.
        const double side = ((cfg.CircleCount - 1) * cfg.Rinc + cfg.Rstart) * 2.0 + std::max(cfg.CellWdf, cfg.CellHtf);
        return {static_cast<float>(side), static_cast<float>(side)};
    }
    default:
        return {0.0f, 0.0f};
    }
}

TPointF TMosaicProject::GetProjectSizeByPattern() const
{
    // The extent of the cells themselves: origin (0, 0), no gap after the last cell. Staggered
    // patterns put the farthest edge in any row or column, so every cell is measured.
    const float w = static_cast<float>(cfg.CellWdf);
    const float h = static_cast<float>(cfg.CellHtf);
    const float gw = static_cast<float>(cfg.CellgapwdF);
    const float gh = static_cast<float>(cfg.CellgaphtF);
    TPointF size{0.0f, 0.0f};
    for (int r = 0; r < cfg.Vcc; ++r) {
        for (int c = 0; c < cfg.Hcc; ++c) {
            const TRectF rect = GetCellRect(c, r, w, h, gw, gh, patterncfg);
            size.X = std::max(size.X, rect.Right);
            size.Y = std::max(size.Y, rect.Bottom);
        }
    }
    return size;
}

int TMosaicProject::CircleCellCount(int i, int divisor, double rstart, double rinc, double space)
{
    const double fit = std::trunc((i * rinc + rstart) * kTwoPi / space);
    // A spacing of zero (or nonsense inputs) must not turn into an undefined conversion.
    int n = 0;
    if (std::isnan(fit)) n = 0;
    else if (fit >= static_cast<double>(INT_MAX)) n = INT_MAX;
    else if (fit <= static_cast<double>(INT_MIN)) n = INT_MIN;
    else n = static_cast<int>(fit);
    if (divisor > 0) n = (n / divisor) * divisor;
    return n;
}

int TMosaicProject::GetProjectCellCount() const
{
    switch (cfg.ProjectPatternType) {
    case kLayoutGrid:
        return cfg.Hcc * cfg.Vcc;
    case kLayoutCircles: {
        // Not capped at the layout's 5001 cells: this is what the settings call for.
        int64_t sum = 0;
        for (int i = 0; i < cfg.CircleCount; ++i)
            sum += CircleCellCount(i, cfg.Commondivisor, cfg.Rstart, cfg.Rinc, cfg.CellSpace);
        return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
    }
    default:
        return 0;
    }
}

void UpdateMainSizes(TprojectCFG& cfg)
{
    if (cfg.CanvasUnit == kUnitInch || cfg.CanvasUnit == kUnitMm || cfg.CanvasUnit == kUnitPixel) {
        const int32_t unit = cfg.CanvasUnit;
        const double ppi = cfg.CanvasPPI;
        cfg.FullWidthPX = toFullPixels(cfg.FullWidthF, unit, ppi);
        cfg.FullHeightpx = toFullPixels(cfg.FullHeightF, unit, ppi);
        cfg.CellWdPx = toFullPixels(cfg.CellWdf, unit, ppi);
        cfg.CellHtPx = toFullPixels(cfg.CellHtf, unit, ppi);
        cfg.CellgapwdPX = toFullPixels(cfg.CellgapwdF, unit, ppi);
        cfg.cellgapHtpx = toFullPixels(cfg.CellgaphtF, unit, ppi);
    }

    const float w = static_cast<float>(cfg.FullWidthPX);
    const float h = static_cast<float>(cfg.FullHeightpx);

    // The preview canvas: the longer side becomes PreviewBMPsize, the other keeps the aspect.
    const float preview = static_cast<float>(cfg.PreviewBMPsize);
    float previewW = 0.0f, previewH = 0.0f;
    fitIntoBox(w, h, preview, preview, previewW, previewH);
    cfg.WidthPx = previewW;
    cfg.HeightPx = previewH;
    cfg.PreviewScale = previewW / cfg.FullWidthF;
    cfg.CanvasScale = previewW / cfg.FullWidthF;

    float planW = 0.0f, planH = 0.0f;
    fitIntoBox(w, h, static_cast<float>(cfg.CellPlanBMPsizeWD), static_cast<float>(cfg.CellPlanBMPsizeHT), planW, planH);
    cfg.CellPlanScale = planW / cfg.FullWidthF;
}

void TMosaicProject::MainSize_Update() { UpdateMainSizes(cfg); }
