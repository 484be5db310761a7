// Placing the cells: the grid from the pattern, the concentric circles, tile resets and hit tests.
#include "core/mosaic_project.h"

#include "base/errors.h"
#include "patterns/cell_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kFarAway = 100000000.0f;  // farther than any cell from any click

// Walks of the grid never leave the 101 x 101 array, whatever a loaded record claims.
int usableGridRows(const TprojectCFG& cfg) { return std::clamp<int32_t>(cfg.Vcc, 0, kGridCapacity); }
int usableGridColumns(const TprojectCFG& cfg) { return std::clamp<int32_t>(cfg.Hcc, 0, kGridCapacity); }

void checkGridCapacity(const TprojectCFG& cfg)
{
    if (cfg.Hcc < 0 || cfg.Vcc < 0)
        throw CorvaneError(QStringLiteral("grid of %1 columns and %2 rows: a cell count cannot be negative")
                               .arg(cfg.Hcc).arg(cfg.Vcc));
    if (cfg.Hcc > kMaxGridColumns)
        throw CorvaneError(QStringLiteral("grid of %1 columns exceeds the %2-column capacity").arg(cfg.Hcc).arg(kMaxGridColumns));
    if (cfg.Vcc > kMaxGridRows)
        throw CorvaneError(QStringLiteral("grid of %1 rows exceeds the %2-row capacity").arg(cfg.Vcc).arg(kMaxGridRows));
}

// The state every freshly placed cell starts in: no tile, taking part, normal priority.
void markLaidOut(TCell& cell)
{
    cell.NewTypeCell = true;
    cell.TileID = -1;
    cell.enable = true;
    cell.SplitLevel = 0;
    cell.PriLevel = 1;
}

// The point (mx, my) of a picture drawn at `scale` pixels per real unit, in real units.
TPointF toReal(float mx, float my, float scale)
{
    return {static_cast<float>(static_cast<double>(mx) / scale), static_cast<float>(static_cast<double>(my) / scale)};
}

float distance(TPointF a, TPointF b)
{
    return static_cast<float>(std::hypot(static_cast<double>(a.X) - b.X, static_cast<double>(a.Y) - b.Y));
}

} // namespace

