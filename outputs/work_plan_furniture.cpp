/*
 * Draws the furniture around a PDF work-plan page's cells: tinted overlap strips, a heavier line
 * every ten cells, the page frame with gluing crosses, edge numbers or distance ticks, a scale bar
 * and continuation notes. MeasureWorkPlanGrid reduces the project's cell grid once to mean column
 * and row centres and to the boundaries every tenth cell, all in real units. The drawing functions
 * map these through the PlanPlacement's toDevice into device units. Lengths on paper come from
 * pdfMm, so pens, bands and gaps keep their printed size whatever the scale. The frame, ten-line,
 * scale-bar and continuation drawers wrap their work in save and restore; the edge numbers leave
 * their pen and font set on the painter.
 */
#include "outputs/work_plan_furniture.h"

#include "core/mosaic_project.h"
#include "outputs/work_plan_pages.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Type sizes in points, passed to pdfFont.
constexpr double kNumberPoints = 6.5;
constexpr double kMarkerPoints = 8;
const QColor kFrameColour(200, 30, 30);
const QColor kStripColour(225, 238, 250);

// The smallest of 1, 2, 5, 10, 20, 50... that keeps labels `pitch` apart at least `least` apart.
int labelStep(double pitch, double least)
{
    // A zero, negative or NaN pitch, as for a grid with a single column, gives step 1 and labels
    // every index.
    if (!(pitch > 0)) return 1;
    // Tries 1, 2, 5, 10, 20, 50 and so on, in that order. Example: pitch 1.2 and least 4.5 fail at
    // 1.2 and 2.4 and pass at 6, so every 5th index is labelled. The cap at 1000000 ends the
    // search for any pitch.
    for (int magnitude = 1;; magnitude *= 10)
        for (const int f : {1, 2, 5})
            if (pitch * f * magnitude >= least || f * magnitude >= 1000000) return f * magnitude;
}

// A round real-unit distance (1, 2 or 5 x 10^n) that prints at least `leastDevice` long.
double tickStep(double k, double leastDevice)
{
    // Starts at the power of ten at or below the real length that spans leastDevice. Example: k 2
    // and leastDevice 15 give 7.5 units, so step 1; the factors then give 2, 4 and 10, all under
    // 15, and 20, so the result is 10.
    double step = std::pow(10.0, std::floor(std::log10(leastDevice / k)));
    for (const double f : {1.0, 2.0, 5.0, 10.0})
        if (step * f * k >= leastDevice) return step * f;
    return step * 10;
}

QString numberText(double v)
{
    // Six significant digits in 'g' form drop trailing zeros, so 10 prints as "10" and 2.5 as
    // "2.5".
    return QString::number(v, 'g', 6);
}

