/*
 * Turns the mosaic's grid cells into a pick-and-place program, one page at a time.
 * UpdateRobotPageInfo checks the page size and counts pages. RobotPageRange turns a page number
 * into a cell rectangle and reads the page size from that info, so the info must be built first
 * with the same size. GenerateRobotCode writes one feeder block per library tile over that
 * rectangle, and SinglePageRobotCode adds the page header. SaveRobotCode writes the lines with CR
 * LF ends.
 */
#include "outputs/robot_code.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "core/mosaic_project.h"
#include "outputs/work_plan.h"

#include <algorithm>

namespace {

constexpr int kMaxRobotPageCells = 100;
constexpr float kPlaceShiftX = -400.0f;   // places lie left of the feeders

// Two decimals with a point: QString::number never follows the locale.
QString coordinate(double v) { return QString::number(v, 'f', 2); }

// For example, move(12.5, -3) gives "g0 X12.50 Y-3.00".
QString move(double x, double y) { return QStringLiteral("g0 X") + coordinate(x) + QStringLiteral(" Y") + coordinate(y); }

// A centre as the stored rectangle gives it: Left + (Right - Left) / 2, from Singles.
void centreOf(const TRectF& r, double& x, double& y)
{
    // The cast makes the subtraction run in double, not float; Left 10 and Right 30 give 20.
    x = r.Left + (static_cast<double>(r.Right) - r.Left) / 2;
    y = r.Top + (static_cast<double>(r.Bottom) - r.Top) / 2;
}

// The two sequences differ only in their third command, M202 for picking and M102 for placing, and
// every command is followed by a G4P 500 line.
const QStringList kPickSequence = {"M201", "G4P 500", "M202", "G4P 500", "M101", "G4P 500"};
const QStringList kPlaceSequence = {"M201", "G4P 500", "M102", "G4P 500", "M101", "G4P 500"};

}  // namespace

RobotPageInfo UpdateRobotPageInfo(const TMosaicProject& project, int pageHcc, int pageVcc)
{
    // This check also keeps the divisions below from dividing by zero.
    for (const int n : {pageHcc, pageVcc})
        if (n < 1 || n > kMaxRobotPageCells)
            throw CorvaneError(
                QStringLiteral("robot code: a page holds 1..%1 tiles per direction, not %2").arg(kMaxRobotPageCells).arg(n));
    RobotPageInfo info;
    const int hcc = project.cfg.Hcc, vcc = project.cfg.Vcc;
    info.hccLine = QStringLiteral("Horizontal Tile Count :%1").arg(hcc);
    info.vccLine = QStringLiteral("Vertical Tile Count :%1").arg(vcc);
    info.sizeLine = MosaicSizeLine(project);
    info.RobotPageHcc = pageHcc;
    info.RobotPageVcc = pageVcc;
    // Ceiling division, with a negative count taken as 0: Hcc 25 with 10 per page gives (25 + 9) /
    // 10 = 3 pages.
    info.horzPages = (std::max(0, hcc) + pageHcc - 1) / pageHcc;
    info.vertPages = (std::max(0, vcc) + pageVcc - 1) / pageVcc;
    info.pageCountLine = QStringLiteral("Page count: %1 x %2 = %3")
                             .arg(info.horzPages)
                             .arg(info.vertPages)
                             .arg(info.horzPages * info.vertPages);
    return info;
}

RobotPageCells RobotPageRange(const TMosaicProject& project, const RobotPageInfo& info, int px, int py)
{
    RobotPageCells cells;
    // Page 2 at 10 columns per page starts at column 20 and would end at 29; with Hcc 25 it is cut
    // to 24. A page starting past the edge gets x2 < x1.
    cells.x1 = px * info.RobotPageHcc;
    cells.y1 = py * info.RobotPageVcc;
    cells.x2 = std::min(project.cfg.Hcc - 1, cells.x1 + info.RobotPageHcc - 1);
    cells.y2 = std::min(project.cfg.Vcc - 1, cells.y1 + info.RobotPageVcc - 1);
    return cells;
}

void RequireRobotPageInPlan(const RobotPageInfo& info, int px, int py)
{
    if (px < 0 || py < 0 || px >= info.horzPages || py >= info.vertPages)
        throw CorvaneError(QStringLiteral("page %1,%2 is outside the %3 x %4 plan").arg(px).arg(py).arg(info.horzPages).arg(info.vertPages));
}

