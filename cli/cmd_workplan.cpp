// corvane-cli workplan: a saved project's work-plan pages as pictures, and as one PDF when asked.
#include "cli/cli_common.h"
#include "cli/cli_project.h"

#include "base/errors.h"
#include "core/render_context.h"
#include "outputs/work_plan.h"
#include "outputs/work_plan_pdf.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <cstdio>

namespace {

const std::vector<OptionSpec> kOptions = {
    {"--out", "DIR", "folder of the page pictures \"WorkPlan_Page Y<r>X<c>.jpg\" (created when missing), required"},
    {"--pages", "HxV", "pages across and down (1..100 each, default 3x3)"},
    {"--page-size", "1000|2000|4000", "side of a page picture in pixels (default 1000)"},
    {"--font", "N", "tile number size in page pixels (default 18)"},
    {"--no-fill", "", "numbers over the cell outlines instead of over the tile colours"},
    {"--pdf", "FILE", "also write every page, with pick lists, into one PDF"},
};

} // namespace

int runWorkplan(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kOptions);
    if (a.helpRequested()) {
        std::printf("Usage: corvane-cli workplan PROJECT_DIR --out DIR [--pages HxV] [--page-size 1000|2000|4000]\n"
                    "                            [--font N] [--no-fill] [--pdf FILE]\n"
                    "Cuts the mosaic into pages of equal size that show every cell's tile number.\n\n%s",
                    optionsHelp(kOptions).toLocal8Bit().constData());
        return kExitOk;
    }
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("workplan needs one project folder"));
    if (!a.has("--out")) throw UsageError(QStringLiteral("workplan needs --out DIR"));
    WorkPlanSettings settings;
    std::tie(settings.horzPageCount, settings.vertPageCount) = parseCountPair(a, "--pages", {3, 3}, 1, kMaxWorkPlanPages);
    settings.pagePixels = a.intValue("--page-size", 1000, 1000, 4000);
    if (settings.pagePixels != 1000 && settings.pagePixels != 2000 && settings.pagePixels != 4000)
        throw UsageError(QStringLiteral("--page-size must be 1000, 2000 or 4000"));
    settings.fontSize = static_cast<float>(a.doubleValue("--font", 18, 1, 1000));
    settings.fillColor = !a.has("--no-fill");

    openProjectForOutputs(ctx, a.positional().first());
    CoreState& st = ctx.state();
    const QString sizeLine = UpdateWorkplanCfg(*st.mproject, settings, st.WorkplanCfg);
    ctx.say(sizeLine);
    const int mode = WorkPlanDrawMode(settings.fillColor);
    const QString out = QFileInfo(a.value("--out")).absoluteFilePath();
    if (!QDir().mkpath(out)) throw CorvaneError(QStringLiteral("%1: the folder cannot be created").arg(out));

    ctx.progress.stage(QStringLiteral("Drawing pages"));
    const QStringList pages = OutputAllWorkPlanPages(renderContextOf(st), st.WorkplanCfg, mode, out, ctx.progress);
    ctx.progress.finish();
    for (const QString& page : pages) ctx.addFile(page);
    ctx.result[QStringLiteral("pages")] = static_cast<int>(pages.size());
    ctx.result[QStringLiteral("mosaicSize")] = sizeLine;
    ctx.say(QStringLiteral("%1 pages in %2").arg(pages.size()).arg(out));

    if (a.has("--pdf")) {
        const QString pdf = QFileInfo(a.value("--pdf")).absoluteFilePath();
        ctx.progress.stage(QStringLiteral("Writing PDF"));
        const int sheets = WriteWorkPlanPdf(renderContextOf(st), st.WorkplanCfg, mode, pdf, ctx.progress);
        ctx.progress.finish();
        ctx.addFile(pdf);
        ctx.result[QStringLiteral("pdfSheets")] = sheets;
        ctx.say(QStringLiteral("PDF: %1 (%2 sheets)").arg(pdf).arg(sheets));
    }
    return kExitOk;
}
