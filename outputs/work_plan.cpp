/*
 * Turns the work-plan window's settings into a TWorkplanCfg and renders the mosaic page by page
 * from it. UpdateWorkplanCfg must run first: it checks the settings, splits the mosaic's real size
 * into equal pages and derives the scale that WorkPlanPageRect and DrawWorkPlanPage rely on.
 * OutputAllWorkPlanPages walks the grid row by row. It draws each page with a copy of the render
 * context that carries the page's own text size, and saves each page as a JPEG.
 */
#include "outputs/work_plan.h"

#include "core/cell_drawing.h"
#include "base/errors.h"
#include "core/mosaic_creation.h"
#include "core/picture_files.h"
#include "core/project_folder.h"

#include <QFileInfo>
#include <QLocale>
#include <QPainter>

namespace {

// Work-plan pages are flat colours and thin black numbers: a high quality keeps the digits clean.
constexpr int kPageJpegQuality = 90;

}  // namespace

QString MosaicSizeLine(const TMosaicProject& project)
{
    // An opened project carries no unit text of its own; its unit code says the same.
    QString unit = project.SizeUnitStr.str();
    if (unit.isEmpty()) unit = UnitText(project.cfg.CanvasUnit);
    QLocale locale;  // the user's decimal separator, and like "%4.2f" no digit grouping
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The unit text follows the number with no space: FullWidthF 120.5 and FullHeightF 80 with
    // unit "mm" in a comma-decimal locale give "Mosaic size: 120,50 x 80,00mm".
    return QStringLiteral("Mosaic size: ") + locale.toString(project.cfg.FullWidthF, 'f', 2) + QStringLiteral(" x ") +
           locale.toString(project.cfg.FullHeightF, 'f', 2) + unit;
}

double MillimetresPerUnit(const TprojectCFG& cfg)
{
    constexpr double kMmPerInch = 25.4;
    switch (cfg.CanvasUnit) {
    case kUnitInch: return kMmPerInch;
    case kUnitMm: return 1.0;
    // Any other unit counts as pixels. At CanvasPPI 300 one unit is 25.4 / 300 ≈ 0.0847 mm; a PPI
    // of zero or below falls back to 96, giving ≈ 0.2646 mm.
    default: return kMmPerInch / (cfg.CanvasPPI > 0 ? cfg.CanvasPPI : 96.0);
    }
}

QString UpdateWorkplanCfg(const TMosaicProject& project, const WorkPlanSettings& settings, TWorkplanCfg& cfg)
{
    // A page count of 0 would divide the mosaic by zero; the boxes start at 1.
    for (const int count : {settings.horzPageCount, settings.vertPageCount})
        if (count < 1 || count > kMaxWorkPlanPages)
            throw CorvaneError(QStringLiteral("work plan: a page count must lie in 1..%1, not %2")
                                   .arg(kMaxWorkPlanPages)
                                   .arg(count));
    if (settings.pagePixels != 1000 && settings.pagePixels != 2000 && settings.pagePixels != 4000)
        throw CorvaneError(
            QStringLiteral("work plan: a page is 1000, 2000 or 4000 pixels, not %1").arg(settings.pagePixels));
    // Written as !(x > 0) so that NaN is refused along with zero and negatives; the size check
    // below uses the same form.
    if (!(settings.fontSize > 0))
        throw CorvaneError(QStringLiteral("work plan: the tile number size must be positive, not %1").arg(settings.fontSize));
    const double fullW = project.cfg.FullWidthF, fullH = project.cfg.FullHeightF;
    if (!(fullW > 0) || !(fullH > 0))
        throw CorvaneError(QStringLiteral("work plan: the mosaic has no size (%1 x %2)").arg(fullW).arg(fullH));

    // Fields that this function does not set carry over from cfg unchanged, and the caller's cfg
    // is replaced in a single assignment only after every check has passed.
    TWorkplanCfg next = cfg;
    next.HorzPageCount = settings.horzPageCount;
    next.VertPageCount = settings.vertPageCount;
    next.PageWidthF = fullW / next.HorzPageCount;
    next.PageHeightF = fullH / next.VertPageCount;
    next.FontSize = settings.fontSize;
    next.PageWidthPx = next.PageHeightPx = settings.pagePixels;
    // Example: a 120 x 80 mosaic in 3 x 2 pages gives 40 x 40 pages, and at 1000 pixels the scale
    // is 25. With 2 x 2 pages the pages are 60 x 40 and the scale is min(16.67, 25) = 16.67. The
    // page then fills the picture's width but only about 667 of its 1000 rows, and the rest stays
    // white.
    next.Scale = std::min(next.PageWidthPx / next.PageWidthF, next.PageHeightPx / next.PageHeightF);
    cfg = next;
    return MosaicSizeLine(project);
}

