/*
 * Computes how the pages sit on paper: LayOutWorkPlanPdf picks the scale k (device units per real
 * unit) and the margin shown around each page, and at 1 : 1 makes a page grid sized to the sheet;
 * page areas, shown areas and the scale text are all derived from that result. PdfSheets holds the
 * sheet count, opens sheets and draws title and heading lines on them; pdfFont derives fonts from
 * the painter's current family.
 */
#include "outputs/work_plan_pdf_layout.h"

#include "base/errors.h"
#include "core/mosaic_project.h"
#include "outputs/work_plan.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPlanShare = 0.62;       // of the sheet below the title, for the plan of a scaled page
constexpr double kRealPlanShare = 0.72;   // at 1 : 1 the plan takes more; long legends go on
constexpr double kGlueMm = 8;             // at 1 : 1, the least overlap two neighbouring sheets share
// The cap applies to columns times rows at 1 : 1.
constexpr int kMaxRealSizeSheets = 2500;

// The farthest a cell reaches from its centre: half the diagonal of its rectangle, so a turned
// cell stays whole on its page too.
double largestCellReach(const TMosaicProject& project)
{
    // Stays 0 for a project without cells, which leaves no margin in the scaled layout.
    double reach = 0;
    project.forEachCell([&](const TCell& cell) {
        const TRectF& r = cell.CellRectReal;
        // Example: a 30 x 40 rectangle reaches 25 from its centre, whatever its turn.
        reach = std::max(reach, std::hypot(double(r.width()), double(r.height())) / 2);
    });
    return reach;
}

}  // namespace

QRectF WorkPlanPdfLayout::pageArea(int column, int row) const
{
    // Example: column 2 with PageWidthF 100 spans x from 200 to 300.
    return QRectF(pages.PageWidthF * column, pages.PageHeightF * row, pages.PageWidthF, pages.PageHeightF);
}

QRectF WorkPlanPdfLayout::shownArea(int column, int row) const
{
    return pageArea(column, row).adjusted(-margin, -margin, margin, margin);
}

QString WorkPlanPdfLayout::scaleText() const
{
    if (realSize) return QStringLiteral("1 : 1");
    const double percent = k / pdfMm(1) * mmPerUnit * 100;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // One decimal below 10 %, none from 10 % up, and no group separators.
    return locale.toString(percent, 'f', percent < 10 ? 1 : 0) + QStringLiteral(" %");
}

double WorkPlanPlanBand(const WorkPlanPdfLayout& layout, QSizeF printable)
{
    // Example: a printable height of 3000 device units less the 15 mm title band (177.2) leaves
    // 2822.8; the scaled plan takes 62 % of that, 1750.1.
    return (printable.height() - pdfMm(kTitleBandMm)) * (layout.realSize ? kRealPlanShare : kPlanShare);
}

WorkPlanPdfLayout LayOutWorkPlanPdf(const TMosaicProject& project, const TWorkplanCfg& cfg,
                                    const WorkPlanPdfOptions& options, QSizeF printable)
{
    const double fullW = project.cfg.FullWidthF, fullH = project.cfg.FullHeightF;
    // !(x > 0) rejects zero, negative and NaN sizes.
    if (!(fullW > 0) || !(fullH > 0))
        throw CorvaneError(QStringLiteral("work plan PDF: the mosaic has no size (%1 x %2)").arg(fullW).arg(fullH));
    WorkPlanPdfLayout layout;
    layout.realSize = options.realSize;
    layout.mmPerUnit = MillimetresPerUnit(project.cfg);
    // Cell centres lie inside their page, so a margin of the largest reach keeps every own cell
    // whole within the shown area.
    layout.margin = largestCellReach(project);
    layout.pages = cfg;
    // The furniture bands sit on both sides of the plan.
    const double furniture = 2 * pdfMm(kFurnitureMm);
    const double boxW = printable.width() - furniture;
    const double boxH = WorkPlanPlanBand(layout, printable) - furniture;

    if (!options.realSize) {
        const double shownW = cfg.PageWidthF + 2 * layout.margin, shownH = cfg.PageHeightF + 2 * layout.margin;
        // Example: a 1700 x 1600 box and a shown area of 120 x 100 real units give k = min(14.17,
        // 16) = 14.17.
        layout.k = std::min(boxW / shownW, boxH / shownH);
        return layout;
    }

    // 1 : 1: each sheet shows its page and the overlap it shares with its neighbours, which is at
    // least the glue strip and at least what its own cells reach over the edge.
    layout.k = pdfMm(layout.mmPerUnit);
    // The glue strip is converted to real units: with 2 mm per unit, 8 mm is 4 units.
    layout.margin = std::max(layout.margin, kGlueMm / layout.mmPerUnit);
    // What the box holds at 1 : 1 once both margins are taken off; a cell wider than that leaves
    // no room for a page.
    const double pageW = boxW / layout.k - 2 * layout.margin, pageH = boxH / layout.k - 2 * layout.margin;
    if (!(pageW > 0) || !(pageH > 0))
        throw CorvaneError(QStringLiteral("work plan PDF: a cell of this mosaic is larger than a sheet at 1 : 1"));
    // The 1e-9 keeps a ratio that is whole but rounded just above it from adding a sheet:
    // 3.0000000001 gives 3.
    const double cols = std::ceil(fullW / pageW - 1e-9), rows = std::ceil(fullH / pageH - 1e-9);
    if (cols * rows > kMaxRealSizeSheets)
        throw CorvaneError(QStringLiteral("work plan PDF: 1 : 1 would take %1 x %2 sheets (at most %3)")
                               .arg(cols).arg(rows).arg(kMaxRealSizeSheets));
    layout.pages.HorzPageCount = static_cast<int>(cols);
    layout.pages.VertPageCount = static_cast<int>(rows);
    layout.pages.PageWidthF = pageW;
    layout.pages.PageHeightF = pageH;
    return layout;
}

PdfSheets::PdfSheets(QPdfWriter& pdf, QPainter& painter, Progress& progress)
    : pdf_(pdf), painter_(painter), progress_(progress), width_(pdf.width()), height_(pdf.height())
{
}

void PdfSheets::begin()
{
    // The first sheet is open on the writer already, so only later ones call newPage; a failure
    // there stops the run.
    if (sheets_ > 0 && !pdf_.newPage()) throw CorvaneError(QStringLiteral("work plan PDF: a new sheet cannot be started"));
    ++sheets_;
    // The progress value is the number of sheets begun.
    progress_.setValue(sheets_);
    progress_.keepAlive();
}

void PdfSheets::title(const QString& title, const QString& subtitle)
{
    painter_.setPen(Qt::black);
    painter_.setFont(pdfFont(painter_, 16, true));
    painter_.drawText(QRectF(0, 0, width_, pdfMm(8)), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter_.setFont(pdfFont(painter_, 9));
    painter_.drawText(QRectF(0, pdfMm(8), width_, pdfMm(5)), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
}

double PdfSheets::heading(const QString& text, double top)
{
    painter_.setPen(Qt::black);
    painter_.setFont(pdfFont(painter_, 10, true));
    painter_.drawText(QRectF(0, top, width_, pdfMm(6)), Qt::AlignLeft | Qt::AlignVCenter, text);
    // One millimetre more than the drawn line, as a gap under the heading.
    return pdfMm(7);
}

QFont pdfFont(const QPainter& painter, double pointSize, bool bold)
{
    QFont font = painter.font();
    // Never below 0.5 points.
    font.setPointSizeF(std::max(0.5, pointSize));
    font.setBold(bold);
    return font;
}
