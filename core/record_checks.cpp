#include "core/record_checks.h"

#include "core/mosaic_project.h"
#include "patterns/pattern_checks.h"

#include <cmath>

namespace {

// Real lengths, pixel sizes and coordinates: far beyond any mosaic, yet safe to multiply and to
// turn into pixel counts.
constexpr double kLengthLimit = 1e7;
constexpr double kAngleLimit = 1e4;  // radians; turns are taken modulo a full circle

// Collects the first problem of a record; later checks are skipped once one is found.
class Problem {
public:
    explicit Problem(QString where = {}) : where_(std::move(where)) {}

    // A number in lo..hi (NaN and infinities never are).
    Problem& range(const char* field, double v, double lo, double hi)
    {
        if (text_.isEmpty() && !(v >= lo && v <= hi))
            text_ = where_ + QStringLiteral("%1 %2 is outside %3..%4").arg(QLatin1String(field)).arg(v).arg(lo).arg(hi);
        return *this;
    }
    Problem& check(bool ok, const QString& problem)
    {
        if (text_.isEmpty() && !ok) text_ = where_ + problem;
        return *this;
    }
    QString text() const { return text_; }

private:
    QString where_;
    QString text_;
};

} // namespace

QString ProjectCfgProblem(const TprojectCFG& cfg)
{
    Problem p;
    p.check(cfg.ProjectPatternType == kLayoutGrid || cfg.ProjectPatternType == kLayoutCircles,
            QStringLiteral("ProjectPatternType %1 is not a layout kind (0 grid, 10 circles)").arg(cfg.ProjectPatternType));
    p.check(cfg.CanvasUnit == kUnitInch || cfg.CanvasUnit == kUnitMm || cfg.CanvasUnit == kUnitPixel,
            QStringLiteral("CanvasUnit %1 is not a unit (0 inch, 1 mm, 2 pixel)").arg(cfg.CanvasUnit));
    p.check(IsShapeCode(cfg.BaseTileShape), QStringLiteral("BaseTileShape %1 is not a cell shape code").arg(cfg.BaseTileShape));
    // A circle holds at least one cell and the layout stops at 5001, so more circles mean nothing.
    p.range("CircleCount", cfg.CircleCount, 0, 5001);
    p.range("Commondivisor", cfg.Commondivisor, 0, 100000);
    const std::pair<const char*, double> lengths[] = {
        {"Rstart", cfg.Rstart},           {"Rinc", cfg.Rinc},
        {"CellSpace", cfg.CellSpace},     {"CellWdf", cfg.CellWdf},
        {"CellHtf", cfg.CellHtf},         {"CellgapwdF", cfg.CellgapwdF},
        {"CellgaphtF", cfg.CellgaphtF},   {"FullWidthF", cfg.FullWidthF},
        {"FullHeightF", cfg.FullHeightF}, {"CanvasPPI", cfg.CanvasPPI},
        {"CellWdPx", cfg.CellWdPx},       {"CellHtPx", cfg.CellHtPx},
        {"CellgapwdPX", cfg.CellgapwdPX}, {"cellgapHtpx", cfg.cellgapHtpx},
        {"FullWidthPX", cfg.FullWidthPX}, {"FullHeightpx", cfg.FullHeightpx},
        {"PreviewScale", cfg.PreviewScale}, {"CellPlanScale", cfg.CellPlanScale},
        {"CanvasScale", cfg.CanvasScale},
    };
    for (const auto& [field, v] : lengths) p.range(field, v, -kLengthLimit, kLengthLimit);
    p.range("RotateStart", cfg.RotateStart, -kAngleLimit, kAngleLimit);
    p.range("RotateStep", cfg.RotateStep, -kAngleLimit, kAngleLimit);
    p.range("SrcColorEnhance", cfg.SrcColorEnhance, -100, 100);

    // Sizes that become bitmaps: the preview canvas, the cell plan, and the view drawn at the
    // preview scale (the mosaic's real size times PreviewScale).
    p.range("PreviewBMPsize", cfg.PreviewBMPsize, 0, kMaxViewSide);
    p.range("CellPlanBMPsizeWD", cfg.CellPlanBMPsizeWD, 0, kMaxViewSide);
    p.range("CellPlanBMPsizeHT", cfg.CellPlanBMPsizeHT, 0, kMaxViewSide);
    p.range("WidthPx", cfg.WidthPx, 0, kMaxViewSide);
    p.range("HeightPx", cfg.HeightPx, 0, kMaxViewSide);
    const double viewW = std::fabs(cfg.FullWidthF * cfg.PreviewScale), viewH = std::fabs(cfg.FullHeightF * cfg.PreviewScale);
    p.check(viewW <= kMaxViewSide + 1 && viewH <= kMaxViewSide + 1,
            QStringLiteral("PreviewScale %1 makes a view of %2 x %3 pixels, more than %4 a side")
                .arg(cfg.PreviewScale).arg(viewW, 0, 'f', 0).arg(viewH, 0, 'f', 0).arg(kMaxViewSide));
    return p.text();
}

