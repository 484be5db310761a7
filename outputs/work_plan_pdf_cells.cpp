/*
 * Draws one page's cells onto its sheet. DrawWorkPlanPageCells walks all cells of the project,
 * keeps those whose rectangle meets the page's shown area, and asks WorkPlanPageOfCell whether
 * each belongs to this page or a neighbour. Outlines and text boxes come from cellOutline and
 * cellBox through PlanPlacement's mapping from real to device units; the text's size comes from
 * WorkPlanCellTextPoints and its colour from WorkPlanBlackTextOn.
 */
#include "outputs/work_plan_pdf_cells.h"

#include "core/cell_drawing.h"
#include "outputs/work_plan_pages.h"
#include "patterns/cell_shapes.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// 72 points per inch over 25.4 mm per inch.
constexpr double kPointsPerMm = 72.0 / 25.4;
const QColor kNeighbourFill(236, 236, 236);
const QColor kNeighbourInk(150, 150, 150);

int tileCountOf(const RenderContext& ctx) { return std::clamp<int>(ctx.tilelib.Count, 0, kTileSlots); }

// A cell's outline in device units, drawn for print: an ellipse as four curves, a polygon as its
// points, so a sheet of thousands of cells stays small.
QPainterPath cellOutline(const TCell& cell, const PlanPlacement& at)
{
    QPainterPath outline;
    // The ellipse is built around the origin, turned by cell.Rotate in radians and then moved to
    // the cell's centre, so the turn is about that centre.
    if (cell.CellShape == kShapeEllipse) {
        const TRectF& r = cell.CellRectReal;
        outline.addEllipse(QPointF(0, 0), r.width() / 2.0 * at.k, r.height() / 2.0 * at.k);
        QTransform place;
        const QPointF c = at.toDevice(r.center().X, r.center().Y);
        place.translate(c.x(), c.y());
        place.rotateRadians(cell.Rotate);
        return place.map(outline);
    }
    QPolygonF polygon;
    // At most 11 corners are read; a Count outside 0..11 is clamped.
    for (int i = 0; i < std::clamp<int>(cell.CellPolyReal.Count, 0, 11); ++i)
        polygon << at.toDevice(cell.CellPolyReal.pt[i].X, cell.CellPolyReal.pt[i].Y);
    outline.addPolygon(polygon);
    outline.closeSubpath();
    return outline;
}

QRectF cellBox(const TCell& cell, const PlanPlacement& at) { return at.toDevice(cell.CellRectReal.toQRectF()); }

void drawCellText(QPainter& painter, const QRectF& box, const QString& text, QColor ink)
{
    const double mm = pdfMm(1);
    // Example for WorkPlanCellTextPoints: a cell of 10 x 8 mm with 2 characters gives byWidth 0.8
    // * 10 / 1.2 = 6.67 and byHeight 4, so 4 mm, which is about 11.3 points.
    painter.setFont(pdfFont(painter, WorkPlanCellTextPoints(box.width() / mm, box.height() / mm, static_cast<int>(text.size()))));
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

}  // namespace

double WorkPlanCellTextPoints(double wMm, double hMm, int chars)
{
    // A digit is about 0.6 em wide; the text keeps a tenth of the cell free on each side.
    const double byWidth = 0.8 * wMm / (0.6 * std::max(1, chars));
    const double byHeight = 0.5 * hMm;
    return std::max(1.0, std::min(byWidth, byHeight) * kPointsPerMm);
}

bool WorkPlanBlackTextOn(QColor background)
{
    // Luma weights on 0..255 channels, with 140 as the threshold. Example: red (255, 0, 0) gives
    // 76.2, so white text; yellow (255, 255, 0) gives 225.9, so black text.
    const double brightness = 0.299 * background.red() + 0.587 * background.green() + 0.114 * background.blue();
    return brightness > 140;
}

void DrawWorkPlanPageCells(QPainter& painter, const RenderContext& ctx, const WorkPlanPdfLayout& layout,
                           const WorkPlanPdfOptions& options, const std::map<int, QString>& symbols, int column, int row,
                           const PlanPlacement& placement)
{
    const int tiles = tileCountOf(ctx);
    const QRectF shown = placement.shown;
    const QPoint own(column, row);
    // Tile colours fill the cells only in the tile-colour mode without symbols; in any other case
    // the own cells are white.
    const bool fill = !options.symbols && options.drawMode == kDrawTileIdColor;
    painter.save();
    // Clipped to the shown area's device rectangle, so neighbours' cells reaching beyond the
    // margin are cut at its edge.
    painter.setClipRect(placement.device());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    ctx.project.forEachCell([&](const TCell& cell) {
        if (!cell.CellRectReal.toQRectF().intersects(shown)) return;
        const QPainterPath outline = cellOutline(cell, placement);
        const QRectF box = cellBox(cell, placement);
        const QPoint page = WorkPlanPageOfCell(layout.pages, cell);
        // A cell owned by another page is greyed and named by that page, and gets no tile number.
        if (page != own) {
            painter.setPen(QPen(kNeighbourInk, 1.0));
            painter.setBrush(kNeighbourFill);
            painter.drawPath(outline);
            drawCellText(painter, box, WorkPlanPageName(page.x(), page.y()), kNeighbourInk);
            return;
        }
        // A TileID outside 0..tiles-1 counts as no tile: the cell is drawn white with its outline
        // and no text.
        const bool hasTile = cell.TileID >= 0 && cell.TileID < tiles;
        const QColor tileColour = hasTile ? QColor::fromRgba(ctx.tilelib.items[cell.TileID].ICinfo[0].ci1.rgb) : QColor(Qt::white);
        painter.setPen(QPen(Qt::black, 1.0));
        painter.setBrush(fill && hasTile ? QBrush(tileColour) : QBrush(Qt::white));
        painter.drawPath(outline);
        if (!hasTile) return;  // nothing to place here
        const auto symbol = symbols.find(cell.TileID);
        // A symbol is used only when symbols are on and this tile has one; otherwise the number is
        // drawn, white on a dark fill and black in all other cases.
        if (options.symbols && symbol != symbols.end())
            drawCellText(painter, box, symbol->second, Qt::black);
        else
            drawCellText(painter, box, QString::number(cell.TileID),
                         !fill || WorkPlanBlackTextOn(tileColour) ? QColor(Qt::black) : QColor(Qt::white));
    });
    painter.restore();
}
