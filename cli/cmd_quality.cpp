// corvane-cli quality: how closely a saved project's mosaic follows its picture.
#include "cli/cli_common.h"
#include "cli/cli_project.h"

#include "base/errors.h"
#include "core/mosaic_quality.h"

#include <cstdio>

// Takes no options besides help. It opens the project, measures it, and then spreads every
// top-level figure of the measurement into the result itself rather than under one key.
int runQuality(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, {});
    if (a.helpRequested()) {
        // The "%%" is printf's escape for the literal percent sign in this text.
        std::printf("Usage: corvane-cli quality PROJECT_DIR [--json]\n"
                    "Per cell the CIEDE2000 between the picture under the cell and its cap as the cap looks\n"
                    "(its photo under the cell's shape, untinted): mean, 95th percentile and the worst 20 cells,\n"
                    "the most used cap as a %% of filled cells, the different caps, and the confetti (cells none of\n"
                    "whose neighbours holds the same cap).\n");
        return kExitOk;
    }
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("quality needs one project folder"));
    openProjectForOutputs(ctx, a.positional().first());
    ctx.progress.stage(QStringLiteral("Reading cap photos"));
    const MosaicQuality quality = MeasureMosaicQuality(ctx.state(), ctx.progress);
    ctx.progress.finish();
    const QJsonObject figures = quality.toJson();
    // Each figure becomes its own key of the result; a figure with the same key as an earlier
    // result entry replaces it.
    for (auto it = figures.begin(); it != figures.end(); ++it) ctx.result[it.key()] = it.value();
    for (const QString& line : QualityReportLines(quality)) ctx.say(line);
    return kExitOk;
}
