#include "core/tile_layer.h"

#include "core/cell_repaint.h"
#include "core/tile_base_cache.h"

#include <QHashFunctions>
#include <algorithm>
#include <type_traits>

namespace {

// What one cell's tiles were drawn from: its record with the identity of its tile's photo, and
// the area its drawing can cover.
struct CellNote {
    size_t record = 0;
    QRectF reach;
};

class Hasher {
public:
    void bytes(const void* data, size_t size) { h_ = qHashBits(data, size, h_); }
    template <typename T> void value(const T& v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void image(const QImage& img)
    {
        value(img.width());
        value(img.height());
        value(int(img.format()));
        for (int y = 0; y < img.height(); ++y) bytes(img.constScanLine(y), size_t(img.bytesPerLine()));
    }
    size_t result() const { return h_; }

private:
    size_t h_ = 0;
};

bool hasLibraryTile(const TCell& cell, const TTilelib& lib)
{
    return cell.TileID >= 0 && cell.TileID < std::min<int>(lib.Count, kTileSlots);
}

}  // namespace

struct TileLayerStore::Note {
    size_t view = 0;              // everything the tiles depend on but the cells
    std::vector<CellNote> cells;  // in the order of forEachCell
    QStringList unreadable;       // as the draw found them

    Note(const RenderContext& ctx, const QImage& layer, double scale, const FinalRenderTuning& tuning)
    {
        const TMosaicProject& project = ctx.project;
        const TprojectCFG& cfg = project.cfg;
        Hasher h;
        h.value(layer.size());
        h.value(layer.devicePixelRatio());
        h.value(scale);
        h.value(tuning.reducedDecode);
        h.value(tuning.shareWork);
        h.value(cfg.ProjectPatternType);
        h.value(cfg.AddonTilesCount);
        h.value(cfg.Vcc);
        h.value(cfg.Hcc);
        h.value(cfg.BaseTileShape);
        h.value(cfg.CellWdf);
        h.value(cfg.CellWdPx);
        h.value(cfg.CellHtPx);
        h.value(project.patterncfg);
        const int groupRows = std::clamp<int>(project.patterncfg.VertGroupCount, 0, 8);
        const int groupColumns = std::clamp<int>(project.patterncfg.HorzGroupCount, 0, 8);
        for (int gr = 0; gr < groupRows; ++gr)
            for (int gc = 0; gc < groupColumns; ++gc) h.image(ctx.CellShapeMask[gr][gc]);
        h.value(ctx.RenderOption.GrayTiles);
        h.value(ctx.RenderOption.ColorAdjust);
        h.value(ctx.RenderOption.AlphaBlend);
        // The main picture is blended into the tiles; a picture loaded or framed anew is another image.
        h.value(ctx.mi_crop.cacheKey());
        h.value(ctx.mi_crop.size());
        h.value(ctx.mi_cropScale);
        h.value(ctx.tilelib.Count);
        view = h.result();

        // Each photo's identity on disk and its colour, found once for the cells that hold it.
        std::vector<size_t> tiles(size_t(std::clamp<int>(ctx.tilelib.Count, 0, kTileSlots)), 0);
        const auto tileIdentity = [&](int tile) {
            size_t& known = tiles[size_t(tile)];
            if (known == 0) {
                const TileBaseKey key = TileBaseKey::of(ctx.tilelib.GetFullName(tile), 0, 0, false, false);
                Hasher t;
                t.bytes(key.path.constData(), size_t(key.path.size()) * sizeof(QChar));
                t.value(key.modifiedMs);
                t.value(key.fileSize);
                t.value(ctx.tilelib.items[tile].ICinfo[0]);
                known = t.result() | 1;  // never 0, the mark of a photo not looked at yet
            }
            return known;
        };
        project.forEachCell([&](const TCell& cell) {
            const size_t photo = hasLibraryTile(cell, ctx.tilelib) ? tileIdentity(cell.TileID) : 0;
            cells.push_back({qHashBits(&cell, sizeof cell, photo), cellReach(cfg, cell, scale)});
        });
    }
};

TileLayerStore::TileLayerStore(qint64 budgetBytes) : budget_(budgetBytes) {}

TileLayerStore::~TileLayerStore() = default;

FinalRenderStats TileLayerStore::paint(const RenderContext& ctx, QImage& layer, double scale, Progress& progress,
                                       const FinalRenderTuning& tuning)
{
    auto now = std::make_unique<Note>(ctx, layer, scale, tuning);
    lastCellsRepainted_ = 0;
    if (kept_ && kept_->view == now->view && kept_->cells.size() == now->cells.size()) {
        std::vector<QRectF> changed;
        for (size_t i = 0; i < now->cells.size() && int(changed.size()) <= kMostCellsRepainted; ++i)
            if (kept_->cells[i].record != now->cells[i].record)
                changed.push_back(kept_->cells[i].reach.united(now->cells[i].reach));
        if (int(changed.size()) <= kMostCellsRepainted) {
            // A cell's old and new drawing both lie within its areas; the cells around it are
            // painted again too, in their order, so each pixel is what a whole draw gives.
            for (const QRectF& area : changed) RepaintTileLayerArea(ctx, layer_, scale, area, tuning.reducedDecode);
            lastOutcome_ = changed.empty() ? Outcome::Kept : Outcome::Repainted;
            lastCellsRepainted_ = int(changed.size());
            now->unreadable = kept_->unreadable;
            kept_ = std::move(now);
            layer = layer_;
            FinalRenderStats stats;
            stats.unreadablePhotos = kept_->unreadable;
            return stats;
        }
    }
    clear();
    lastOutcome_ = Outcome::Drawn;
    FinalRenderStats stats = paintTileLayer(ctx, layer, scale, progress, tuning);
    if (!stats.cancelled && layer.sizeInBytes() <= budget_) {
        layer_ = layer.copy();
        now->unreadable = stats.unreadablePhotos;
        kept_ = std::move(now);
    }
    return stats;
}

void TileLayerStore::clear()
{
    kept_.reset();
    layer_ = QImage();
}

qint64 TileLayerStore::bytes() const { return layer_.isNull() ? 0 : layer_.sizeInBytes(); }
