#include "patterns/supplied_patterns.h"

#include <cstring>

namespace {

constexpr int32_t kRoundCell = 20;

// The frame of a supplied pattern: zero name and gap bytes, and all 64 groups at the defaults;
// setGroup then makes the used block round.
TpatternCfg roundPattern(float hscale, float vscale, int columns, int rows)
{
    TpatternCfg cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg = DefaultPatternCfg(cfg);
    cfg.Hscale = hscale;
    cfg.Vscale = vscale;
    cfg.HorzGroupCount = columns;
    cfg.VertGroupCount = rows;
    return cfg;
}

void setGroup(TpatternCfg& cfg, int row, int column, double hfactor, double vfactor, double hoffset, double voffset)
{
    cfg.CellGroup[row][column] = TCellGroup{kRoundCell, 0.0f, hfactor, vfactor, hoffset, voffset};
}

} // namespace

std::vector<SuppliedPattern> SuppliedPatterns()
{
    std::vector<SuppliedPattern> patterns;

    TpatternCfg plain = roundPattern(1.0f, 1.0f, 1, 1);
    setGroup(plain, 0, 0, 1.0, 1.0, 0.0, 0.0);
    patterns.push_back({QStringLiteral("20_Ellipse.pat"), plain});

    TpatternCfg columnsStaggered = roundPattern(1.0f, 1.0f, 2, 1);
    setGroup(columnsStaggered, 0, 0, 1.0, 1.0, 0.0, 0.0);
    setGroup(columnsStaggered, 0, 1, 1.0, 1.0, 0.0, 0.5);
    patterns.push_back({QStringLiteral("20_Ellipse_11.pat"), columnsStaggered});

    TpatternCfg columnsPacked = roundPattern(0.88f, 1.0f, 2, 1);
    setGroup(columnsPacked, 0, 0, 0.88, 1.0, 0.0, 0.0);
    setGroup(columnsPacked, 0, 1, 0.88, 1.0, 0.0, 0.5);
    patterns.push_back({QStringLiteral("20_Ellipse_12.pat"), columnsPacked});

    TpatternCfg rowsStaggered = roundPattern(1.0f, 1.0f, 1, 2);
    setGroup(rowsStaggered, 0, 0, 1.0, 1.0, 0.0, 0.0);
    setGroup(rowsStaggered, 1, 0, 1.0, 1.0, 0.5, 0.0);
    patterns.push_back({QStringLiteral("20_Ellipse_21.pat"), rowsStaggered});

    TpatternCfg rowsPacked = roundPattern(1.0f, 0.88f, 1, 2);
    setGroup(rowsPacked, 0, 0, 1.0, 0.88, 0.0, 0.0);
    setGroup(rowsPacked, 1, 0, 1.0, 0.88, 0.5, 0.0);
    patterns.push_back({QStringLiteral("20_Ellipse_22.pat"), rowsPacked});

    return patterns;
}
