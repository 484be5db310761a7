// Pattern records, ".pat" files and the group lookups of the grid layout.
#include "patterns/pattern.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "patterns/pattern_checks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMaxGroupCount = 8;

// A group count as a lookup may use it: records from older files or half-edited patterns can
// carry counts outside 1..8, and a lookup must neither divide by zero nor leave the 8 x 8 block.
int usableGroupCount(int32_t count)
{
    return std::clamp<int32_t>(count, 1, kMaxGroupCount);
}

// Non-negative remainder, so a cell left of or above the mosaic still finds a group.
int wrap(int index, int count)
{
    const int m = index % count;
    return m < 0 ? m + count : m;
}

const TCellGroup& groupOf(const TpatternCfg& cfg, int col, int row)
{
    return cfg.CellGroup[wrap(row, usableGroupCount(cfg.VertGroupCount))]
                        [wrap(col, usableGroupCount(cfg.HorzGroupCount))];
}

bool groupCountValid(int32_t count)
{
    return count >= 1 && count <= kMaxGroupCount;
}

// A pattern's factor, offset or scale: finite and small enough that the cells it places stay
// numbers the layout and the drawing can hold.
bool plausible(double v, double limit)
{
    return std::isfinite(v) && std::fabs(v) <= limit;
}

constexpr double kFactorLimit = 1000;

} // namespace

QString PatternProblem(const TpatternCfg& cfg)
{
    if (!groupCountValid(cfg.HorzGroupCount))
        return QStringLiteral("HorzGroupCount %1: a pattern has 1 to %2 group columns").arg(cfg.HorzGroupCount).arg(kMaxGroupCount);
    if (!groupCountValid(cfg.VertGroupCount))
        return QStringLiteral("VertGroupCount %1: a pattern has 1 to %2 group rows").arg(cfg.VertGroupCount).arg(kMaxGroupCount);
    if (!plausible(cfg.Hscale, kFactorLimit) || !(cfg.Hscale >= 0))
        return QStringLiteral("Hscale %1 is not a scale of 0 to %2").arg(cfg.Hscale).arg(kFactorLimit);
    if (!plausible(cfg.Vscale, kFactorLimit) || !(cfg.Vscale >= 0))
        return QStringLiteral("Vscale %1 is not a scale of 0 to %2").arg(cfg.Vscale).arg(kFactorLimit);
    // Groups beyond the counts are never laid out and keep whatever they held.
    for (int r = 0; r < cfg.VertGroupCount; ++r)
        for (int c = 0; c < cfg.HorzGroupCount; ++c) {
            const TCellGroup& g = cfg.CellGroup[r][c];
            const QString where = QStringLiteral("cell group (%1, %2): ").arg(c).arg(r);
            if (!IsShapeCode(g.Shape)) return where + QStringLiteral("Shape %1 is not a cell shape code").arg(g.Shape);
            const std::pair<const char*, double> values[] = {{"Rotate", g.Rotate},   {"Hfactor", g.Hfactor},
                                                             {"Vfactor", g.Vfactor}, {"Hoffset", g.Hoffset},
                                                             {"Voffset", g.Voffset}};
            for (const auto& [field, v] : values)
                if (!plausible(v, kFactorLimit))
                    return where + QStringLiteral("%1 %2 is not a number of -%3 to %3").arg(QLatin1String(field)).arg(v).arg(kFactorLimit);
        }
    return {};
}

TpatternCfg DefaultPatternCfg(const TpatternCfg& base)
{
    TpatternCfg cfg = base;
    cfg.Hscale = 1.0f;
    cfg.Vscale = 1.0f;
    cfg.HorzGroupCount = 1;
    cfg.VertGroupCount = 1;
    for (auto& row : cfg.CellGroup)
        for (auto& g : row) g = TCellGroup{1, 0.0f, 1.0, 1.0, 0.0, 0.0};
    return cfg;
}

void LoadPatternCfg(const QString& fileName, TpatternCfg& cfg)
{
    QFile file(fileName);
    if (!file.exists()) throwFileError(fileName, QStringLiteral("pattern file does not exist"));
    if (!file.open(QIODevice::ReadOnly))
        throwFileError(fileName, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    const qint64 size = file.size();
    if (size != kPatternFileSize)
        throwFileError(fileName, QStringLiteral("holds %1 bytes, a pattern file holds %2").arg(size).arg(kPatternFileSize));

    TpatternCfg loaded;
    if (file.read(reinterpret_cast<char*>(&loaded), kPatternFileSize) != kPatternFileSize)
        throwFileError(fileName, QStringLiteral("cannot be read to its end (%1)").arg(file.errorString()));
    if (const QString problem = PatternProblem(loaded); !problem.isEmpty()) throwFileError(fileName, problem);
    cfg = loaded;
}

void SavePatternCfg(const QString& fileName, const TpatternCfg& cfg)
{
    AtomicFileWriter file(fileName);
    file.write(reinterpret_cast<const char*>(&cfg), kPatternFileSize);
    file.commit();
}

void ListPatterns(const QString& appPatternPath, const QString& userPatternPath,
                  QStringList& names, QStringList& fullNames)
{
    names.clear();
    fullNames.clear();
    for (const QString& folder : {appPatternPath, userPatternPath}) {
        if (folder.isEmpty()) continue;  // an empty path would list the working folder
        // Hidden and system files count too; sorting by name keeps the order the same on every
        // file system, so an index chosen in one run selects the same pattern in the next.
        const QFileInfoList files = QDir(folder).entryInfoList(
            {QStringLiteral("*.pat")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& info : files) {
            names.append(info.fileName());
            fullNames.append(info.absoluteFilePath());
        }
    }
}

TRectF GetCellRect(int col, int row, float cellW, float cellH, float gapW, float gapH, const TpatternCfg& cfg)
{
    const TCellGroup& g = groupOf(cfg, col, row);
    // The group's factors and offsets take part at single precision, as the cells store them.
    const double hfactor = static_cast<float>(g.Hfactor);
    const double vfactor = static_cast<float>(g.Vfactor);
    const double hoffset = static_cast<float>(g.Hoffset);
    const double voffset = static_cast<float>(g.Voffset);
    const double left = (col + hoffset) * cellW * hfactor + static_cast<double>(col) * gapW;
    const double top = (row + voffset) * cellH * vfactor + static_cast<double>(row) * gapH;
    return {static_cast<float>(left), static_cast<float>(top),
            static_cast<float>(left + cellW), static_cast<float>(top + cellH)};
}

int GetGroupShape(const TpatternCfg& cfg, int col, int row)
{
    return groupOf(cfg, col, row).Shape;
}

float GetGroupRotate(const TpatternCfg& cfg, int col, int row)
{
    return groupOf(cfg, col, row).Rotate;
}
