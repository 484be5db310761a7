#include "patterns/supplied_patterns.h"

#include "base/errors.h"

#include <cstring>

namespace {

constexpr int32_t kRoundCell = 20;

// One supplied pattern: the pitch factors shared by all its groups (the file's Hscale and Vscale
// carry the same values), the size of the used block (1 x 1, 2 x 1 or 1 x 2), and the offsets of
// its second group, (0,1) for two columns or (1,0) for two rows.
struct SuppliedEntry {
    const char* fileName;
    double hfactor, vfactor;
    int columns, rows;
    double hoffset, voffset;
};

constexpr SuppliedEntry kSupplied[] = {
    {"20_Ellipse.pat", 1.0, 1.0, 1, 1, 0.0, 0.0},
    {"20_Ellipse_11.pat", 1.0, 1.0, 2, 1, 0.0, 0.5},
    {"20_Ellipse_12.pat", 0.88, 1.0, 2, 1, 0.0, 0.5},
    {"20_Ellipse_21.pat", 1.0, 1.0, 1, 2, 0.5, 0.0},
    {"20_Ellipse_22.pat", 1.0, 0.88, 1, 2, 0.5, 0.0},
};

TpatternCfg build(const SuppliedEntry& e)
{
    // Zero name and gap bytes, all 64 groups at the defaults; then the used block turns round.
    TpatternCfg cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg = DefaultPatternCfg(cfg);
    cfg.Hscale = static_cast<float>(e.hfactor);
    cfg.Vscale = static_cast<float>(e.vfactor);
    cfg.HorzGroupCount = e.columns;
    cfg.VertGroupCount = e.rows;
    cfg.CellGroup[0][0] = TCellGroup{kRoundCell, 0.0f, e.hfactor, e.vfactor, 0.0, 0.0};
    if (e.columns * e.rows == 2)
        cfg.CellGroup[e.rows - 1][e.columns - 1] = TCellGroup{kRoundCell, 0.0f, e.hfactor, e.vfactor, e.hoffset, e.voffset};
    return cfg;
}

} // namespace

std::vector<SuppliedPattern> SuppliedPatterns()
{
    std::vector<SuppliedPattern> patterns;
    for (const SuppliedEntry& e : kSupplied) patterns.push_back({QString::fromLatin1(e.fileName), build(e)});
    return patterns;
}

TpatternCfg SuppliedPatternCfg(const QString& fileName)
{
    for (const SuppliedEntry& e : kSupplied)
        if (fileName == QLatin1String(e.fileName)) return build(e);
    throw CorvaneError(QStringLiteral("%1: not one of the supplied patterns").arg(fileName));
}