TRectF WorkPlanPageRect(const TWorkplanCfg& cfg, int column, int row)
{
    return {static_cast<float>(cfg.PageWidthF * column), static_cast<float>(cfg.PageHeightF * row),
            static_cast<float>(cfg.PageWidthF * (column + 1)), static_cast<float>(cfg.PageHeightF * (row + 1))};
}

int WorkPlanDrawMode(bool fillColor) { return fillColor ? kDrawTileIdColor : kDrawTileIdOutline; }

int ClampWorkPlanPageIndex(int typed, int pageCount) { return std::min(typed, pageCount - 1); }

QString WorkPlanPageFileName(int row, int column)
{
    return QStringLiteral("WorkPlan_Page Y%1X%2.jpg").arg(row).arg(column);
}

QImage DrawWorkPlanPage(const RenderContext& ctx, const TWorkplanCfg& cfg, int column, int row, int drawMode,
                        Progress& progress)
{
    QImage page(cfg.PageWidthPx, cfg.PageHeightPx, QImage::Format_ARGB32);
    if (page.isNull())
        throw CorvaneError(QStringLiteral("work plan: a page of %1 x %2 pixels cannot be allocated")
                               .arg(cfg.PageWidthPx)
                               .arg(cfg.PageHeightPx));
    page.fill(Qt::white);
    // The page's own text size, whatever the main window last drew its numbers with.
    RenderContext pageCtx = ctx;
    pageCtx.FontSize = cfg.FontSize;
    QPainter canvas(&page);
    Draw_CellsByRange(pageCtx, canvas, WorkPlanPageRect(cfg, column, row), drawMode, cfg.Scale, progress);
    return page;
}

QStringList OutputAllWorkPlanPages(const RenderContext& ctx, const TWorkplanCfg& cfg, int drawMode,
                                   const QString& folder, Progress& progress, QImage* lastPage)
{
    // Checked before anything is drawn, so a missing folder fails at once rather than after the
    // first page has rendered.
    if (!QFileInfo(folder).isDir()) throwFileError(folder, QStringLiteral("the folder does not exist"));
    QStringList written;
    const int pages = cfg.HorzPageCount * cfg.VertPageCount;
    for (int r = 0; r < cfg.VertPageCount; ++r)
        for (int c = 0; c < cfg.HorzPageCount; ++c) {
            // Each saved page is appended to `written` before the next label is set, so
            // written.size() + 1 is the current page number: 3 x 2 pages give labels Page 1 of 6
            // through Page 6 of 6.
            progress.setLabel(QStringLiteral("Page %1 of %2").arg(written.size() + 1).arg(pages));
            QImage page = DrawWorkPlanPage(ctx, cfg, c, r, drawMode, progress);
            const QString file = joinPath(folder, WorkPlanPageFileName(r, c));
            SavePicture(page, file, kPageJpegQuality);
            written << file;
            // The page is moved out only after it has been saved; each later page replaces it, so
            // lastPage ends up holding the last page written.
            if (lastPage) *lastPage = std::move(page);
            // Cancellation is checked only between pages, so the page in progress is still saved
            // and included in the returned list.
            if (progress.cancelled()) return written;
        }
    return written;
}
