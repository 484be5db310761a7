#include "outputs/work_plan_pdf.h"

#include "core/cell_drawing.h"
#include "base/atomic_file.h"
#include "base/errors.h"
#include "outputs/tile_thumbnail.h"
#include "outputs/work_plan.h"
#include "patterns/cell_shapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int kPdfResolution = 300;       // device units per inch of the sheets
constexpr double kMarginMm = 12;
constexpr double kOverviewDpi = 150;      // the whole-mosaic picture: clear in print, a few hundred KB
constexpr int kThumbnailSide = 64;        // tile pictures of the pick lists, about 5 mm at 300 dpi
constexpr double kEntryMaxMm = 9, kEntryMinMm = 3.5, kEntryStepMm = 0.25;
constexpr double kEntryAspect = 5.2;      // entry width / height: picture, "ID 1024 × 625"
const QColor kPageGridColour(220, 30, 30);

int tileCountOf(const RenderContext& ctx) { return std::clamp<int>(ctx.tilelib.Count, 0, kTileSlots); }

// How a pick list fills a box: entries h device units high in `cols` columns, `rows` rows fit.
struct ListFit {
    double h = 0;
    int cols = 1;
    int rows = 0;
};

// The sheets being written: the painter on the PDF, the content box and the pictures drawn once.
class Sheets {
public:
    Sheets(QPdfWriter& pdf, QPainter& painter, const RenderContext& ctx, Progress& progress)
        : pdf_(pdf), painter_(painter), ctx_(ctx), progress_(progress),
          width_(pdf.width()), height_(pdf.height())
    {
    }

    double mm(double v) const { return v * kPdfResolution / 25.4; }
    double width() const { return width_; }
    double height() const { return height_; }
    int count() const { return sheets_; }

    // Starts a sheet (the first one is open already) and reports it.
    void begin()
    {
        if (sheets_ > 0 && !pdf_.newPage()) throw CorvaneError(QStringLiteral("work plan PDF: a new sheet cannot be started"));
        ++sheets_;
        progress_.setValue(sheets_);
        progress_.keepAlive();
    }

