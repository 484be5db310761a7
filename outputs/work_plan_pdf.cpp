/*
 * Writes the work plan PDF. WriteWorkPlanPdf checks the page settings, lays the pages out, counts
 * each page's cells and the totals per tile, then draws the sheets in a fixed order: the overview,
 * one sheet per page, the totals, and the buy list when one is given. PdfWork bundles references
 * to what those sheet functions share, so it is only valid inside the writer's block. PdfSheets
 * counts the sheets and reports progress; every sheet function but the overview opens its own
 * sheet with begin(). The bytes go to an AtomicFileWriter, which is committed only when the run
 * was not cancelled.
 */
#include "outputs/work_plan_pdf.h"

#include "core/cell_drawing.h"
#include "base/atomic_file.h"
#include "base/errors.h"
#include "outputs/work_plan.h"
#include "outputs/work_plan_furniture.h"
#include "outputs/work_plan_legend.h"
#include "outputs/work_plan_pages.h"
#include "outputs/work_plan_pdf_cells.h"
#include "outputs/work_plan_shortage_sheet.h"
#include "outputs/work_plan_symbols.h"
#include "outputs/tile_thumbnail.h"

#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

namespace {

// The same margin on all four sides; pdf.width() and pdf.height(), read after these are set, give
// the printable area inside them.
constexpr double kMarginMm = 12;
// The overview picture is rasterised at half the sheet's 300 device units per inch.
constexpr double kOverviewDpi = 150;      // the whole-mosaic picture: clear in print, a few hundred KB
const QColor kPageGridColour(220, 30, 30);

// Clamped to 0..kTileSlots so that a tile ID checked against this count stays within the library's
// slots.
int tileCountOf(const RenderContext& ctx) { return std::clamp<int>(ctx.tilelib.Count, 0, kTileSlots); }

QString cellsAndTiles(int cells, size_t tiles)
{
    return QStringLiteral("%1 cells, %2 different tiles").arg(cells).arg(tiles);
}

// What every sheet of one PDF shares.
struct PdfWork {
    // Every member is a reference into WriteWorkPlanPdf's locals, so a PdfWork must not outlive
    // that block.
    PdfSheets& sheets;
    const RenderContext& ctx;
    const WorkPlanPdfOptions& options;
    const WorkPlanPdfLayout& layout;
    const std::vector<WorkPlanPageCount>& pages;
    const std::map<int, QString>& symbols;
    const WorkPlanGridLines& grid;
    WorkPlanLegend& legend;
};

// The first sheet: the whole mosaic in its tile colours, the page grid, every page's name and the
// cells it holds.
void overviewSheet(PdfWork& w, int cells)
{
    QPainter& painter = w.sheets.painter();
    const TprojectCFG& pc = w.ctx.project.cfg;
    const TWorkplanCfg& cfg = w.layout.pages;
    w.sheets.title(QStringLiteral("Work plan: %1 x %2 pages").arg(cfg.HorzPageCount).arg(cfg.VertPageCount),
                   MosaicSizeLine(w.ctx.project) + QStringLiteral("    %1 cells    pages printed at %2")
                                                       .arg(cells)
                                                       .arg(w.layout.scaleText()));
    // The mosaic fills the area below the title band, as large as fits while keeping its
    // proportions.
    const double top = pdfMm(kTitleBandMm);
    const double boxW = w.sheets.width(), boxH = w.sheets.height() - top;
    // Example: a box of 2000 x 3000 device units and a mosaic of 1000 x 1000 real units give k =
    // min(2, 3) = 2, so the picture is 2000 x 2000, centred across and set at the top of the box.
    const double k = std::min(boxW / pc.FullWidthF, boxH / pc.FullHeightF);  // device units per real unit
    const QRectF target((boxW - pc.FullWidthF * k) / 2, top, pc.FullWidthF * k, pc.FullHeightF * k);

    // Pixels per real unit: k counts 300 device units per inch, so k * 150 / 300 gives 150 pixels
    // per inch; with k = 2 that is 1 pixel per real unit.
    const double pictureScale = k * kOverviewDpi / kPdfResolution;
    // At least 1 x 1 pixels, so a tiny mosaic still gives a valid image.
    QImage picture(std::max(1, int(std::ceil(pc.FullWidthF * pictureScale))),
                   std::max(1, int(std::ceil(pc.FullHeightF * pictureScale))), QImage::Format_RGB32);
    // A null image means the allocation failed; nothing is drawn from it then.
    if (picture.isNull()) throw CorvaneError(QStringLiteral("work plan PDF: the mosaic picture cannot be allocated"));
    picture.fill(Qt::white);
    {
        QPainter canvas(&picture);
        // NullProgress keeps this inner drawing from moving the sheet progress.
        NullProgress quiet;
        Draw_Allcell(w.ctx, canvas, kDrawTileColor, pictureScale, quiet);
    }
    painter.drawImage(target, picture);

    // Saved and restored so the antialiasing, pen, brush and font set for the grid do not reach
    // the next sheets.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPen gridPen(kPageGridColour, pdfMm(0.4));
    for (const WorkPlanPageCount& page : w.pages) {
        // Pages at the right and bottom can reach past the mosaic; cutting them to the mosaic
        // keeps each frame on the picture.
        const QRectF real = w.layout.pageArea(page.column, page.row).intersected(QRectF(0, 0, pc.FullWidthF, pc.FullHeightF));
        const QRectF box(target.left() + real.left() * k, target.top() + real.top() * k, real.width() * k, real.height() * k);
        painter.setPen(gridPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        // Sized for about six characters across and three lines down, converted from device units
        // to points (72 / 300) and clamped to 3..14. Example: a 600 x 450 box gives min(100, 150)
        // = 100, so 24 points, clamped to 14.
        const double points = std::clamp(std::min(box.width() / 6, box.height() / 3) * 72.0 / kPdfResolution, 3.0, 14.0);
        painter.setFont(pdfFont(painter, points, true));
        const QString label = WorkPlanPageName(page.column, page.row) + QLatin1Char('\n') + QStringLiteral("%1 cells").arg(page.cells);
        // The label's centred bounding box, widened by 1 mm on each side and filled almost opaque
        // white, so the red text reads over any tile colour.
        const QRectF back = painter.boundingRect(box, Qt::AlignCenter, label).adjusted(-pdfMm(1), 0, pdfMm(1), 0);
        painter.fillRect(back, QColor(255, 255, 255, 220));
        painter.setPen(kPageGridColour);
        painter.drawText(box, Qt::AlignCenter, label);
    }
    painter.restore();
}

void pageSheet(PdfWork& w, const WorkPlanPageCount& page)
{
    const TWorkplanCfg& cfg = w.layout.pages;
    const QString title = WorkPlanPageName(page.column, page.row);
    // Pages are numbered row by row: column 2, row 1 on a grid 3 pages wide is 1 * 3 + 2 + 1 = 6.
    const QString subtitle = MosaicSizeLine(w.ctx.project) +
                             QStringLiteral("    Page %1 of %2    Scale %3")
                                 .arg(page.row * cfg.HorzPageCount + page.column + 1)
                                 .arg(cfg.HorzPageCount * cfg.VertPageCount)
                                 .arg(w.layout.scaleText());
    w.sheets.begin();
    w.sheets.title(title, subtitle);
    DrawWorkPlanScaleBar(w.sheets.painter(), w.layout, w.sheets.width(), pdfMm(2));

    // The plan is centred across the sheet and starts one furniture band below the title band,
    // which leaves room above it for the edge numbers and continuation markers.
    PlanPlacement at;
    at.shown = w.layout.shownArea(page.column, page.row);
    at.k = w.layout.k;
    const double furniture = pdfMm(kFurnitureMm);
    at.origin = QPointF((w.sheets.width() - at.shown.width() * at.k) / 2, pdfMm(kTitleBandMm) + furniture);

    QPainter& painter = w.sheets.painter();
    // Later calls paint over earlier ones, so the overlap strips lie under the cells, and the
    // ten-cell lines, frame, edge numbers and markers lie over them.
    DrawWorkPlanOverlapStrips(painter, w.layout, page.column, page.row, at);
    DrawWorkPlanPageCells(painter, w.ctx, w.layout, w.options, w.symbols, page.column, page.row, at);
    DrawWorkPlanTenLines(painter, w.grid, at);
    DrawWorkPlanPageFrame(painter, w.layout, page.column, page.row, at);
    DrawWorkPlanEdgeNumbers(painter, w.grid, at);
    DrawWorkPlanContinuations(painter, w.layout, page.column, page.row, at);

    // The list starts under the plan's device rectangle, the furniture band below it and a further
    // 2 mm.
    const double listTop = at.device().bottom() + furniture + pdfMm(2);
    const double headingH = w.sheets.heading(QStringLiteral("Tiles on this page: ") + cellsAndTiles(page.cells, page.tiles.size()), listTop);
    w.legend.draw(page.tiles, listTop + headingH, title, subtitle);
}

void totalsSheet(PdfWork& w, const std::vector<TCountID>& totals, int cells)
{
    const QString title = QStringLiteral("Tiles of the whole mosaic");
    const QString subtitle = MosaicSizeLine(w.ctx.project);
    w.sheets.begin();
    w.sheets.title(title, subtitle);
    const double top = pdfMm(kTitleBandMm);
    const double headingH = w.sheets.heading(QStringLiteral("Total: ") + cellsAndTiles(cells, totals.size()), top);
    w.legend.draw(totals, top + headingH, title, subtitle);
}

}  // namespace

QPageSize WorkPlanPdfPageSize(const QLocale& locale)
{
    // Only the US measurement system gets Letter; every other locale, UK imperial included, gets
    // A4.
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

WorkPlanPdfOutput WriteWorkPlanPdf(const RenderContext& ctx, const TWorkplanCfg& cfg, const WorkPlanPdfOptions& options,
                                   const QString& path, Progress& progress, const QPageSize& pageSize)
{
    requireFontsFor(QStringLiteral("work plan PDF"));
    // !(x > 0) rejects zero, negative and NaN sizes alike.
    if (cfg.HorzPageCount < 1 || cfg.VertPageCount < 1 || !(cfg.PageWidthF > 0) || !(cfg.PageHeightF > 0))
        throw CorvaneError(QStringLiteral("work plan PDF: the page settings have not been made"));
    AtomicFileWriter out(path);
    WorkPlanPdfOutput result;
    {
        QPdfWriter pdf(&out.device());
        pdf.setResolution(kPdfResolution);
        pdf.setPageSize(pageSize);
        pdf.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
        pdf.setTitle(QStringLiteral("Work plan"));
        pdf.setCreator(QStringLiteral("Corvane"));
        // The layout is measured on the printable size in device units, taken after resolution,
        // page size and margins are set.
        const WorkPlanPdfLayout layout = LayOutWorkPlanPdf(ctx.project, cfg, options, QSizeF(pdf.width(), pdf.height()));
        // At 1 : 1 the layout makes its own page grid, so the caller gets that grid rather than
        // cfg.
        result.pages = layout.pages;
        QPainter painter(&pdf);
        if (!painter.isActive()) throwFileError(path, QStringLiteral("the PDF cannot be started"));

        const int tiles = tileCountOf(ctx);
        // Cells are assigned to the layout's pages, so at 1 : 1 they follow the 1 : 1 grid.
        const std::vector<WorkPlanPageCount> pages = WorkPlanPageCounts(ctx.project, tiles, layout.pages);
        const std::vector<TCountID> totals = WorkPlanTotals(ctx.project, tiles);
        // The grand total: every cell holding a tile ID within 0..tiles-1.
        int cells = 0;
        for (const TCountID& t : totals) cells += t.Count;
        const std::map<int, QString> symbols = WorkPlanSymbols(totals);
        const WorkPlanGridLines grid = MeasureWorkPlanGrid(ctx.project);
        PdfSheets sheets(pdf, painter, progress);
        WorkPlanLegend legend(sheets, ctx, symbols);
        PdfWork work{sheets, ctx, options, layout, pages, symbols, grid, legend};

        // One progress step per sheet: each page sheet, the overview and the totals, plus one for
        // the buy list.
        progress.setRange(static_cast<int>(pages.size()) + (options.shortage ? 3 : 2), QStringLiteral("Work plan PDF"));
        // With no sheet counted yet, begin() opens nothing new; it counts the sheet already open
        // on the writer.
        sheets.begin();
        overviewSheet(work, cells);
        for (const WorkPlanPageCount& page : pages) {
            // A cancel stops the page sheets only; the totals and buy list are still drawn, and
            // the file is then not committed.
            if (progress.cancelled()) break;
            pageSheet(work, page);
        }
        totalsSheet(work, totals, cells);
        if (options.shortage) DrawWorkPlanShortageSheet(sheets, legend, ctx.tilelib, *options.shortage, MosaicSizeLine(ctx.project));
        // Read before painter.end(), while every sheet drawn is counted.
        result.sheets = sheets.count();
        painter.end();
    }
    progress.setValue(0);
    // A cancelled run reports 0 sheets but still returns the page grid, and never commits the
    // file.
    if (progress.cancelled()) return {0, result.pages};
    out.commit();
    return result;
}
