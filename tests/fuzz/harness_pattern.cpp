// The pattern reader (".pat", 2832 bytes), and what the layout asks of a pattern it accepted.
#include "fuzz/fuzz_support.h"

#include "core/core_state.h"
#include "base/errors.h"
#include "patterns/cell_shapes.h"
#include "patterns/pattern.h"
#include "patterns/pattern_checks.h"

#include <QFile>

#include <cmath>

int FuzzPattern(const uint8_t* data, size_t size)
{
    static const QString path = joinPath(fuzzScratch(), QStringLiteral("fuzz.pat"));
    writeOverlaid(path, {QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), qint64(size)});
    TpatternCfg cfg = DefaultPatternCfg();
    try {
        LoadPatternCfg(path, cfg);
    } catch (const CorvaneError&) {
        return 0;
    }
    fuzzExpect(PatternProblem(cfg).isEmpty(), QStringLiteral("loaded a pattern with ") + PatternProblem(cfg));
    // Every cell of a large grid finds its group, and its rectangle and outline are numbers.
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            const TRectF r = GetCellRect(col, row, 10, 10, 0.5f, 0.5f, cfg);
            fuzzExpect(std::isfinite(r.Left) && std::isfinite(r.Top) && std::isfinite(r.Right) && std::isfinite(r.Bottom),
                       QStringLiteral("cell (%1, %2) has no finite rectangle").arg(col).arg(row));
            const Tpoly poly = BuildCellPoly(GetGroupShape(cfg, col, row), 10, 10, GetGroupRotate(cfg, col, row), r.center());
            fuzzExpect(poly.Count >= 0 && poly.Count <= 11, QStringLiteral("outline of %1 points").arg(poly.Count));
        }
    return 0;
}