    // A bold title line and a smaller line under it; returns the height they take.
    double title(const QString& title, const QString& subtitle)
    {
        QFont font = painter_.font();
        font.setPointSizeF(16);
        font.setBold(true);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        painter_.drawText(QRectF(0, 0, width_, mm(8)), Qt::AlignLeft | Qt::AlignVCenter, title);
        font.setPointSizeF(9);
        font.setBold(false);
        painter_.setFont(font);
        painter_.drawText(QRectF(0, mm(8), width_, mm(5)), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
        return mm(15);
    }

    // The largest entry height at which n entries fit `boxHeight`, or the smallest with the rows that fit.
    ListFit fitList(int n, double boxHeight) const
    {
        ListFit fit;
        for (double hMm = kEntryMaxMm; hMm >= kEntryMinMm - 1e-9; hMm -= kEntryStepMm) {
            fit.h = mm(hMm);
            fit.cols = std::max(1, static_cast<int>(width_ / (fit.h * kEntryAspect)));
            const int rowsNeeded = (n + fit.cols - 1) / fit.cols;
            fit.rows = static_cast<int>(boxHeight / fit.h);
            if (rowsNeeded <= fit.rows) {
                fit.rows = rowsNeeded;
                return fit;
            }
        }
        return fit;
    }

    // Entries [first, first + fit.cols x fit.rows) from top y, row by row; returns the next entry.
    size_t drawList(const std::vector<TCountID>& entries, size_t first, const ListFit& fit, double top)
    {
        QFont font = painter_.font();
        font.setBold(false);
        font.setPointSizeF(fit.h * 0.42 * 72.0 / kPdfResolution);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        const double entryW = width_ / fit.cols, pad = fit.h * 0.06;
        size_t i = first;
        for (int row = 0; row < fit.rows; ++row)
            for (int col = 0; col < fit.cols && i < entries.size(); ++col, ++i) {
                const double x = col * entryW, y = top + row * fit.h;
                const QRectF picture(x + pad, y + pad, fit.h - 2 * pad, fit.h - 2 * pad);
                painter_.drawImage(picture, thumbnail(entries[i].ID));
                painter_.drawText(QRectF(x + fit.h + pad, y, entryW - fit.h - 2 * pad, fit.h),
                                  Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                  QStringLiteral("ID %1  \u00d7 %2").arg(entries[i].ID).arg(entries[i].Count));
            }
        return i;
    }

    // A list heading line; returns the height it takes.
    double heading(const QString& text, double top)
    {
        QFont font = painter_.font();
        font.setPointSizeF(10);
        font.setBold(true);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        painter_.drawText(QRectF(0, top, width_, mm(6)), Qt::AlignLeft | Qt::AlignVCenter, text);
        return mm(7);
    }

    // Sheets of their own for list entries that did not fit where the list began.
    void continueList(const std::vector<TCountID>& entries, size_t next, const QString& title, const QString& subtitle)
    {
        while (next < entries.size()) {
            begin();
            const double top = this->title(title + QStringLiteral(" (continued)"), subtitle);
            const ListFit fit = fitList(static_cast<int>(entries.size() - next), height_ - top);
            next = drawList(entries, next, fit, top);
        }
    }

private:
    // Each tile's picture is one QImage drawn wherever the tile appears, so the PDF holds it once.
    const QImage& thumbnail(int id)
    {
        auto it = thumbnails_.find(id);
        if (it == thumbnails_.end())
            it = thumbnails_.emplace(id, TileThumbnail(ctx_.tilelib, id, kThumbnailSide).convertToFormat(QImage::Format_RGB32)).first;
        return it->second;
    }

    QPdfWriter& pdf_;
    QPainter& painter_;
    const RenderContext& ctx_;
    Progress& progress_;
    double width_, height_;
    int sheets_ = 0;
    std::map<int, QImage> thumbnails_;
};

int totalCells(const std::vector<TCountID>& entries)
{
    int sum = 0;
    for (const TCountID& e : entries) sum += e.Count;
    return sum;
}

QString cellsAndTiles(const std::vector<TCountID>& entries)
{
    return QStringLiteral("%1 cells, %2 different tiles").arg(totalCells(entries)).arg(entries.size());
}

// The first sheet: the whole mosaic in its tile colours, the page grid and every page's name.
void overviewSheet(Sheets& sheets, QPainter& painter, const RenderContext& ctx, const TWorkplanCfg& cfg)
{
    const TprojectCFG& pc = ctx.project.cfg;
    const double top = sheets.title(QStringLiteral("Work plan: %1 x %2 pages").arg(cfg.HorzPageCount).arg(cfg.VertPageCount),
                                    MosaicSizeLine(ctx.project));
    const double boxW = sheets.width(), boxH = sheets.height() - top;
    const double k = std::min(boxW / pc.FullWidthF, boxH / pc.FullHeightF);  // device units per real unit
    const QRectF target((boxW - pc.FullWidthF * k) / 2, top, pc.FullWidthF * k, pc.FullHeightF * k);

    const double pictureScale = k * kOverviewDpi / kPdfResolution;
    QImage picture(std::max(1, int(std::ceil(pc.FullWidthF * pictureScale))),
                   std::max(1, int(std::ceil(pc.FullHeightF * pictureScale))), QImage::Format_RGB32);
    if (picture.isNull()) throw CorvaneError(QStringLiteral("work plan PDF: the mosaic picture cannot be allocated"));
    picture.fill(Qt::white);
    {
        QPainter canvas(&picture);
        NullProgress quiet;
        Draw_Allcell(ctx, canvas, kDrawTileColor, pictureScale, quiet);
    }
    painter.drawImage(target, picture);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kPageGridColour, sheets.mm(0.4)));
    painter.setBrush(Qt::NoBrush);
    QFont font = painter.font();
    font.setBold(true);
    for (int r = 0; r < cfg.VertPageCount; ++r)
        for (int c = 0; c < cfg.HorzPageCount; ++c) {
            const TRectF page = WorkPlanPageRect(cfg, c, r);
            const QRectF box(target.left() + page.Left * k, target.top() + page.Top * k, page.width() * k, page.height() * k);
            painter.drawRect(box);
            font.setPointSizeF(std::clamp(std::min(box.width() / 5, box.height() / 2) * 72.0 / kPdfResolution, 4.0, 14.0));
            painter.setFont(font);
            const QString name = QStringLiteral("Y%1 X%2").arg(r).arg(c);
            const QRectF label = painter.boundingRect(box, Qt::AlignCenter, name).adjusted(-sheets.mm(1), 0, sheets.mm(1), 0);
            painter.fillRect(label, QColor(255, 255, 255, 210));
            painter.setPen(kPageGridColour);
            painter.drawText(box, Qt::AlignCenter, name);
            painter.setPen(QPen(kPageGridColour, sheets.mm(0.4)));
        }
    painter.restore();
}

