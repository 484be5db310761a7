/*
 * Draws a project's cells in the view draw modes. drawCellInMode sends one cell to a
 * Draw_onecell_* routine, and these end in DrawCellShape (ellipse or polygon), with
 * drawCentredText added for numbers. drawCells walks the grid rows and then the addon cells for
 * both Draw_Allcell and Draw_CellsByRange, reporting progress and stopping when cancelled. Text is
 * black or white, chosen by isDark from the cell's sampled colour.
 */
#include "core/cell_drawing.h"

#include "base/errors.h"
#include "patterns/cell_shapes.h"

#include <QFont>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// Opaque black and white as ARGB.
constexpr QRgb kTextDark = 0xFF000000u;
constexpr QRgb kTextLight = 0xFFFFFFFFu;

bool hasLibraryTile(const TCell& cell, const TTilelib& tilelib)
{
    // TileID must lie within both the library's count and the slot array before items[TileID] is
    // read.
    return cell.TileID >= 0 && cell.TileID < tilelib.Count && cell.TileID < kTileSlots;
}

// Text over a colour reads best in white when the colour is dark: the mean of r, g, b of the
// cell's sampled colour at 128 or below.
bool isDark(const TCell& cell)
{
    const Trgba& c = cell.ICinfo.ci1.rgba;
    // Compares the sum with 3 x 128, which avoids dividing. For example, (100, 150, 140) sums to
    // 390, which is above 384, so the cell is not dark and gets black text.
    return int(c.r) + int(c.g) + int(c.b) <= 3 * 128;
}

QRectF scaledRect(const TRectF& r, double scale, QPointF offset)
{
    // Scales both corners and then adds the offset, as in the header's p x scale + offset.
    return QRectF(QPointF(r.Left * scale, r.Top * scale) + offset, QPointF(r.Right * scale, r.Bottom * scale) + offset);
}

// One line of text centred in rect, pixelSize high, antialiased, at full opacity.
void drawCentredText(QPainter& canvas, const QRectF& rect, const QString& text, double pixelSize, QRgb colour)
{
    // Checked before the size test, so a missing QGuiApplication throws even when nothing would be
    // drawn.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw CorvaneError(QStringLiteral("drawing cell numbers: fonts need a QGuiApplication, and none exists"));
    if (pixelSize <= 0) return;
    canvas.save();
    QFont font = canvas.font();
    // Point sizes are what QFont keeps fractional; converting through the device's resolution
    // makes the text exactly pixelSize window units high at any size the user picks.
    const int dpi = canvas.device() ? canvas.device()->logicalDpiY() : 96;
    // For example, 12 px at 96 dpi gives 9 pt, and at 144 dpi gives 6 pt; both render 12 device
    // pixels high.
    font.setPointSizeF(pixelSize * 72.0 / (dpi > 0 ? dpi : 96));
    font.setStyleStrategy(QFont::PreferAntialias);
    canvas.setFont(font);
    canvas.setRenderHint(QPainter::TextAntialiasing, true);
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setOpacity(1.0);
    canvas.setPen(QColor::fromRgba(colour));
    // TextDontClip lets a number wider than its cell spill over rather than be cut.
    canvas.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
    canvas.restore();
}

// The cells a view walks: rows 0..Vcc-1 and columns 0..Hcc-1 of the grid, kept inside the array.
int gridRows(const TMosaicProject& p) { return std::clamp<int>(p.cfg.Vcc, 0, kGridCapacity); }
int gridColumns(const TMosaicProject& p) { return std::clamp<int>(p.cfg.Hcc, 0, kGridCapacity); }
// Addon cells are likewise kept within the addon array.
int addonCount(const TMosaicProject& p) { return std::clamp<int>(p.cfg.AddonTilesCount, 0, kAddonCapacity); }

