// The tile layer of the photo mosaic: every tile painted over nothing (transparent), in the
// render's order. A view of the photo mosaic is this layer with its background put under it
// (putFinalBackgroundUnder), so a view switch back to the photo mosaic or another grout colour,
// which leave every tile as it was, need not prepare and paint 3600 tiles again.
#pragma once

#include "core/final_render.h"

#include <QImage>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

// The layer of the last view of the photo mosaic, with a note of what it was drawn from: the
// view's size and scale, the options and pictures every tile depends on, and each cell's record
// and tile photo. The next view of the same size takes the kept layer when nothing but the
// background changed, paints again only the areas of the few cells that did change (an edit, an
// undo), and draws everything anew otherwise. The pictures are those a fresh draw gives.
class TileLayerStore {
public:
    // A 6000-pixel square view; the layers of larger views are not kept (they would double the
    // memory a view takes).
    static constexpr qint64 kDefaultBudget = qint64(144) << 20;
    // Beyond this many changed cells painting everything on all threads is quicker than repainting
    // each changed cell's neighbourhood.
    static constexpr int kMostCellsRepainted = 64;

    explicit TileLayerStore(qint64 budgetBytes = kDefaultBudget);
    ~TileLayerStore();
    TileLayerStore(const TileLayerStore&) = delete;
    TileLayerStore& operator=(const TileLayerStore&) = delete;

    // Fills `layer` (transparent, ARGB32_Premultiplied, the view's size and device pixel ratio)
    // with the tile layer of the view at `scale`, as paintTileLayer draws it, from the kept layer
    // where it can. A cancelled draw is not kept.
    FinalRenderStats paint(const RenderContext& ctx, QImage& layer, double scale, Progress& progress,
                           const FinalRenderTuning& tuning = {});

    void clear();
    qint64 bytes() const;
    // How the last paint came about: drawn whole, cells repainted (and how many), or taken as kept.
    enum class Outcome { Drawn, Repainted, Kept };
    Outcome lastOutcome() const { return lastOutcome_; }
    int lastCellsRepainted() const { return lastCellsRepainted_; }

private:
    struct Note;
    qint64 budget_;
    std::unique_ptr<Note> kept_;
    QImage layer_;
    Outcome lastOutcome_ = Outcome::Drawn;
    int lastCellsRepainted_ = 0;
};
