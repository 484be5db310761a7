// corvane-cli workplan: a saved project's work-plan pages as pictures, and as one PDF when asked.
#include "cli/cli_common.h"
#include "cli/cli_project.h"

#include "base/errors.h"
#include "core/render_context.h"
#include "outputs/work_plan.h"
#include "outputs/work_plan_pages.h"
#include "outputs/shortage_report.h"
#include "outputs/work_plan_pdf.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <cstdio>

namespace {

// --out is checked in runWorkplan; --symbols, --real-size and --shortage only affect the PDF.
const std::vector<OptionSpec> kOptions = {
    {"--out", "DIR", "folder of the page pictures \"WorkPlan_Page Y<r>X<c>.jpg\" (created when missing), required"},
    {"--pages", "HxV", "pages across and down (1..100 each, default 3x3)"},
    {"--page-size", "1000|2000|4000", "side of a page picture in pixels (default 1000)"},
    {"--font", "N", "tile number size in page pixels (default 18)"},
    {"--no-fill", "", "numbers over the cell outlines instead of over the tile colours"},
    {"--pdf", "FILE", "also write every page, with its legend, into one PDF"},
    {"--symbols", "", "the PDF shows each cell's symbol instead of its colour (black-and-white printing)"},
    {"--real-size", "", "the PDF prints the mosaic at 1 : 1 over as many sheets as it needs"},
    {"--shortage", "", "the PDF ends with the buy list (a project made with --stock)"},
};

// Every page of the plan with the cells it owns, per tile: what a script needs to split the work.
QJsonArray pagesJson(const std::vector<WorkPlanPageCount>& pages)
{
    // One entry per page in the order given, each with its name, grid position, cell count and
    // per-tile counts.
    QJsonArray list;
    for (const WorkPlanPageCount& page : pages) {
        QJsonArray tiles;
        // Each tile is given as its id and how many cells of this page hold it.
        for (const TCountID& t : page.tiles) tiles.append(QJsonObject{{"id", t.ID}, {"count", t.Count}});
        list.append(QJsonObject{{"name", WorkPlanPageName(page.column, page.row)},
                                {"column", page.column},
                                {"row", page.row},
                                {"cells", page.cells},
                                {"tiles", tiles}});
    }
    return list;
}

} // namespace

// Checks every option, opens the project, draws the page pictures into --out, and then, when
// asked, writes the PDF from the same plan settings.
int runWorkplan(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kOptions);
    if (a.helpRequested()) {
        std::printf("Usage: corvane-cli workplan PROJECT_DIR --out DIR [--pages HxV] [--page-size 1000|2000|4000]\n"
                    "                            [--font N] [--no-fill]\n"
                    "                            [--pdf FILE [--symbols] [--real-size] [--shortage]]\n"
                    "Cuts the mosaic into pages of equal size that show every cell's tile number.\n\n%s",
                    optionsHelp(kOptions).toLocal8Bit().constData());
        return kExitOk;
    }
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("workplan needs one project folder"));
    if (!a.has("--out")) throw UsageError(QStringLiteral("workplan needs --out DIR"));
    WorkPlanSettings settings;
    // Pages across and down, each from 1 up to kMaxWorkPlanPages.
    std::tie(settings.horzPageCount, settings.vertPageCount) = parseCountPair(a, "--pages", {3, 3}, 1, kMaxWorkPlanPages);
    // The range check lets values such as 3000 through, so the next test narrows it to the three
    // sizes offered.
    settings.pagePixels = a.intValue("--page-size", 1000, 1000, 4000);
    if (settings.pagePixels != 1000 && settings.pagePixels != 2000 && settings.pagePixels != 4000)
        throw UsageError(QStringLiteral("--page-size must be 1000, 2000 or 4000"));
    settings.fontSize = static_cast<float>(a.doubleValue("--font", 18, 1, 1000));
    settings.fillColor = !a.has("--no-fill");
    // Checked before the project is opened, so this slip ends as a usage error without any
    // loading.
    if (a.has("--shortage") && !a.has("--pdf")) throw UsageError(QStringLiteral("--shortage goes with --pdf"));

    openProjectForOutputs(ctx, a.positional().first());
    CoreState& st = ctx.state();
    // The buy list first: a project made without stock limits is refused before anything is written.
    WorkPlanPdfOptions options;
    if (a.has("--shortage")) {
        ctx.progress.stage(QStringLiteral("The mosaic without stock limits"));
        options.shortage = MakeShortageReport(st, ctx.progress);
        ctx.progress.finish();
    }
    // Writes the plan into st.WorkplanCfg, which both the page pictures and the PDF read later, so
    // it must come before either.
    const QString sizeLine = UpdateWorkplanCfg(*st.mproject, settings, st.WorkplanCfg);
    ctx.say(sizeLine);
    // One draw mode serves both the pictures and, through options.drawMode, the PDF.
    const int mode = WorkPlanDrawMode(settings.fillColor);
    const QString out = QFileInfo(a.value("--out")).absoluteFilePath();
    // The folder is created when missing; failure is a plain error, not a usage one.
    if (!QDir().mkpath(out)) throw CorvaneError(QStringLiteral("%1: the folder cannot be created").arg(out));

    ctx.progress.stage(QStringLiteral("Drawing pages"));
    const QStringList pages = OutputAllWorkPlanPages(renderContextOf(st), st.WorkplanCfg, mode, out, ctx.progress);
    ctx.progress.finish();
    for (const QString& page : pages) ctx.addFile(page);
    ctx.result[QStringLiteral("mosaic")] = mosaicJson(*st.mproject);
    // The per-page tile counts follow the same plan settings that the pictures were drawn with.
    ctx.result[QStringLiteral("pages")] =
        pagesJson(WorkPlanPageCounts(*st.mproject, st.mtilelib->Count, st.WorkplanCfg));
    ctx.say(QStringLiteral("%1 pages in %2").arg(pages.size()).arg(out));

    // options.shortage, when asked for, was filled before the pictures were drawn; only the PDF's
    // own settings are set here.
    if (a.has("--pdf")) {
        const QString pdf = QFileInfo(a.value("--pdf")).absoluteFilePath();
        ctx.progress.stage(QStringLiteral("Writing PDF"));
        options.drawMode = mode;
        options.symbols = a.has("--symbols");
        options.realSize = a.has("--real-size");
        const WorkPlanPdfOutput written = WriteWorkPlanPdf(renderContextOf(st), st.WorkplanCfg, options, pdf, ctx.progress);
        ctx.progress.finish();
        ctx.addFile(pdf);
        ctx.result[QStringLiteral("pdfSheets")] = written.sheets;
        // At 1 : 1 the PDF cuts its own pages; list them as the plan's are listed.
        if (options.realSize)
            ctx.result[QStringLiteral("pdfPages")] = pagesJson(WorkPlanPageCounts(*st.mproject, st.mtilelib->Count, written.pages));
        ctx.say(QStringLiteral("PDF: %1 (%2 sheets)").arg(pdf).arg(written.sheets));
    }
    return kExitOk;
}