// Draw_Allcell and Draw_CellsByRange: the grid cells (only those meeting `range` when given),
// then every addon cell, with progress after each row and each hundredth of the addon cells.
// False when progress was cancelled.
bool drawCells(const RenderContext& ctx, QPainter& canvas, int drawMode, double scale, QPointF offset,
               const TRectF* range, Progress& progress)
{
    const TMosaicProject& project = ctx.project;
    canvas.setRenderHint(QPainter::Antialiasing, true);
    canvas.setRenderHint(QPainter::TextAntialiasing, true);
    // Progress always runs in percent, whatever the cell count.
    progress.setRange(100);

    const int rows = gridRows(project), columns = gridColumns(project);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const TCell& cell = project.Cells[r][c];
            // The range filter applies only to grid cells; every addon cell is drawn regardless.
            if (range && !cell.CellRectReal.intersects(*range)) continue;
            drawCellInMode(ctx, canvas, cell, drawMode, scale, offset);
        }
        // Reports the share of rows before r. With 50 rows, row 49 reports 98. rows is at least 1
        // inside the loop, so the division is never by zero.
        progress.setValue(r * 100 / rows);
        progress.keepAlive();
        if (progress.cancelled()) return false;
    }

    const int n = addonCount(project);
    // Reports about a hundred times. 250 cells give step 2; fewer than 100 give step 1, so every
    // cell reports.
    const int step = std::max(1, n / 100);
    for (int i = 0; i < n; ++i) {
        drawCellInMode(ctx, canvas, project.addon(i), drawMode, scale, offset);
        if (i % step == 0) {
            // Computed in 64 bits so i x 100 cannot overflow.
            progress.setValue(static_cast<int>(int64_t(i) * 100 / n));
            progress.keepAlive();
            if (progress.cancelled()) return false;
        }
    }
    return true;
}

}  // namespace

void DrawCellShape(QPainter& canvas, const TCell& cell, bool fill, float opacity, TAlphaColor colour, double scale,
                   QPointF offset)
{
    // Only the ellipse shape uses Rotate; every other shape draws its real polygon as stored.
    if (cell.CellShape == kShapeEllipse)
        DrawEllipseCellAt(canvas, cell.CellRectReal, cell.Rotate, fill, opacity, colour, scale, offset);
    else
        DrawCellPolyAt(canvas, cell.CellPolyReal, fill, opacity, colour, scale, offset);
}

void Draw_onecell_edge(const TCell& cell, QPainter& canvas, double scale, QPointF PXoffset)
{
    // With fill off, the colour is ignored and only the black stroke is drawn.
    DrawCellShape(canvas, cell, false, 1.0f, 0, scale, PXoffset);
}

void Draw_onecell_FillColor(const TCell& cell, QPainter& canvas, double scale, QPointF PXoffset)
{
    if (!cell.enable) return;
    DrawCellShape(canvas, cell, true, 1.0f, cell.ICinfo.ci1.rgb, scale, PXoffset);
}

void Draw_onecell_FillTilecolor(const TCell& cell, const TTilelib& tilelib, QPainter& canvas, double scale,
                                QPointF PXoffset)
{
    if (!hasLibraryTile(cell, tilelib)) {
        Draw_onecell_edge(cell, canvas, scale, PXoffset);
        return;
    }
    // The tile's unturned signature colour.
    DrawCellShape(canvas, cell, true, 1.0f, tilelib.items[cell.TileID].ICinfo[0].ci1.rgb, scale, PXoffset);
}

void Draw_onecell_TileID(const TCell& cell, const TTilelib& tilelib, float fontSize, QPainter& canvas,
                         double scale, bool fillcolor, QPointF PXoffset)
{
    if (fillcolor)
        Draw_onecell_FillTilecolor(cell, tilelib, canvas, scale, PXoffset);
    else
        Draw_onecell_edge(cell, canvas, scale, PXoffset);
    // The outline mode always uses black, since there is no fill behind the text.
    const QRgb colour = fillcolor && isDark(cell) ? kTextLight : kTextDark;
    drawCentredText(canvas, scaledRect(cell.CellRectReal, scale, PXoffset), QString::number(cell.TileID), fontSize,
                    colour);
}

void Draw_onecell_Priority(const TCell& cell, QPainter& canvas, int mode, double scale, QPointF offset)
{
    if (!cell.enable) return;
    // Number mode skips level 3 entirely, outline included.
    if (mode == kDrawPriorityNumber && cell.PriLevel == 3) return;
    canvas.save();
    // The offset is applied by translation, so DrawShape and the text rectangle take scale only.
    canvas.translate(offset);
    const QRectF rect = scaledRect(cell.CellRectReal, scale, QPointF());
    if (mode == kDrawPriorityNumber) {
        // DrawShape gets the rectangle and shape code but no Rotate, so the shape is drawn
        // unturned.
        DrawShape(canvas, cell.CellRectReal, cell.CellShape, true, 1.0f, cell.ICinfo.ci1.rgb, scale);
        drawCentredText(canvas, rect, QString::number(cell.PriLevel), rect.height(),
                        isDark(cell) ? kTextLight : kTextDark);
    } else if (mode == kDrawPriorityShade) {
        // Lower priority shows fainter; a level outside 0..3 (a foreign file) stays within 0..1.
        const float opacity = std::clamp(1.0f - cell.PriLevel * 0.25f, 0.0f, 1.0f);
        DrawShape(canvas, cell.CellRectReal, cell.CellShape, true, opacity, cell.ICinfo.ci1.rgb, scale);
        // The cross runs corner to corner of the scaled rectangle, drawn opaque on top of the
        // faint fill.
        if (cell.PriLevel == 3) {
            canvas.setOpacity(1.0);
            canvas.setPen(QPen(QColor::fromRgba(kTextDark), 1.0));
            canvas.drawLine(rect.topLeft(), rect.bottomRight());
            canvas.drawLine(rect.topRight(), rect.bottomLeft());
        }
    }
    canvas.restore();
}