// Labels along the four edges: `across` at device x positions (top and bottom), `down` at device
// y positions (left and right).
void drawEdgeLabels(QPainter& painter, const QRectF& plan, const std::vector<std::pair<double, QString>>& across,
                    const std::vector<std::pair<double, QString>>& down)
{
    // Each label is centred on its position in a box 12 mm wide, inside the ruler band just
    // outside the plan.
    const double band = pdfMm(kRulerBandMm), w = pdfMm(12);
    painter.setFont(pdfFont(painter, kNumberPoints));
    painter.setPen(Qt::black);
    for (const auto& [x, text] : across) {
        painter.drawText(QRectF(x - w / 2, plan.top() - band, w, band), Qt::AlignHCenter | Qt::AlignBottom, text);
        painter.drawText(QRectF(x - w / 2, plan.bottom(), w, band), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    for (const auto& [y, text] : down) {
        // The side labels keep a 1 mm gap from the plan. They are right-aligned on the left side
        // and left-aligned on the right side, so both hug the page edge.
        painter.drawText(QRectF(plan.left() - band - pdfMm(1), y - w / 2, band, w), Qt::AlignRight | Qt::AlignVCenter, text);
        painter.drawText(QRectF(plan.right() + pdfMm(1), y - w / 2, band, w), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

}  // namespace

WorkPlanGridLines MeasureWorkPlanGrid(const TMosaicProject& project)
{
    WorkPlanGridLines lines;
    // Hcc and Vcc are clamped into 0..kGridCapacity before Cells is indexed. An empty grid returns
    // grid false, which makes the edge numbers fall back to distances.
    const int cols = std::clamp(project.cfg.Hcc, 0, kGridCapacity), rows = std::clamp(project.cfg.Vcc, 0, kGridCapacity);
    if (cols == 0 || rows == 0) return lines;
    lines.grid = true;
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Extremes start at plus or minus infinity so that the first cell sets each one.
    std::vector<double> colSum(cols, 0), rowSum(rows, 0), colLeft(cols, inf), colRight(cols, -inf), rowTop(rows, inf),
        rowBottom(rows, -inf);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const TRectF& rect = project.Cells[r][c].CellRectReal;
            // Cell centres are averaged per column and per row, so a grid of uneven cells still
            // gives one line position for each column and row.
            colSum[c] += (double(rect.Left) + rect.Right) / 2;
            rowSum[r] += (double(rect.Top) + rect.Bottom) / 2;
            colLeft[c] = std::min(colLeft[c], double(rect.Left));
            colRight[c] = std::max(colRight[c], double(rect.Right));
            rowTop[r] = std::min(rowTop[r], double(rect.Top));
            rowBottom[r] = std::max(rowBottom[r], double(rect.Bottom));
        }
    for (int c = 0; c < cols; ++c) lines.columnCentre.push_back(colSum[c] / rows);
    for (int r = 0; r < rows; ++r) lines.rowCentre.push_back(rowSum[r] / cols);
    // Each ten-line lies halfway between the right edge of column c - 1 and the left edge of
    // column c; 25 columns give lines at c = 10 and c = 20.
    for (int c = 10; c < cols; c += 10) lines.columnTens.push_back((colRight[c - 1] + colLeft[c]) / 2);
    for (int r = 10; r < rows; r += 10) lines.rowTens.push_back((rowBottom[r - 1] + rowTop[r]) / 2);
    return lines;
}

QString WorkPlanContinuation(int column, int row) { return QStringLiteral("continues on ") + WorkPlanPageName(column, row); }

void DrawWorkPlanOverlapStrips(QPainter& painter, const WorkPlanPdfLayout& layout, int column, int row,
                               const PlanPlacement& placement)
{
    // Only a real-size layout shows mosaic beyond the page's own rectangle, so only it gets
    // strips.
    if (!layout.realSize) return;
    QPainterPath strips;
    // The tinted area is the shown rectangle minus the page's own rectangle; when the two
    // coincide, nothing is filled.
    strips.addRect(placement.device());
    QPainterPath own;
    own.addRect(placement.toDevice(layout.pageArea(column, row)));
    painter.fillPath(strips.subtracted(own), kStripColour);
}

void DrawWorkPlanTenLines(QPainter& painter, const WorkPlanGridLines& lines, const PlanPlacement& placement)
{
    const QRectF plan = placement.device();
    painter.save();
    // The clip, together with the strict comparisons below, keeps ten-lines inside the plan and
    // skips any line that would fall exactly on its edge.
    painter.setClipRect(plan);
    painter.setPen(QPen(Qt::black, pdfMm(0.45), Qt::SolidLine, Qt::FlatCap));
    for (const double x : lines.columnTens) {
        // Only the x coordinate is needed, so y is passed as 0; the row loop does the same with x.
        const double dx = placement.toDevice(x, 0).x();
        if (dx > plan.left() && dx < plan.right()) painter.drawLine(QPointF(dx, plan.top()), QPointF(dx, plan.bottom()));
    }
    for (const double y : lines.rowTens) {
        const double dy = placement.toDevice(0, y).y();
        if (dy > plan.top() && dy < plan.bottom()) painter.drawLine(QPointF(plan.left(), dy), QPointF(plan.right(), dy));
    }
    painter.restore();
}

void DrawWorkPlanPageFrame(QPainter& painter, const WorkPlanPdfLayout& layout, int column, int row,
                           const PlanPlacement& placement)
{
    const QRectF own = placement.toDevice(layout.pageArea(column, row));
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kFrameColour, pdfMm(0.35), Qt::DashLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(own);
    if (layout.realSize) {
        // The same mosaic point on every sheet that shows it: lay the crosses on each other.
        const double arm = pdfMm(4);
        painter.setPen(QPen(Qt::black, pdfMm(0.25)));
        for (const QPointF& c : {own.topLeft(), own.topRight(), own.bottomLeft(), own.bottomRight()}) {
            painter.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
            painter.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
            painter.drawEllipse(c, arm / 2, arm / 2);
        }
    }
    painter.setPen(QPen(Qt::black, pdfMm(0.2)));
    // A thin solid outline of the whole shown area, drawn last so it lies over the strips and the
    // dashed frame.
    painter.drawRect(placement.device());
    painter.restore();
}

void DrawWorkPlanEdgeNumbers(QPainter& painter, const WorkPlanGridLines& lines, const PlanPlacement& placement)
{
    const QRectF shown = placement.shown;
    std::vector<std::pair<double, QString>> across, down;
    if (lines.grid) {
        const auto pitch = [&](const std::vector<double>& centres) {
            // The mean spacing between the first and last centres, times placement.k, in device
            // units; a single centre gives 0, so labelStep answers 1.
            return centres.size() > 1 ? (centres.back() - centres.front()) / (centres.size() - 1) * placement.k : 0.0;
        };
        const int colStep = labelStep(pitch(lines.columnCentre), pdfMm(4.5));
        const int rowStep = labelStep(pitch(lines.rowCentre), pdfMm(3));
        // Indices step from 0 and stay mosaic-wide, so step 5 labels 0, 5, 10 and so on. Only
        // centres inside the shown area are labelled, so each page numbers its own part.
        for (size_t c = 0; c < lines.columnCentre.size(); c += colStep)
            if (lines.columnCentre[c] >= shown.left() && lines.columnCentre[c] <= shown.right())
                across.emplace_back(placement.toDevice(lines.columnCentre[c], 0).x(), QString::number(c));
        for (size_t r = 0; r < lines.rowCentre.size(); r += rowStep)
            if (lines.rowCentre[r] >= shown.top() && lines.rowCentre[r] <= shown.bottom())
                down.emplace_back(placement.toDevice(0, lines.rowCentre[r]).y(), QString::number(r));
    } else {
        // Without a grid, distances are labelled at a round step that prints at least 15 mm apart.
        const double step = tickStep(placement.k, pdfMm(15));
        // The first tick is the first multiple of step at or after the shown left edge, never
        // below 0: step 10 and a shown area starting at 23 give 30, 40 and so on.
        for (double x = std::ceil(std::max(0.0, shown.left()) / step) * step; x <= shown.right(); x += step)
            across.emplace_back(placement.toDevice(x, 0).x(), numberText(x));
        for (double y = std::ceil(std::max(0.0, shown.top()) / step) * step; y <= shown.bottom(); y += step)
            down.emplace_back(placement.toDevice(0, y).y(), numberText(y));
        // Ticks on the edges where the distances are measured.
        const QRectF plan = placement.device();
        painter.setPen(QPen(Qt::black, pdfMm(0.2)));
        for (const auto& [x, text] : across) {
            painter.drawLine(QPointF(x, plan.top()), QPointF(x, plan.top() + pdfMm(2)));
            painter.drawLine(QPointF(x, plan.bottom()), QPointF(x, plan.bottom() - pdfMm(2)));
        }
        for (const auto& [y, text] : down) {
            painter.drawLine(QPointF(plan.left(), y), QPointF(plan.left() + pdfMm(2), y));
            painter.drawLine(QPointF(plan.right(), y), QPointF(plan.right() - pdfMm(2), y));
        }
    }
    // Both branches end here; only the branch without a grid adds ticks.
    drawEdgeLabels(painter, placement.device(), across, down);
}

void DrawWorkPlanScaleBar(QPainter& painter, const WorkPlanPdfLayout& layout, double right, double top)
{
    // k is device units per real unit and mmPerUnit is millimetres per real unit, so their
    // quotient is device units per millimetre of mosaic.
    const double devicePerMm = layout.k / layout.mmPerUnit;  // printed device units per mm of the mosaic
    // At real size the bar is a fixed 50 mm. Otherwise it is a round length that prints at least
    // 25 mm long.
    const double mm = layout.realSize ? 50 : tickStep(devicePerMm, pdfMm(25));
    const double length = mm * devicePerMm;
    const QString text = layout.realSize ? QStringLiteral("%1 mm at 1 : 1").arg(mm)
                                         : QStringLiteral("%1 mm of the mosaic").arg(numberText(mm));
    painter.save();
    painter.setFont(pdfFont(painter, kNumberPoints));
    painter.setPen(QPen(Qt::black, pdfMm(0.3), Qt::SolidLine, Qt::FlatCap));
    const double y = top + pdfMm(3);
    // The bar ends at `right` and extends leftwards by its length.
    painter.drawLine(QPointF(right - length, y), QPointF(right, y));
    for (const double x : {right - length, right}) painter.drawLine(QPointF(x, y - pdfMm(1.2)), QPointF(x, y + pdfMm(1.2)));
    // The caption box is at least 40 mm wide, so the text has room under a short bar, and it is
    // right-aligned with the bar's end.
    painter.drawText(QRectF(right - std::max(length, pdfMm(40)), y + pdfMm(1.5), std::max(length, pdfMm(40)), pdfMm(4)),
                     Qt::AlignRight | Qt::AlignTop, text);
    painter.restore();
}

void DrawWorkPlanContinuations(QPainter& painter, const WorkPlanPdfLayout& layout, int column, int row,
                               const PlanPlacement& placement)
{
    const QRectF plan = placement.device();
    const double ruler = pdfMm(kRulerBandMm), band = pdfMm(kMarkerBandMm);
    painter.save();
    painter.setFont(pdfFont(painter, kMarkerPoints, true));
    painter.setPen(kFrameColour);
    // A note is drawn above only when row > 0 and below only while row + 1 < VertPageCount, so the
    // outer edges of the grid get none.
    if (row > 0)
        painter.drawText(QRectF(plan.left(), plan.top() - ruler - band, plan.width(), band), Qt::AlignCenter,
                         WorkPlanContinuation(column, row - 1));
    if (row + 1 < layout.pages.VertPageCount)
        painter.drawText(QRectF(plan.left(), plan.bottom() + ruler, plan.width(), band), Qt::AlignCenter,
                         WorkPlanContinuation(column, row + 1));
    // Along the sides the text runs upwards on the left and downwards on the right, so it reads
    // from inside the page.
    const auto side = [&](double centreX, double angle, const QString& text) {
        painter.save();
        painter.translate(centreX, plan.center().y());
        painter.rotate(angle);
        // After the translation to the band's centre and the rotation, the text box spans the
        // plan's height and is centred on the origin.
        painter.drawText(QRectF(-plan.height() / 2, -band / 2, plan.height(), band), Qt::AlignCenter, text);
        painter.restore();
    };
    // A rotation of -90 makes the text run upwards; the right side uses 90.
    if (column > 0) side(plan.left() - ruler - band / 2, -90, WorkPlanContinuation(column - 1, row));
    if (column + 1 < layout.pages.HorzPageCount) side(plan.right() + ruler + band / 2, 90, WorkPlanContinuation(column + 1, row));
    painter.restore();
}
