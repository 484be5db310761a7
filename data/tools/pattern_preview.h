// The preview picture shown beside a pattern file: a few rows of its cells.
#pragma once

#include "patterns/pattern.h"

#include <QImage>

// 240 x 160 on white: 4 rows of 7 cells laid out by the pattern, filled in cap colours.
QImage DrawPatternPreview(const TpatternCfg& cfg);