QString RenderOptionProblem(const TRenderOption& o)
{
    Problem p;
    p.range("MaxCount", o.MaxCount, 0, 100000);
    p.range("RepeatRadius", o.RepeatRadius, 0, 100);
    p.range("RandomLevel", o.RandomLevel, 0, 100);
    p.range("DiffLabWeight", o.DiffLabWeight, 0, 100);
    p.range("DiffRgbWeight", o.DiffRgbWeight, 0, 100);
    p.range("DitherLevel", o.DitherLevel, 0, 1);
    p.range("AlphaBlend", o.AlphaBlend, 0, 1);
    p.range("ColorAdjust", o.ColorAdjust, 0, 1);
    return p.text();
}

QString CellProblem(const TCell& cell, int tileCount, bool gridCell)
{
    Problem p;
    p.check(cell.TileID >= -1 && cell.TileID < tileCount,
            QStringLiteral("TileID %1 is outside the library's %2 tiles").arg(cell.TileID).arg(tileCount));
    p.check(IsShapeCode(cell.CellShape), QStringLiteral("CellShape %1 is not a cell shape code").arg(cell.CellShape));
    // The repeat rule counts neighbours from these: a grid cell's position, an addon cell's index.
    if (gridCell) {
        p.range("CellX", cell.CellX, 0, kMaxGridColumns - 1);
        p.range("CellY", cell.CellY, 0, kMaxGridRows);
    } else {
        p.range("CellAID", cell.CellAID, 0, kAddonCapacity - 1);
    }
    p.range("PriLevel", cell.PriLevel, 0, 3);
    p.range("Rotate", cell.Rotate, -kAngleLimit, kAngleLimit);
    p.range("CellPolyReal.Count", cell.CellPolyReal.Count, 0, 11);
    for (const TRectF& r : {cell.CellRectReal, cell.CellRect})
        for (float v : {r.Left, r.Top, r.Right, r.Bottom}) p.range("cell rectangle", v, -kLengthLimit, kLengthLimit);
    p.range("CellCenterReal", cell.CellCenterReal.X, -kLengthLimit, kLengthLimit);
    p.range("CellCenterReal", cell.CellCenterReal.Y, -kLengthLimit, kLengthLimit);
    for (int i = 0; i < cell.CellPolyReal.Count && i < 11; ++i) {
        p.range("CellPolyReal", cell.CellPolyReal.pt[i].X, -kLengthLimit, kLengthLimit);
        p.range("CellPolyReal", cell.CellPolyReal.pt[i].Y, -kLengthLimit, kLengthLimit);
    }
    // The signature's Lab values enter every colour difference of the search.
    auto labFinite = [](const TColorInfo15& c) {
        return std::isfinite(c.Lab.X) && std::isfinite(c.Lab.Y) && std::isfinite(c.Lab.Z) && std::isfinite(c.Lab.W);
    };
    bool finite = labFinite(cell.ICinfo.ci1);
    for (const TColorInfo15& c : cell.ICinfo.ci4) finite = finite && labFinite(c);
    for (const TColorInfo15& c : cell.ICinfo.ci64) finite = finite && labFinite(c);
    p.check(finite, QStringLiteral("ICinfo holds a Lab value that is not a finite number"));
    return p.text();
}
