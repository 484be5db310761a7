// The candidate ranking behind the tile search, built for speed with the same result as ranking
// every enabled tile and rotation by ColorInfoDiff64.
//
// The 12 turned signatures of every tile are packed once per search into contiguous byte
// vectors, so one (cell, tile, rotation) difference is a single dot product:
//     ColorInfoDiff64 = sum w (c - t)^2 = sum w c^2 + sum w t^2 - 2 sum (w c) t,
// over the 52 grid samples of non-zero weight and the unweighted ci1 sample, and a tile's 12
// differences are computed side by side.
//
// Most tiles never need those products: the moments of signature_moments.h bound the difference
// from below, and a box around a tile's moments bounds all 12 turns at once. Every tile is first
// bounded by one box of its coarse moments; the tiles that pass, by two boxes of their fine
// moments, since the turned signatures fall into two tight clusters: the right-angle turns and
// the others, whose photos gain black corners.
#pragma once

#include "core/good_tile_list.h"
#include "core/signature_dot.h"
#include "core/signature_moments.h"

#include <cstdint>
#include <vector>

class TTilelib;

// The cell's side of the measure, prepared once per candidate list.
struct CellProbe {
    alignas(32) int16_t weighted[kPackedLength];  // w x channel value, zero in the padding
    int64_t selfTerm;                             // sum of w x value^2 over all channels
    SignatureMoments moments;
};

// Fills a probe from the rgba bytes of the signature's ci64 and ci1 samples.
CellProbe makeCellProbe(const TimgColorInfo& signature);

// The turned signatures ICinfo[1..12] of tiles 0..Count-1 of a library, packed for ranking.
// The library's signatures must not change while it is in use (use counts and enable flags may).
class PackedTiles {
public:
    // wideVectors: rank on the wider vectors when the processor has them (the results are the same).
    explicit PackedTiles(const TTilelib& lib, bool wideVectors = true);

    int count() const { return count_; }
    // ColorInfoDiff64 of the probed cell against tile t turned by each rotation id k, into diff[k].
    void differences(const CellProbe& probe, int t, int diff[kRotations]) const;

    // Ranks the tiles t with eligible[t] != 0 for the probed cell: each at its best rotation
    // (ties to the smaller rotation id), ordered by (difference, tile index), which is the order
    // GetGoodTileList leaves its list in. Writes the first min(keep, eligible tiles) entries to
    // out (room for `keep`, 1 <= keep <= 100) and returns the number of eligible tiles.
    int rank(const CellProbe& probe, const uint8_t* eligible, int keep, TGoodTileList::Entry* out) const;
    // The best rotation id of tile t (ties to the smaller id), with its difference.
    int bestRotation(const CellProbe& probe, int t, int& diff) const;

private:
    static constexpr int kTurnGroups = 2;  // right-angle turns (ids 0, 3, 6, 9) and the others

    struct FineBoxes {
        alignas(16) float low[kTurnGroups][kFineMoments];
        alignas(16) float high[kTurnGroups][kFineMoments];
    };

    size_t slot(int t, int k) const { return static_cast<size_t>(t) * kRotations + k; }
    size_t coarseSlot(int moment, int t) const { return size_t(moment) * paddedCount_ + t; }
    // Coarse lower bounds of every tile's difference at the probe, into bounds[0..count-1].
    void coarseBounds(const CellProbe& probe, float* bounds) const;
    // Whether the fine lower bound of tile t's difference at the probe exceeds limit.
    bool fineBoundExceeds(const CellProbe& probe, int t, float limit) const;

    bool wide_ = false;
    int count_ = 0;
    int paddedCount_ = 0;                        // count_ rounded up to whole vectors
    std::vector<uint8_t> values_;                // [tile][rotation][kPackedLength]
    std::vector<int64_t> selfTerms_;             // [tile][rotation]: sum of w x value^2
    std::vector<float> coarseMid_, coarseHalf_;  // [moment][paddedCount_]: each box's centre and half width
    std::vector<FineBoxes> fineBoxes_;           // [tile]
};