TAlphaColor MatchErrorColour(double dE00)
{
    struct Stop {
        double at;
        int r, g, b;
    };
    constexpr Stop stops[] = {{0, 40, 170, 70}, {10, 250, 215, 50}, {20, 205, 30, 30}};
    // Piecewise linear between the stops. For example, 5 lies in the first segment with t = 0.5,
    // giving r 145, g lround(192.5) = 193, b 60. Exactly 10 stays in the first segment at t = 1,
    // which is pure yellow.
    const double d = std::clamp(dE00, 0.0, stops[2].at);
    const Stop& lo = d <= stops[1].at ? stops[0] : stops[1];
    const Stop& hi = d <= stops[1].at ? stops[1] : stops[2];
    const double t = (d - lo.at) / (hi.at - lo.at);
    const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return 0xFF000000u | (uint32_t(mix(lo.r, hi.r)) << 16) | (uint32_t(mix(lo.g, hi.g)) << 8) | uint32_t(mix(lo.b, hi.b));
}

void Draw_onecell_Error(const TCell& cell, double dE00, QPainter& canvas, double scale, QPointF PXoffset)
{
    // A negative difference means unknown; drawCellInMode passes -1 when it has none.
    if (cell.TileID < 0 || dE00 < 0) {
        Draw_onecell_edge(cell, canvas, scale, PXoffset);
        return;
    }
    DrawCellShape(canvas, cell, true, 1.0f, MatchErrorColour(dE00), scale, PXoffset);
}

void drawCellInMode(const RenderContext& ctx, QPainter& canvas, const TCell& cell, int drawMode, double scale,
                    QPointF offset)
{
    switch (drawMode) {
    case kDrawMatchError: {
        // CellOrderIndex locates the cell's entry in cellErrors. A missing list or an index out of
        // range draws the outline.
        const int k = CellOrderIndex(ctx.project, cell);
        const bool known = ctx.cellErrors && k >= 0 && k < int(ctx.cellErrors->size());
        Draw_onecell_Error(cell, known ? (*ctx.cellErrors)[size_t(k)] : -1.0, canvas, scale, offset);
        break;
    }
    case kDrawSourceColor: Draw_onecell_FillColor(cell, canvas, scale, offset); break;
    case kDrawTileColor: Draw_onecell_FillTilecolor(cell, ctx.tilelib, canvas, scale, offset); break;
    case kDrawTileIdColor: Draw_onecell_TileID(cell, ctx.tilelib, ctx.FontSize, canvas, scale, true, offset); break;
    case kDrawTileIdOutline:
        Draw_onecell_TileID(cell, ctx.tilelib, ctx.FontSize, canvas, scale, false, offset);
        break;
    case kDrawPriorityNumber:
    case kDrawPriorityShade: Draw_onecell_Priority(cell, canvas, drawMode, scale, offset); break;
    default: break;
    }
}

void Draw_Allcell(const RenderContext& ctx, QPainter& canvas, int drawMode, double scale, Progress& progress)
{
    // A cancelled drawing leaves the canvas partly drawn; progress is reset either way.
    drawCells(ctx, canvas, drawMode, scale, QPointF(), nullptr, progress);
    progress.setValue(0);
}

void Draw_CellsByRange(const RenderContext& ctx, QPainter& canvas, const TRectF& srcRange, int drawMode,
                       double scale, Progress& progress)
{
    // Shifts so that srcRange's top-left corner lands at (0, 0).
    const QPointF offset(-srcRange.Left * scale, -srcRange.Top * scale);
    // The frame is drawn only when drawing was not cancelled.
    if (drawCells(ctx, canvas, drawMode, scale, offset, &srcRange, progress)) {
        canvas.save();
        canvas.setOpacity(1.0);
        canvas.setBrush(Qt::NoBrush);
        canvas.setPen(QPen(QColor::fromRgba(kTextDark), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        canvas.drawRect(scaledRect(srcRange, scale, offset));
        canvas.restore();
    }
    progress.setValue(0);
}
