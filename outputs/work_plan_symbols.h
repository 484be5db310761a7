// Symbols for black-and-white work plans: every tile the mosaic uses gets one symbol, the same on
// every sheet, so a plan printed without colour still tells the tiles apart. The most used tiles
// get the plainest symbols (filled and open shapes), then letters, then two-character codes.
#pragma once

#include "outputs/tile_counts.h"

#include <QString>
#include <map>
#include <vector>

// The k-th symbol of the sequence (k from 0): shapes, letters, Greek letters, then a capital
// letter with a digit or a small letter. Every k gives a different text.
QString WorkPlanSymbol(int k);

// Tile ID to symbol for the tiles of `totals`: ordered by count, largest first, equal counts by
// ID, the first getting WorkPlanSymbol(0).
std::map<int, QString> WorkPlanSymbols(const std::vector<TCountID>& totals);
