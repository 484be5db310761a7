// The two bound computations of the candidate ranking, in the widest vectors the processor
// offers: boxes of moments against a probe's moments. `wide` as for packedDots.
#pragma once

#include "core/signature_moments.h"

// bounds[t] := conservativeBound of the squared distance of the probe's coarse moments from
// tile t's box, for t = 0..paddedCount - 1 (a multiple of 8). The boxes are given moment by
// moment as centre and half width: mid[i * paddedCount + t], half[i * paddedCount + t].
void coarseBoxBounds(bool wide, const float probe[kCoarseMoments], const float* mid, const float* half,
                     int paddedCount, float* bounds);

// Whether the conservative bound of the probe's fine moments against each of `boxes` boxes
// [low[b], high[b]] exceeds limit (so no turned signature inside them can be within limit).
bool fineBoxesExceed(bool wide, const float probe[kFineMoments], const float (*low)[kFineMoments],
                     const float (*high)[kFineMoments], int boxes, float limit);