void TMosaicProject::Cell_Reset(RandomGenerator& rng)
{
    if (cfg.ProjectPatternType == kLayoutGrid) checkGridCapacity(cfg);

    cfg.AddonTilesCount = 0;
    // Entries never allocated already hold this state (blankAddonCell()).
    for (TCell& cell : AddonTiles) {
        cell.TileID = -1;
        cell.enable = false;
        cell.SplitLevel = 0;
        cell.PriLevel = 1;
        cell.NewTypeCell = false;
    }

    const float w = static_cast<float>(cfg.CellWdf);
    const float h = static_cast<float>(cfg.CellHtf);

    if (cfg.ProjectPatternType == kLayoutGrid) {
        const float gw = static_cast<float>(cfg.CellgapwdF);
        const float gh = static_cast<float>(cfg.CellgaphtF);
        for (int r = 0; r < cfg.Vcc; ++r) {
            for (int c = 0; c < cfg.Hcc; ++c) {
                // Colour signatures and CellAID stay: colours are read again after every layout.
                TCell& cell = Cells[r][c];
                cell.CellShape = GetGroupShape(patterncfg, c, r);
                cell.Rotate = GetGroupRotate(patterncfg, c, r);
                cell.CellRectReal = GetCellRect(c, r, w, h, gw, gh, patterncfg);
                cell.CellCenterReal = cell.CellRectReal.center();
                cell.CellRect = ScaleRect(cell.CellRectReal, cfg.CanvasScale);
                cell.CellPolyReal = BuildCellPoly(cell.CellShape, cfg.CellWdf, cfg.CellHtf, cell.Rotate, cell.CellCenterReal);
                markLaidOut(cell);
                cell.CellX = c;
                cell.CellY = r;
            }
        }
    } else if (cfg.ProjectPatternType == kLayoutCircles) {
        const TPointF centre{static_cast<float>(cfg.FullWidthF / 2), static_cast<float>(cfg.FullHeightF / 2)};
        for (int i = 0; i < cfg.CircleCount; ++i) {
            const int n = CircleCellCount(i, cfg.Commondivisor, cfg.Rstart, cfg.Rinc, cfg.CellSpace);
            // Drawn for every circle, empty or not, so a layout's start angles depend only on
            // the seed and the circle count.
            const double start = rng.Random(180) * std::numbers::pi / 180.0;
            if (n <= 0) continue;
            const double radius = i * cfg.Rinc + cfg.Rstart;
            for (int k = 0; k < n; ++k) {
                const double angle = k * (kTwoPi / n) + start;
                const TPointF point{static_cast<float>(radius * std::cos(angle) + centre.X),
                                    static_cast<float>(radius * std::sin(angle) + centre.Y)};
                const int j = cfg.AddonTilesCount;
                TCell& cell = addon(j);
                cell.CellShape = cfg.BaseTileShape;
                cell.CellCenterReal = point;
                cell.CellRectReal = {point.X - w / 2, point.Y - h / 2, point.X + w / 2, point.Y + h / 2};
                cell.CellRect = ScaleRect(cell.CellRectReal, cfg.CanvasScale);
                cell.Rotate = 0.0;  // RotateStart and RotateStep are kept in the settings only
                cell.CellPolyReal = BuildCellPoly(cell.CellShape, cfg.CellWdf, cfg.CellHtf, 0.0, point);
                markLaidOut(cell);
                cell.CellAID = j;
                cfg.AddonTilesCount = j + 1;
                // The limit cuts the circle being filled part-way round.
                if (cfg.AddonTilesCount > kCircleLayoutLimit) return;
            }
        }
    }
}

void TMosaicProject::cell_ClearTileID()
{
    const int rows = usableGridRows(cfg);
    const int columns = usableGridColumns(cfg);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) Cells[r][c].TileID = -1;
    // Entries never allocated hold no tile already.
    const int addons = std::min(cfg.AddonTilesCount, addonAllocated());
    for (int i = 0; i < addons; ++i) AddonTiles[static_cast<size_t>(i)].TileID = -1;
}

QPoint TMosaicProject::Cell_GetIdByMouse(float mx, float my, float scale) const
{
    const TPointF p = toReal(mx, my, scale);
    QPoint result(-1, -1);
    float best = kFarAway;

    // Grid cells must contain the point (their unrotated rectangle, edges included); where the
    // rectangles of a packed pattern overlap, the nearest centre wins. Ties keep the earlier cell.
    const int rows = usableGridRows(cfg);
    const int columns = usableGridColumns(cfg);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const TCell& cell = Cells[r][c];
            if (!cell.enable || !cell.CellRectReal.contains(p)) continue;
            const float d = distance(cell.CellRectReal.center(), p);
            if (d < best) {
                best = d;
                result = QPoint(c, r);
            }
        }
    }
    // Circle cells need not contain the point: the nearest one wins wherever the user clicks.
    const int addons = std::clamp(cfg.AddonTilesCount, 0, kAddonCapacity);
    for (int i = 0; i < addons; ++i) {
        const float d = distance(addon(i).CellCenterReal, p);
        if (d < best) {
            best = d;
            result = QPoint(i, -1);
        }
    }
    return result;
}

int TMosaicProject::Cell_GetAddonIdByMouse(float mx, float my, float scale) const
{
    if (cfg.AddonTilesCount <= 0) return -1;
    const TPointF p = toReal(mx, my, scale);
    int result = -1;
    float best = kFarAway;
    const int addons = std::min(cfg.AddonTilesCount, kAddonCapacity);
    for (int i = 0; i < addons; ++i) {
        const TRectF& rect = addon(i).CellRectReal;
        if (!rect.contains(p)) continue;
        const float d = distance(rect.center(), p);
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}
