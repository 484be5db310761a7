/*
 * Helpers for the subcommands that work on a saved project. They resolve a folder or a file to the
 * project file, load it into the shared CoreState, summarise the mosaic's size for the JSON result
 * and parse "HxV" count options. openProjectForOutputs must run before anything that reads
 * st.mproject.
 */
#include "cli/cli_project.h"

#include "core/project_files.h"
#include "core/project_folder.h"
#include "core/mosaic_creation.h"
#include "outputs/work_plan.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

QString projectFileOf(const QString& path)
{
    const QFileInfo info(path);
    // For a directory, the project file name is joined to it. Any other path is only made
    // absolute, whether or not it exists, so loading is what reports a missing file.
    if (info.isDir()) return QDir(info.absoluteFilePath()).filePath(kProjectFileName);
    return info.absoluteFilePath();
}

QString openProjectForOutputs(CliContext& ctx, const QString& path)
{
    const QString file = projectFileOf(path);
    CoreState& st = ctx.state();
    LoadProjectFolder(st, file);
    // Set right after loading, so the outputs that follow treat the loaded project as rendered.
    st.mproject->Rendered = true;
    // The folder is taken from the resolved file, so naming either the folder or its project file
    // gives the same result.
    const QString folder = QFileInfo(file).absolutePath();
    ctx.result[QStringLiteral("project")] = folder;
    return folder;
}

QJsonObject mosaicJson(const TMosaicProject& project)
{
    const TprojectCFG& cfg = project.cfg;
    int cells = 0;
    // Cells are counted by visiting each one, so addon cells count as well as grid cells.
    project.forEachCell([&](const TCell&) { ++cells; });
    QString unit = project.SizeUnitStr.str();
    // When the project holds no unit text, the unit falls back to the text for the canvas unit.
    if (unit.isEmpty()) unit = UnitText(cfg.CanvasUnit);
    // Two decimals are what anyone measures; more would only carry the float rounding along.
    auto rounded = [](double v) { return std::round(v * 100) / 100; };
    const double mm = MillimetresPerUnit(cfg);
    return QJsonObject{{"cols", cfg.Hcc},
                       {"rows", cfg.Vcc},
                       {"cells", cells},
                       {"width", rounded(cfg.FullWidthF)},
                       {"height", rounded(cfg.FullHeightF)},
                       {"unit", unit},
                       {"widthMm", rounded(cfg.FullWidthF * mm)},
                       {"heightMm", rounded(cfg.FullHeightF * mm)}};
}

std::pair<int, int> parseCountPair(const CliArgs& args, const QString& name, std::pair<int, int> fallback, int min,
                                   int max)
{
    if (!args.has(name)) return fallback;
    const QString text = args.value(name);
    // Lowercasing first lets "3X2" work. Text without exactly one 'x', such as "3x2x1", leaves
    // both flags false and throws below, as do empty parts such as in "x2".
    const QStringList parts = text.toLower().split(QLatin1Char('x'));
    bool okH = false, okV = false;
    const int h = parts.size() == 2 ? parts[0].toInt(&okH) : 0;
    const int v = parts.size() == 2 ? parts[1].toInt(&okV) : 0;
    if (!okH || !okV) throw UsageError(QStringLiteral("%1 needs two whole numbers HxV, not \"%2\"").arg(name, text));
    // Both numbers are checked against the same range; with min 1, "0x2" throws.
    if (h < min || h > max || v < min || v > max)
        throw UsageError(QStringLiteral("%1: both numbers must lie in %2..%3, not \"%4\"").arg(name).arg(min).arg(max).arg(text));
    return {h, v};
}
