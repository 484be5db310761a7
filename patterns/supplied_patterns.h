// The five round-cell patterns that ship with the program, as records.
#pragma once

#include "patterns/pattern.h"

#include <QString>
#include <vector>

struct SuppliedPattern {
    QString fileName;   // e.g. "20_Ellipse_11.pat"
    TpatternCfg cfg;
};

// The supplied patterns in file-name order: round cells (shape 20, unturned), empty names,
// zero gap bytes, and every group outside the used block at the default values. "_11" staggers
// every second column half a cell down, "_21" every second row half a cell right; "_12" and
// "_22" also pull the staggered columns or rows together to 0.88 of a cell.
std::vector<SuppliedPattern> SuppliedPatterns();

// The supplied pattern of that file name (e.g. "20_Ellipse_12.pat"). Throws CorvaneError for any other name.
TpatternCfg SuppliedPatternCfg(const QString& fileName);
