// corvane-cli shortage: the buy list of a saved project made within the builder's stock.
#include "cli/cli_common.h"
#include "cli/cli_project.h"

#include "outputs/shortage_report.h"

#include <QFileInfo>
#include <QJsonArray>
#include <cstdio>

namespace {

// Both exports are optional and independent; the report itself is always printed and returned.
const std::vector<OptionSpec> kOptions = {
    {"--csv", "FILE", "also write the report as CSV"},
    {"--xlsx", "FILE", "also write the report as an .xlsx workbook"},
};

} // namespace

// Builds the buy list of a project made with stock limits, prints the caps that are short, and can
// also write it as CSV and xlsx.
int runShortage(CliContext& ctx, const QStringList& args)
{
    const CliArgs a(args, kOptions);
    if (a.helpRequested()) {
        std::printf("Usage: corvane-cli shortage PROJECT_DIR [--csv FILE] [--xlsx FILE]\n"
                    "For a project made with --stock (\"Use my stock\"): each cap the mosaic would use without\n"
                    "stock limits, how many pieces it needs, how many you own and how many are short, the most\n"
                    "rewarding first, with the three nearest caps you own as substitutes.\n\n%s",
                    optionsHelp(kOptions).toLocal8Bit().constData());
        return kExitOk;
    }
    if (a.positional().size() != 1) throw UsageError(QStringLiteral("shortage needs one project folder"));
    openProjectForOutputs(ctx, a.positional().first());
    CoreState& st = ctx.state();
    ctx.progress.stage(QStringLiteral("The mosaic without stock limits"));
    const std::vector<ShortageRow> rows = MakeShortageReport(st, ctx.progress);
    ctx.progress.finish();

    QJsonArray list;
    int shortCaps = 0;
    qint64 shortPieces = 0;
    for (const ShortageRow& row : rows) {
        // The text columns of one row; this code uses f[1] as the file, f[3] as the owned count
        // and f[6] as the substitute text.
        const QStringList f = ShortageFields(row, *st.mtilelib);
        QJsonArray substitutes;
        // Substitute ids index the library's items directly.
        for (int s : row.substitutes) substitutes.append(QJsonObject{{"id", s}, {"file", st.mtilelib->items[s].FileName.str()}});
        QJsonObject o{{"id", row.id}, {"file", f[1]}, {"needed", row.needed}, {"short", row.shortBy},
                      {"improvement", row.improvement}, {"substitutes", substitutes}};
        // A negative owned count means none was counted; it becomes JSON null instead of a number.
        o[QStringLiteral("owned")] = row.owned >= 0 ? QJsonValue(row.owned) : QJsonValue();
        list.append(o);
        // Every row goes into the JSON list, but only rows with a shortfall are printed and added
        // to the totals.
        if (row.shortBy > 0) {
            ++shortCaps;
            shortPieces += row.shortBy;
            ctx.say(QStringLiteral("%1  short %2 (needs %3, owns %4)  instead: %5")
                        .arg(f[1]).arg(row.shortBy).arg(row.needed)
                        .arg(row.owned >= 0 ? f[3] : QStringLiteral("none counted"))
                        .arg(f[6].isEmpty() ? QStringLiteral("-") : f[6]));
        }
    }
    ctx.say(QStringLiteral("%1 caps short, %2 pieces to buy.").arg(shortCaps).arg(shortPieces));
    ctx.result[QStringLiteral("caps")] = list;
    ctx.result[QStringLiteral("shortCaps")] = shortCaps;
    ctx.result[QStringLiteral("shortPieces")] = shortPieces;
    // The exports are written after the report is printed, each from the same rows.
    if (a.has("--csv")) {
        const QString file = QFileInfo(a.value("--csv")).absoluteFilePath();
        ExportShortageCsv(rows, *st.mtilelib, file);
        ctx.addFile(file);
    }
    if (a.has("--xlsx")) {
        const QString file = QFileInfo(a.value("--xlsx")).absoluteFilePath();
        ExportShortageXlsx(rows, *st.mtilelib, file);
        ctx.addFile(file);
    }
    return kExitOk;
}