// A cell of a tile-number view as the page pictures show it: the outline in black, filled with the
// tile's colour (fillColor) when it has a library tile, its number centred on top, white over a dark
// sampled colour when filled. Drawn for print: an ellipse as four curves and one path stroked and
// filled together, where the pictures' 64-point outline drawn twice would make each sheet ten
// times larger.
void drawNumberedCell(QPainter& painter, const RenderContext& ctx, const TCell& cell, bool fillColor, double scale,
                      QPointF offset)
{
    QPainterPath outline;
    if (cell.CellShape == kShapeEllipse) {
        const TRectF& r = cell.CellRectReal;
        outline.addEllipse(QPointF(0, 0), r.width() / 2.0 * scale, r.height() / 2.0 * scale);
        QTransform place;
        place.translate(r.center().X * scale + offset.x(), r.center().Y * scale + offset.y());
        place.rotateRadians(cell.Rotate);
        outline = place.map(outline);
    } else {
        QPolygonF polygon;
        for (int i = 0; i < std::clamp<int>(cell.CellPolyReal.Count, 0, 11); ++i)
            polygon << QPointF(cell.CellPolyReal.pt[i].X * scale, cell.CellPolyReal.pt[i].Y * scale) + offset;
        outline.addPolygon(polygon);
        outline.closeSubpath();
    }
    const bool hasTile = cell.TileID >= 0 && cell.TileID < tileCountOf(ctx);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(fillColor && hasTile ? QBrush(QColor::fromRgba(ctx.tilelib.items[cell.TileID].ICinfo[0].ci1.rgb))
                                          : QBrush(Qt::NoBrush));
    painter.drawPath(outline);

    const Trgba& own = cell.ICinfo.ci1.rgba;
    const bool dark = int(own.r) + int(own.g) + int(own.b) <= 3 * 128;
    painter.setPen(fillColor && dark ? Qt::white : Qt::black);
    const TRectF& r = cell.CellRectReal;
    painter.drawText(QRectF(QPointF(r.Left * scale, r.Top * scale) + offset, QPointF(r.Right * scale, r.Bottom * scale) + offset),
                     Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, QString::number(cell.TileID));
}

// A page's plan drawn as the page picture draws it, scaled into `box` and cut at the page's frame.
// Returns the height it takes.
double drawPlan(QPainter& painter, const RenderContext& pageCtx, const TWorkplanCfg& cfg, int drawMode, const TRectF& range,
              const QRectF& box)
{
    const double planW = range.width() * cfg.Scale, planH = range.height() * cfg.Scale;  // page pixels
    const double f = std::min(box.width() / (planW + 1), box.height() / (planH + 1));
    const QPointF offset(-range.Left * cfg.Scale, -range.Top * cfg.Scale);
    painter.save();
    painter.translate(box.left() + (box.width() - planW * f) / 2, box.top());
    painter.scale(f, f);
    painter.setClipRect(QRectF(0, 0, planW, planH));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont numbers = painter.font();
    numbers.setPointSizeF(cfg.FontSize * 72.0 / kPdfResolution);  // FontSize page pixels high
    painter.setFont(numbers);
    const bool numbered = drawMode == kDrawTileIdColor || drawMode == kDrawTileIdOutline;
    // Only the cells meeting the page, addon cells too: the same cells the pick list counts.
    pageCtx.project.forEachCell([&](const TCell& cell) {
        if (!cell.CellRectReal.intersects(range)) return;
        if (numbered)
            drawNumberedCell(painter, pageCtx, cell, drawMode == kDrawTileIdColor, cfg.Scale, offset);
        else
            drawCellInMode(pageCtx, painter, cell, drawMode, cfg.Scale, offset);
    });
    painter.setClipping(false);
    painter.setOpacity(1.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(0, 0, planW, planH));
    painter.restore();
    return (planH + 1) * f;
}

