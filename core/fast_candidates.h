// The candidate ranking behind the tile search, built for speed with the same result as ranking
// every enabled tile and rotation by ColorInfoDiff64.
//
// The 12 turned signatures of every tile are packed once per search into contiguous 16-bit
// vectors, so one (cell, tile, rotation) difference is a single dot product:
//     ColorInfoDiff64 = sum w (c - t)^2 = sum w c^2 + sum w t^2 - 2 sum (w c) t,
// over the 52 grid samples of non-zero weight and the unweighted ci1 sample.
//
// Most tiles never need that product. Per channel, with W = sum w, the weighted mean m and the
// weighted spread V = sum w (x - m)^2 of a signature's samples,
//     sum w (c - t)^2 = W (m_c - m_t)^2 + V_c + V_t - 2 sum w (c - m_c)(t - m_t)
//                    >= (sqrt(W) m_c - sqrt(W) m_t)^2 + (sqrt(V_c) - sqrt(V_t))^2
// by Cauchy-Schwarz on the last sum. So each signature becomes a point of six "moments"
// (sqrt(W) m and sqrt(V) for r, g, b), and the squared distance of two points bounds the
// difference from below: a smooth cell and a strongly printed cap are far apart even when their
// mean colours agree. A tile's 12 rotations lie in a small box of that space, which bounds the
// whole tile at once; a tile that passes has all 12 differences computed side by side.
#pragma once

#include "core/good_tile_list.h"
#include "core/signature_dot.h"
#include "imaging/color_types.h"

#include <cstdint>
#include <vector>

class TTilelib;

inline constexpr int kMoments = 6;

// The cell's side of the measure, prepared once per candidate list.
struct CellProbe {
    alignas(32) int16_t weighted[kPackedLength];  // w x channel value, zero in the padding
    int64_t selfTerm;                             // sum of w x value^2 over all channels
    float moments[kMoments];
};

// Fills a probe from the rgba bytes of the signature's ci64 and ci1 samples.
CellProbe makeCellProbe(const TimgColorInfo& signature);

// The turned signatures ICinfo[1..12] of tiles 0..Count-1 of a library, packed for ranking.
// The library's signatures must not change while it is in use (use counts and enable flags may).
class PackedTiles {
public:
    explicit PackedTiles(const TTilelib& lib);

    int count() const { return count_; }
    // ColorInfoDiff64 of the probed cell against tile t turned by each rotation id k, into diff[k].
    void differences(const CellProbe& probe, int t, int diff[kRotations]) const;

    // Ranks the tiles t with eligible[t] != 0 for the probed cell: each at its best rotation
    // (ties to the smaller rotation id), ordered by (difference, tile index), which is the order
    // GetGoodTileList leaves its list in. Writes the first min(keep, eligible tiles) entries to
    // out (room for `keep`, 1 <= keep <= 100) and returns the number of eligible tiles.
    int rank(const CellProbe& probe, const uint8_t* eligible, int keep, TGoodTileList::Entry* out) const;

private:
    size_t slot(int t, int k) const { return static_cast<size_t>(t) * kRotations + k; }
    // Lower bounds of each tile's difference at the probe, into bounds[0..count-1].
    void tileBounds(const CellProbe& probe, float* bounds) const;

    int count_ = 0;
    int paddedCount_ = 0;                  // count_ rounded up to whole vectors
    std::vector<int16_t> values_;          // [tile][rotation][kPackedLength]
    std::vector<int64_t> selfTerms_;       // [tile][rotation]: sum of w x value^2
    std::vector<float> boxLow_, boxHigh_;  // [moment][paddedCount_]: each moment's range over the rotations
};
