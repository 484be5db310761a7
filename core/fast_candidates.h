// The candidate ranking behind the tile search, built for speed with the same result as ranking
// every enabled tile and rotation by ColorInfoDiff64.
//
// The 12 turned signatures of every tile are packed once per search into contiguous 16-bit
// vectors, so one (cell, tile, rotation) difference is a single dot product:
//     ColorInfoDiff64 = sum w (c - t)^2 = sum w c^2 + sum w t^2 - 2 sum (w c) t,
// over the 52 grid samples of non-zero weight and the unweighted ci1 sample. A lower bound lets most tiles be skipped without that product: for each channel,
// sum w x^2 >= (sum w x)^2 / sum w (Cauchy-Schwarz), so the difference of the weighted channel
// sums of cell and tile bounds the measure from below.
#pragma once

#include "core/good_tile_list.h"
#include "imaging/color_types.h"

#include <cstdint>
#include <vector>

class TTilelib;

inline constexpr int kRotations = 12;
// 53 samples x 3 channels = 159 values, padded with a zero weight to a whole number of 256-bit vectors.
inline constexpr int kPackedLength = 160;

// The cell's side of the measure, prepared once per candidate list.
struct CellProbe {
    alignas(32) int16_t weighted[kPackedLength];  // w x channel value, zero in the padding
    int64_t selfTerm;                             // sum of w x value^2
    int64_t channelSum[3];                        // sum of w x value per channel (r, g, b)
};

// Fills a probe from the rgba bytes of the signature's ci64 and ci1 samples.
CellProbe makeCellProbe(const TimgColorInfo& signature);

// The turned signatures ICinfo[1..12] of tiles 0..Count-1 of a library, packed for ranking.
// The library's signatures must not change while it is in use (use counts and enable flags may).
class PackedTiles {
public:
    explicit PackedTiles(const TTilelib& lib);

    int count() const { return count_; }
    // ColorInfoDiff64 of the probed cell against tile t turned by rotation id k.
    int difference(const CellProbe& probe, int t, int k) const;

    // Ranks the tiles t with eligible[t] != 0 for the probed cell: each at its best rotation
    // (ties to the smaller rotation id), ordered by (difference, tile index), which is the order
    // GetGoodTileList leaves its list in. Writes the first min(keep, eligible tiles) entries to
    // out (room for `keep`, 1 <= keep <= 100) and returns the number of eligible tiles.
    int rank(const CellProbe& probe, const uint8_t* eligible, int keep, TGoodTileList::Entry* out) const;

private:
    struct Rotation {
        int64_t selfTerm;         // sum of w x value^2 of the turned tile
        int64_t channelSum[3];
    };
    struct TileBox {              // the range of each channel sum over the 12 rotations
        int64_t low[3], high[3];
    };

    const int16_t* values(int t, int k) const { return &values_[(static_cast<size_t>(t) * kRotations + k) * kPackedLength]; }

    int count_ = 0;
    std::vector<int16_t> values_;   // [tile][rotation][kPackedLength]
    std::vector<Rotation> rotations_;
    std::vector<TileBox> boxes_;
};