void pageSheet(Sheets& sheets, QPainter& painter, const RenderContext& pageCtx, const TWorkplanCfg& cfg, int drawMode,
               int column, int row)
{
    const TRectF range = WorkPlanPageRect(cfg, column, row);
    const std::vector<TCountID> picks = WorkPlanPickList(pageCtx.project, tileCountOf(pageCtx), &range);
    const QString title = QStringLiteral("Y%1 X%2").arg(row).arg(column);
    const QString subtitle = MosaicSizeLine(pageCtx.project) +
                             QStringLiteral("    Page %1 of %2")
                                 .arg(row * cfg.HorzPageCount + column + 1)
                                 .arg(cfg.HorzPageCount * cfg.VertPageCount);
    sheets.begin();
    const double top = sheets.title(title, subtitle);
    const double gap = sheets.mm(4), headingH = sheets.mm(7);
    const double available = sheets.height() - top - gap - headingH;

    // The plan keeps its proportions across the sheet; the pick list takes what the plan leaves,
    // at least 40 % of the sheet when it needs that much.
    const double planW = range.width() * cfg.Scale, planH = range.height() * cfg.Scale;
    const double planWanted = planW > 0 ? sheets.width() * planH / planW : available;
    const int n = static_cast<int>(picks.size());
    ListFit fit = sheets.fitList(n, std::max(available - planWanted, available * 0.4));
    if (fit.rows * fit.cols < n) fit = sheets.fitList(n, available * 0.75);
    const double planBoxH = available - fit.rows * fit.h;

    const double planHeight = drawPlan(painter, pageCtx, cfg, drawMode, range, QRectF(0, top, sheets.width(), planBoxH));
    const double listTop = top + planHeight + gap;
    sheets.heading(QStringLiteral("Tiles on this page: ") + cellsAndTiles(picks), listTop);
    const size_t next = sheets.drawList(picks, 0, fit, listTop + headingH);
    sheets.continueList(picks, next, title, subtitle);
}

void countsSheet(Sheets& sheets, const RenderContext& ctx)
{
    const std::vector<TCountID> all = WorkPlanPickList(ctx.project, tileCountOf(ctx), nullptr);
    const QString title = QStringLiteral("Tiles of the whole mosaic");
    const QString subtitle = MosaicSizeLine(ctx.project) + QStringLiteral("    ") + cellsAndTiles(all);
    sheets.begin();
    const double top = sheets.title(title, subtitle);
    const ListFit fit = sheets.fitList(static_cast<int>(all.size()), sheets.height() - top);
    sheets.continueList(all, sheets.drawList(all, 0, fit, top), title, subtitle);
}

}  // namespace

QPageSize WorkPlanPdfPageSize(const QLocale& locale)
{
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

std::vector<TCountID> WorkPlanPickList(const TMosaicProject& project, int tileCount, const TRectF* range)
{
    const std::vector<int> counts = CountCellsPerTile(project, tileCount, range);
    std::vector<TCountID> picks;
    for (int t = 0; t < static_cast<int>(counts.size()); ++t)
        if (counts[static_cast<size_t>(t)] > 0) picks.push_back({t, counts[static_cast<size_t>(t)]});
    return picks;
}

int WriteWorkPlanPdf(const RenderContext& ctx, const TWorkplanCfg& cfg, int drawMode, const QString& path,
                     Progress& progress, const QPageSize& pageSize)
{
    requireFontsFor(QStringLiteral("work plan PDF"));
    if (cfg.HorzPageCount < 1 || cfg.VertPageCount < 1 || !(cfg.Scale > 0))
        throw CorvaneError(QStringLiteral("work plan PDF: the page settings have not been made"));
    AtomicFileWriter out(path);
    int written = 0;
    {
        QPdfWriter pdf(&out.device());
        pdf.setResolution(kPdfResolution);
        pdf.setPageSize(pageSize);
        pdf.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
        pdf.setTitle(QStringLiteral("Work plan"));
        pdf.setCreator(QStringLiteral("Corvane"));
        QPainter painter(&pdf);
        if (!painter.isActive()) throwFileError(path, QStringLiteral("the PDF cannot be started"));

        // The page's own text size, whatever the main window last drew its numbers with.
        RenderContext pageCtx = ctx;
        pageCtx.FontSize = cfg.FontSize;
        Sheets sheets(pdf, painter, pageCtx, progress);
        progress.setRange(cfg.HorzPageCount * cfg.VertPageCount + 2, QStringLiteral("Work plan PDF"));
        sheets.begin();
        overviewSheet(sheets, painter, pageCtx, cfg);
        for (int r = 0; r < cfg.VertPageCount && !progress.cancelled(); ++r)
            for (int c = 0; c < cfg.HorzPageCount && !progress.cancelled(); ++c)
                pageSheet(sheets, painter, pageCtx, cfg, drawMode, c, r);
        countsSheet(sheets, pageCtx);
        written = sheets.count();
        painter.end();
    }
    progress.setValue(0);
    if (progress.cancelled()) return 0;
    out.commit();
    return written;
}
