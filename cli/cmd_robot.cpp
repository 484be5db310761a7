// corvane-cli robot: the pick-and-place program of one page of a saved project.
#include "cli/cli_common.h"
#include "cli/cli_project.h"

#include "outputs/robot_code.h"

#include <QFileInfo>
#include <cmath>
#include <cstdio>

namespace {

// --page and --out are checked in runRobot; --per-page is bounded to 1..100 per count.
const std::vector<OptionSpec> kOptions = {
    {"--page", "X,Y", "the page's column and row, counted from 0, required"},
    {"--per-page", "HxV", "tile columns and rows per page (1..100 each, default 10x10)"},
    {"--out", "FILE", "the program as text with CR LF line ends, required"},
};

} // namespace

// Checks the arguments, opens the project, works out the page grid for the given tiles per page,
// and writes the code of one page.
int runRobot(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kOptions);
    if (a.helpRequested()) {
        std::printf("Usage: corvane-cli robot PROJECT_DIR --page X,Y [--per-page HxV] --out FILE\n"
                    "Writes the robot control code that picks and places the tiles of one page.\n\n%s",
                    optionsHelp(kOptions).toLocal8Bit().constData());
        return kExitOk;
    }
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("robot needs one project folder"));
    if (!a.has("--out")) throw UsageError(QStringLiteral("robot needs --out FILE"));
    // Asks for exactly two numbers; an empty result, as tested on the next line, means the option
    // is missing or not in the X,Y form.
    const auto page = a.numberList("--page", 2);
    if (!page) throw UsageError(QStringLiteral("robot needs --page X,Y"));
    // Whole numbers from 0; whether the page exists is the plan's to say (exit 1, not a usage slip).
    const auto whole = [](double v) { return v >= 0 && v <= 1e6 && v == std::floor(v); };
    if (!whole((*page)[0]) || !whole((*page)[1]))
        throw UsageError(QStringLiteral("--page needs two whole numbers from 0, not \"%1\"").arg(a.value("--page")));
    const int px = static_cast<int>((*page)[0]), py = static_cast<int>((*page)[1]);
    const auto [perH, perV] = parseCountPair(a, "--per-page", {10, 10}, 1, 100);

    openProjectForOutputs(ctx, a.positional().first());
    CoreState& st = ctx.state();
    // The page grid depends on the tiles per page, so whether page X,Y exists can only be checked
    // after this.
    const RobotPageInfo info = UpdateRobotPageInfo(*st.mproject, perH, perV);
    RequireRobotPageInPlan(info, px, py);
    ctx.progress.stage(QStringLiteral("Robot code"));
    const QStringList code = SinglePageRobotCode(*st.mproject, st.mtilelib->Count, info, px, py, ctx.progress);
    ctx.progress.finish();
    const QString out = QFileInfo(a.value("--out")).absoluteFilePath();
    SaveRobotCode(code, out);
    ctx.addFile(out);
    // Besides the line count, the result gives the page grid so a script can loop over every page.
    ctx.result[QStringLiteral("lines")] = static_cast<int>(code.size());
    ctx.result[QStringLiteral("mosaic")] = mosaicJson(*st.mproject);
    ctx.result[QStringLiteral("pagesAcross")] = info.horzPages;
    ctx.result[QStringLiteral("pagesDown")] = info.vertPages;
    ctx.result[QStringLiteral("pageCount")] = info.horzPages * info.vertPages;
    ctx.say(info.pageCountLine);
    ctx.say(QStringLiteral("Lines: %1").arg(code.size()));
    return kExitOk;
}
