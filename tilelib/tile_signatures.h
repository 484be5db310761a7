// The signatures a tile stores, computed for any picture: also what caps of one design are
// compared by before they become tiles.
#pragma once

#include "imaging/color_types.h"

#include <QImage>
#include <array>

// The 13 signatures a tile stores for its ready picture: [0] as it is, [1 + k] turned clockwise by
// k x 30 degrees (the turned pictures enlarged with black corners).
std::array<TimgColorInfo, 13> TileSignaturesOf(const QImage& ready);
