// corvane-cli counts: how many pieces of each tile a saved project needs, as list rows, picture
// sheets, a workbook and CSV.
#include "cli/cli_common.h"
#include "cli/cli_project.h"

#include "outputs/tile_count_export.h"
#include "outputs/tile_counts.h"

#include <QFileInfo>
#include <QJsonArray>
#include <cstdio>

namespace {

// "--all-tiles" has an empty value name, so it is a flag. The others each take one value, and
// --order is checked for id or count below.
const std::vector<OptionSpec> kOptions = {
    {"--order", "id|count", "order of the rows: by tile ID (default) or by count, largest first"},
    {"--xlsx", "FILE", "also write the counts as an .xlsx workbook"},
    {"--csv", "FILE", "also write the counts as CSV"},
    {"--sheets", "FILE.jpg", "also write picture sheets of 50 tiles: FILE.jpg0.jpg, FILE.jpg1.jpg, ..."},
    {"--all-tiles", "", "the workbook and CSV list every library tile, not only the tiles in use"},
};

} // namespace

int runCounts(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kOptions);
    if (a.helpRequested()) {
        std::printf("Usage: corvane-cli counts PROJECT_DIR [--order id|count] [--xlsx FILE] [--csv FILE] [--sheets FILE.jpg]\n"
                    "                          [--all-tiles]\n"
                    "Prints one row per library tile with the number of cells that hold it. The workbook and\n"
                    "CSV follow --order, hold the tiles in use (all with --all-tiles) and end with a total row.\n\n%s",
                    optionsHelp(kOptions).toLocal8Bit().constData());
        return kExitOk;
    }
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("counts needs one project folder"));
    // The order defaults to "id" and is checked before the project is opened, so a bad word fails
    // without loading anything.
    const QString order = a.value("--order", "id");
    if (order != QLatin1String("id") && order != QLatin1String("count"))
        throw UsageError(QStringLiteral("--order must be id or count, not \"%1\"").arg(order));

    // The returned folder is not needed here. The call matters because it loads the project into
    // the shared state read below, or throws when the project is missing or unsound.
    openProjectForOutputs(ctx, a.positional().first());
    CoreState& st = ctx.state();
    const TileCountOrder rowOrder = order == QLatin1String("count") ? TileCountOrder::ByCount : TileCountOrder::ById;
    // Each row is printed and mirrored in the JSON, and cells sums the counts: rows of 3 and 5
    // give 8.
    const std::vector<TCountID> counts = RefreshTileCounts(*st.mproject, *st.mtilelib, rowOrder);
    QJsonArray rows;
    int cells = 0;
    for (const TCountID& c : counts) {
        ctx.say(TileCountRowText(c, *st.mtilelib));
        rows.append(QJsonObject{{"id", c.ID}, {"count", c.Count}, {"file", st.mtilelib->GetFullName(c.ID)}});
        cells += c.Count;
    }
    ctx.result[QStringLiteral("tiles")] = rows;
    ctx.result[QStringLiteral("cells")] = cells;

    if (a.has("--xlsx") || a.has("--csv")) {
        // The total row is always on for both exports. The rows are built once and shared, so the
        // workbook and the CSV list the same tiles in the same order.
        const TileCountExportChoice choice{rowOrder, a.has("--all-tiles"), true};
        const std::vector<TileCountExportRow> exportRows = TileCountExportRows(*st.mproject, *st.mtilelib, choice);
        if (a.has("--xlsx")) {
            // A relative path is resolved against the working directory before writing, and the
            // absolute path is what goes into filesWritten.
            const QString file = QFileInfo(a.value("--xlsx")).absoluteFilePath();
            ExportTileCountsXlsx(exportRows, file, choice.totalRow);
            ctx.addFile(file);
        }
        if (a.has("--csv")) {
            const QString file = QFileInfo(a.value("--csv")).absoluteFilePath();
            ExportTileCountsCsv(exportRows, file, choice.totalRow);
            ctx.addFile(file);
        }
    }
    // The sheets do not depend on --xlsx or --csv. The progress bar is finished before the sheet
    // names are recorded.
    if (a.has("--sheets")) {
        ctx.progress.stage(QStringLiteral("Tile count sheets"));
        const QStringList sheets =
            SaveTileCountSheets(*st.mproject, *st.mtilelib, QFileInfo(a.value("--sheets")).absoluteFilePath(), ctx.progress);
        ctx.progress.finish();
        for (const QString& sheet : sheets) ctx.addFile(sheet);
    }
    return kExitOk;
}