TPointF FeederPos(int feeder)
{
    switch (feeder) {
    case 1: return {0, 0};
    case 2: return {0, 300};
    case 3: return {0, 0};
    case 4: return {0, 0};
    default: return {0, static_cast<float>(300.0 * (feeder - 1))};
    }
}

QStringList GenerateRobotCode(const TMosaicProject& project, int tileCount, int x1, int y1, int x2, int y2,
                              Progress& progress)
{
    // Only cells of the grid array exist; a range beyond it yields empty feeder blocks.
    const int cx1 = std::max(0, x1), cy1 = std::max(0, y1);
    // The range is also cut to the fixed grid array, so Cells is never read past kGridCapacity -
    // 1, and negative starts are clipped to 0.
    const int cx2 = std::min({x2, project.cfg.Hcc - 1, kGridCapacity - 1});
    const int cy2 = std::min({y2, project.cfg.Vcc - 1, kGridCapacity - 1});
    const bool hasCells = cx1 <= cx2 && cy1 <= cy2;
    double c0x = 0, c0y = 0;
    // Every place is measured from this centre, so the page's first cell lands at X -400.00 Y
    // 0.00. With no cells it stays (0, 0).
    if (hasCells) centreOf(project.Cells[cy1][cx1].CellRectReal, c0x, c0y);  // the page's first cell

    // Only cells whose TileID lies in 0..tileCount-1 advance the value, so it can stop short of
    // this range.
    progress.setRange(hasCells ? (cx2 - cx1 + 1) * (cy2 - cy1 + 1) : 0, QStringLiteral("Robot code"));
    progress.setValue(0);
    QStringList lines;
    int placed = 0;
    // The feeder number is always t + 1, so tile 0 picks from feeder 1.
    for (int t = 0, feeder = 1; t < tileCount; ++t, ++feeder) {
        int slot = 0, n = 0;
        lines << QStringLiteral("(***Feeder ID%1  ===================================***)").arg(feeder);
        const TPointF origin = FeederPos(feeder);
        // Each tile scans the whole page again, so the work is tileCount times the page's cell
        // count.
        for (int x = cx1; hasCells && x <= cx2; ++x)
            for (int y = cy1; y <= cy2; ++y) {
                const TCell& cell = project.Cells[y][x];
                if (cell.TileID != t) continue;
                progress.setValue(++placed);
                progress.keepAlive();
                // The pallet fills row by row, 8 per row: slot 9 is column 1, row 1, picked at the
                // feeder origin plus (20, 20).
                const float pickX = origin.X + static_cast<float>(slot % kPalletCols) * kPalletPitchX;
                const double pickY = origin.Y + static_cast<double>(slot / kPalletCols) * kPalletPitchY;
                lines << move(pickX, pickY) << kPickSequence;
                double cx = 0, cy = 0;
                centreOf(cell.CellRectReal, cx, cy);
                // A cell centred at (55, 30) on a page whose first centre is (5, 10) is placed at
                // X -350.00 Y 20.00. An empty line ends each piece.
                lines << move(cx - c0x + kPlaceShiftX, cy - c0y) << kPlaceSequence << QString();
                ++n;
                // After 8 × 10 = 80 pieces of one tile, the note is written and slot 0 is used
                // again.
                if (++slot >= kPalletCols * kPalletRows) {
                    // The pallet is empty and must be replaced; picking starts at its origin again.
                    lines << QStringLiteral("(***change new panel! ----------------------------------***)");
                    slot = 0;
                }
            }
        lines << QStringLiteral("(***Tile count: %1  ***)").arg(n) << QString() << QString();
    }
    lines << QStringLiteral("(***Finished, return to zero pos ----------------------------------***)");
    // The program ends with a move to feeder 1's origin.
    lines << move(FeederPos(1).X, FeederPos(1).Y);
    progress.setValue(0);
    return lines;
}

QStringList SinglePageRobotCode(const TMosaicProject& project, int tileCount, const RobotPageInfo& info, int px,
                                int py, Progress& progress)
{
    const RobotPageCells cells = RobotPageRange(project, info, px, py);
    QStringList lines{QStringLiteral("(** Page X%1Y%2  **)").arg(px).arg(py)};
    lines << GenerateRobotCode(project, tileCount, cells.x1, cells.y1, cells.x2, cells.y2, progress);
    return lines;
}

QString RobotCodeFileName(int px, int py) { return QStringLiteral("Robot_X%1Y%2").arg(px).arg(py); }

void SaveRobotCode(const QStringList& lines, const QString& path)
{
    QByteArray bytes;
    // Every line, the last one included, gets its own CR LF.
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    WriteFileAtomically(path, bytes);
}
