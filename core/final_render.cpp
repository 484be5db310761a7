#include "core/final_render.h"

#include "core/band_painter.h"
#include "base/painting_thread.h"
#include "base/parallel_for.h"
#include "base/errors.h"
#include "core/cell_drawing.h"
#include "base/ordered_pipeline.h"
#include "core/tile_base_cache.h"
#include "core/tile_photo.h"
#include "imaging/bitmap_ops.h"
#include "imaging/smooth_draw.h"
#include "patterns/cell_shapes.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <map>
#include <mutex>
#include <tuple>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Cells a batch prepares at most: enough to keep a thread busy, few enough that the prepared
// bitmaps waiting to be painted stay small (32 x 156 x 156 x 4 bytes, about 3 MB, for the usual cap).
constexpr int kBatchOps = 32;
// Tile bitmaps are prepared at four times the cell's full-resolution size; a longer side than this
// would only be shrunk again when drawn (no canvas exceeds 8000 pixels) while costing memory per
// thread, so larger cells are prepared at this size, aspect kept.
constexpr int kMaxPreparedSide = 2048;
// Nor larger than twice the size they are drawn at: the drawing samples them bilinearly, which
// shrinking by up to two keeps smooth, and every pixel more is work for each cell. Only tiny
// drawings keep this much, for the shape of the mask.
constexpr double kDrawnSizeFactor = 2.0;
constexpr int kMinPreparedSide = 16;
// drawImageSmooth draws directly up to this shrink factor and reduces by area averaging beyond it.
constexpr double kMaxBilinearShrink = 2.0;

bool hasLibraryTile(const TCell& cell, const TTilelib& lib)
{
    return cell.TileID >= 0 && cell.TileID < std::min<int>(lib.Count, kTileSlots);
}

// The mask stretched over a transparent-white bitmap of the tile's size, exactly as ApplyAlphaMask
// stretches it for every cell; done once per render, each cell then only takes its threshold.
QImage stretchMask(const QImage& mask, QSize size)
{
    QImage stretched(size, QImage::Format_ARGB32);
    stretched.fill(QColor::fromRgba(0x00FFFFFFu));
    if (!mask.isNull()) {
        QPainter canvas(&stretched);
        drawImageSmooth(canvas, QRectF(stretched.rect()), mask, QRectF(mask.rect()));
    }
    return stretched;
}

// The area-averaged reduction drawImageSmooth makes before drawing a bitmap shrunk more than
// twice, done ahead on a preparing thread: drawing the result gives the same pixels, and the
// painting thread is left with a plain draw.
QImage reduceForTarget(const QImage& img, const QRectF& target, const QTransform& canvasTransform)
{
    const QRectF onDevice = canvasTransform.mapRect(target);
    if (img.isNull() || onDevice.width() <= 0 || onDevice.height() <= 0) return img;
    const double shrinkX = img.width() / onDevice.width();
    const double shrinkY = img.height() / onDevice.height();
    if (!(shrinkX > kMaxBilinearShrink || shrinkY > kMaxBilinearShrink)) return img;
    if (!std::isfinite(shrinkX) || !std::isfinite(shrinkY)) return img;
    const int w = std::max(1, int(std::ceil(img.width() / std::max(shrinkX, 1.0))));
    const int h = std::max(1, int(std::ceil(img.height() / std::max(shrinkY, 1.0))));
    return img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// ApplyAlphaMask's cut for a mask already stretched to the tile's size: the same threshold,
// without stretching the mask again for every cell.
void cutToStretchedMask(const QImage& stretched, QImage& tile)
{
    if (tile.format() != QImage::Format_ARGB32) tile.convertTo(QImage::Format_ARGB32);
    const int w = std::min(tile.width(), stretched.width()), h = std::min(tile.height(), stretched.height());
    for (int y = 0; y < h; ++y) {
        const QRgb* coverage = reinterpret_cast<const QRgb*>(stretched.constScanLine(y));
        QRgb* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint a = qAlpha(coverage[x]);
            line[x] = a < 128 ? 0u : (a << 24) | (line[x] & 0x00FFFFFFu);
        }
    }
}

// cutToStretchedMask followed by the conversion to premultiplied pixels, in one pass: what the
// drawing takes. A kept pixel's alpha is the mask's, so only the rim's pixels need multiplying;
// runs of four wholly inside or wholly outside the shape are done at once.
void cutToStretchedMaskPremultiplied(const QImage& stretched, QImage& tile)
{
    if (tile.format() != QImage::Format_ARGB32) tile.convertTo(QImage::Format_ARGB32);
    const int w = std::min(tile.width(), stretched.width()), h = std::min(tile.height(), stretched.height());
    uchar* rows = tile.bits();
    const qsizetype stride = tile.bytesPerLine();
    const auto cut = [](QRgb coverage, QRgb pixel) {
        const uint a = qAlpha(coverage);
        return a < 128 ? 0u : a == 255 ? (pixel | 0xFF000000u) : qPremultiply((a << 24) | (pixel & 0x00FFFFFFu));
    };
    for (int y = 0; y < h; ++y) {
        const QRgb* coverage = reinterpret_cast<const QRgb*>(stretched.constScanLine(y));
        QRgb* line = reinterpret_cast<QRgb*>(rows + y * stride);
        int x = 0;
#if defined(__SSE2__)
        const __m128i opaque = _mm_set1_epi32(int(0xFF000000u)), half = _mm_set1_epi32(128);
        for (; x + 4 <= w; x += 4) {
            const __m128i a = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage + x)), 24);
            __m128i* at = reinterpret_cast<__m128i*>(line + x);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF)
                _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at), opaque));
            else if (_mm_movemask_epi8(_mm_cmplt_epi32(a, half)) == 0xFFFF)
                _mm_storeu_si128(at, _mm_setzero_si128());
            else
                for (int i = x; i < x + 4; ++i) line[i] = cut(coverage[i], line[i]);
        }
#endif
        for (; x < w; ++x) line[x] = cut(coverage[x], line[x]);
    }
    tile.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

bool isOpaque(const QImage& img)
{
    if (!img.hasAlphaChannel()) return true;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

// The steps of prepareCellTile. An opaque tile has the same bits straight and premultiplied, and
// blending opaque over opaque keeps it opaque, so it is blended as premultiplied pixels, sparing
// the painter a conversion of every pixel there and back. A mask already stretched to the tile's
// size is applied without stretching it again, and `forDrawing` then has it come out premultiplied
// in the same pass (straight, Format_ARGB32, otherwise).
QImage prepareTile(const QImage& base, bool baseOpaque, const TimgColorInfo& tileInfo, const TCell& cell,
                   const TRenderOption& option, const QImage& picture, double mi_cropScale, const QImage& mask,
                   bool forDrawing = false)
{
    QImage tile = base;
    // Both effects switch off at the lowest settings of their sliders (0.01..0.05).
    if (option.ColorAdjust > 0.05) ShiftTowardsColor(tile, tileInfo, cell.ICinfo, float(option.ColorAdjust));
    if (option.AlphaBlend > 0.05 && !picture.isNull()) {
        const bool asPremultiplied = baseOpaque && tile.format() == QImage::Format_ARGB32;
        if (asPremultiplied) {
            tile.bits();  // own copy before the format changes
            tile.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        }
        BlendBitmap(picture, tile, ScaleRect(cell.CellRect, mi_cropScale),
                    TRectF{0.0f, 0.0f, float(tile.width()), float(tile.height())}, float(option.AlphaBlend));
        if (asPremultiplied) tile.reinterpretAsFormat(QImage::Format_ARGB32);
    }
    if (mask.size() == tile.size() && forDrawing)
        cutToStretchedMaskPremultiplied(mask, tile);
    else if (mask.size() == tile.size())
        cutToStretchedMask(mask, tile);
    else
        ApplyAlphaMask(mask, tile);
    return tile;
}

struct PaintOp {
    const TCell* cell;
    int mask;
    bool turned;
};

struct Batch {
    int tile;
    int first, end;  // ops [first, end), all of `tile`
};

using PreparedTile = BandBitmap;

// Bytes of prepared bitmaps kept at most for the later paintings of the same cell (below).
constexpr qsizetype kKeptForTwinsBytes = qsizetype(64) << 20;

// A prepared bitmap kept for the ops that paint it again, in later batches.
struct KeptBitmap {
    PreparedTile tile;
    int usesLeft;
};

// One tile's base bitmap, decoded by the first batch that needs it and freed after its last; and
// the bitmaps of its cells kept for their later paintings, freed at the last or with the base.
struct TileSlot {
    std::mutex mutex;
    bool loaded = false;
    QImage base;
    bool opaque = false;
    int batchesLeft = 0;
    std::map<int, KeptBitmap> kept;  // by the op that prepared it
};

// The plan of one render (what to paint, in which order, with which mask) and the work of its
// preparing threads.
class FinalRenderJob {
public:
    FinalRenderJob(const RenderContext& ctx, double scale, const QTransform& canvasTransform,
                   const QTransform& deviceTransform, const FinalRenderTuning& tuning)
        : ctx_(ctx), scale_(scale), canvasTransform_(canvasTransform), deviceTransform_(deviceTransform), tuning_(tuning),
          tileCount_(std::clamp<int>(ctx.tilelib.Count, 0, kTileSlots)), picture_(ctx.mi_crop),
          slots_(new TileSlot[size_t(tileCount_)])
    {
        const TprojectCFG& cfg = ctx.project.cfg;
        tileSize_ = preparedTileSize(cfg, devicePixelsPerUnit(deviceTransform, scale));
        if (tileSize_.isEmpty()) return;  // nothing to paint
        if (cfg.ProjectPatternType == kLayoutGrid)
            planGrid();
        else if (cfg.ProjectPatternType == kLayoutCircles)
            planCircles();
        if (tuning_.shareWork) {
            findTwins();
            for (QImage& m : masks_) m = stretchMask(m, tileSize_);
            if (ctx.RenderOption.AlphaBlend > 0.05 && !ops_.empty())
                picture_ = ctx.mi_crop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
    }

    int tileCount() const { return tileCount_; }
    const std::vector<Batch>& batches() const { return batches_; }

    std::vector<PreparedTile> prepareBatch(int index)
    {
        const Batch& batch = batches_[size_t(index)];
        std::vector<PreparedTile> out;
        bool opaque = false;
        const QImage base = baseOf(batch.tile, opaque);
        if (!base.isNull()) {
            out.reserve(size_t(batch.end - batch.first));
            const TimgColorInfo& tileInfo = ctx_.tilelib.items[batch.tile].ICinfo[0];
            for (int i = batch.first; i < batch.end; ++i) {
                // The same cell under another group with the same mask: the same bitmap.
                const int twin = twins_.empty() ? -1 : twins_[size_t(i)];
                if (twin >= batch.first) {
                    out.push_back(out[size_t(twin - batch.first)]);
                    continue;
                }
                if (twin >= 0 && takeKept(batch.tile, twin, out)) continue;
                out.push_back(prepare(base, opaque, tileInfo, ops_[size_t(i)]));
                ++prepared_;
                if (twin < 0 && !twinsLater_.empty() && twinsLater_[size_t(i)] > 0)
                    keep(batch.tile, i, out.back(), twinsLater_[size_t(i)]);
            }
        }
        finishBatch(batch.tile);
        return out;
    }

    int photosDecoded() const { return decoded_.load(); }
    int bitmapsPrepared() const { return prepared_.load(); }
    QStringList unreadable() const
    {
        std::lock_guard lock(unreadableMutex_);
        return unreadable_;
    }

private:
    int addMask(QImage mask)
    {
        if (tuning_.shareWork)
            for (size_t i = 0; i < masks_.size(); ++i)
                if (masks_[i] == mask) return int(i);
        masks_.push_back(std::move(mask));
        return int(masks_.size()) - 1;
    }

    // Per tile, its enabled cells in walking order: the render visits each tile's cells only.
    std::vector<std::vector<const TCell*>> gridCellsByTile() const
    {
        std::vector<std::vector<const TCell*>> byTile(static_cast<size_t>(tileCount_));
        const TMosaicProject& p = ctx_.project;
        const int rows = std::clamp<int>(p.cfg.Vcc, 0, kGridCapacity);
        const int columns = std::clamp<int>(p.cfg.Hcc, 0, kGridCapacity);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const TCell& cell = p.Cells[r][c];
                if (cell.enable && hasLibraryTile(cell, ctx_.tilelib)) byTile[size_t(cell.TileID)].push_back(&cell);
            }
        return byTile;
    }

    void planGrid()
    {
        const TpatternCfg& pattern = ctx_.project.patterncfg;
        const int groupRows = std::clamp<int>(pattern.VertGroupCount, 0, 8);
        const int groupColumns = std::clamp<int>(pattern.HorzGroupCount, 0, 8);
        struct Group {
            int shape, mask;
        };
        std::vector<Group> groups;
        for (int gr = 0; gr < groupRows; ++gr)
            for (int gc = 0; gc < groupColumns; ++gc) {
                const int shape = pattern.CellGroup[gr][gc].Shape;
                QImage mask = ctx_.CellShapeMask[gr][gc];
                if (mask.isNull()) DrawShapeMask(shape, mask);
                groups.push_back({shape, addMask(std::move(mask))});
            }
        const auto byTile = gridCellsByTile();
        for (int t = 0; t < tileCount_; ++t) {
            const size_t first = ops_.size();
            for (const Group& g : groups)
                for (const TCell* cell : byTile[size_t(t)])
                    if (cell->CellShape == g.shape) ops_.push_back({cell, g.mask, std::abs(cell->Rotate) >= 0.01});
            addBatches(t, first);
        }
    }

    void planCircles()
    {
        const TMosaicProject& p = ctx_.project;
        QImage mask;
        DrawShapeMask(p.cfg.BaseTileShape, mask);
        const int maskId = addMask(std::move(mask));
        std::vector<std::vector<const TCell*>> byTile(static_cast<size_t>(tileCount_));
        const int n = std::clamp<int>(p.cfg.AddonTilesCount, 0, kAddonCapacity);
        for (int i = 0; i < n; ++i) {
            const TCell& cell = p.addon(i);
            if (cell.enable && hasLibraryTile(cell, ctx_.tilelib)) byTile[size_t(cell.TileID)].push_back(&cell);
        }
        for (int t = 0; t < tileCount_; ++t) {
            const size_t first = ops_.size();
            for (const TCell* cell : byTile[size_t(t)]) ops_.push_back({cell, maskId, cell->Rotate != 0});
            addBatches(t, first);
        }
    }

    void addBatches(int tile, size_t first)
    {
        for (size_t b = first; b < ops_.size(); b += kBatchOps) {
            batches_.push_back({tile, int(b), int(std::min(ops_.size(), b + kBatchOps))});
            ++slots_[size_t(tile)].batchesLeft;
        }
    }

    // A pattern whose groups share a shape paints each cell once per group, mostly with the same
    // mask: each such op takes the bitmap of the tile's first op that painted the cell so. The
    // twins lie a whole group of the tile's cells apart, so mostly in other batches.
    void findTwins()
    {
        twins_.assign(ops_.size(), -1);
        twinsLater_.assign(ops_.size(), 0);
        for (size_t b = 0; b < batches_.size();) {
            size_t end = b;  // the tile's batches are [b, end)
            while (end < batches_.size() && batches_[end].tile == batches_[b].tile) ++end;
            std::map<std::tuple<const TCell*, int, bool>, int> first;
            for (size_t k = b; k < end; ++k)
                for (int i = batches_[k].first; i < batches_[k].end; ++i) {
                    const PaintOp& op = ops_[size_t(i)];
                    const auto [at, fresh] = first.try_emplace({op.cell, op.mask, op.turned}, i);
                    if (fresh) continue;
                    twins_[size_t(i)] = at->second;
                    if (at->second < batches_[k].first) ++twinsLater_[size_t(at->second)];
                }
            b = end;
        }
    }

    bool takeKept(int tile, int op, std::vector<PreparedTile>& out)
    {
        TileSlot& slot = slots_[size_t(tile)];
        std::lock_guard lock(slot.mutex);
        const auto found = slot.kept.find(op);
        if (found == slot.kept.end()) return false;  // not ready yet, or over the budget
        out.push_back(found->second.tile);
        if (--found->second.usesLeft == 0) {
            keptBytes_ -= found->second.tile.image.sizeInBytes();
            slot.kept.erase(found);
        }
        return true;
    }

    void keep(int tile, int op, const PreparedTile& prepared, int uses)
    {
        const qsizetype bytes = prepared.image.sizeInBytes();
        if (keptBytes_.fetch_add(bytes) + bytes > kKeptForTwinsBytes) {
            keptBytes_ -= bytes;
            return;
        }
        TileSlot& slot = slots_[size_t(tile)];
        std::lock_guard lock(slot.mutex);
        slot.kept.emplace(op, KeptBitmap{prepared, uses});
    }

    QImage baseOf(int tile, bool& opaque)
    {
        TileSlot& slot = slots_[size_t(tile)];
        std::lock_guard lock(slot.mutex);
        if (!slot.loaded) {
            slot.loaded = true;
            const QString path = ctx_.tilelib.GetFullName(tile);
            const bool gray = ctx_.RenderOption.GrayTiles;
            TileBaseKey key;
            if (ctx_.tileBases) {
                key = TileBaseKey::of(path, tileSize_.width(), tileSize_.height(), gray, tuning_.reducedDecode);
                const TileBase kept = ctx_.tileBases->find(key);
                if (!kept.image.isNull()) {
                    slot.base = kept.image;
                    slot.opaque = kept.opaque;
                    opaque = slot.opaque;
                    return slot.base;
                }
            }
            slot.base = loadTileBase(path, tileSize_.width(), tileSize_.height(), gray, tuning_.reducedDecode);
            if (slot.base.isNull()) {
                std::lock_guard listLock(unreadableMutex_);
                unreadable_.append(path);
            } else {
                ++decoded_;
                slot.opaque = isOpaque(slot.base);
                if (ctx_.tileBases) ctx_.tileBases->insert(key, {slot.base, slot.opaque});
            }
        }
        opaque = slot.opaque;
        return slot.base;
    }

    void finishBatch(int tile)
    {
        TileSlot& slot = slots_[size_t(tile)];
        std::lock_guard lock(slot.mutex);
        if (--slot.batchesLeft == 0) {
            slot.base = QImage();
            // Twins that took their own bitmap, having come before it was kept, leave it here.
            for (const auto& [op, kept] : slot.kept) keptBytes_ -= kept.tile.image.sizeInBytes();
            slot.kept.clear();
        }
    }

    PreparedTile prepare(const QImage& base, bool opaque, const TimgColorInfo& tileInfo, const PaintOp& op) const
    {
        const TCell& cell = *op.cell;
        const QImage tile = prepareTile(base, opaque, tileInfo, cell, ctx_.RenderOption, picture_, ctx_.mi_cropScale,
                                        masks_[size_t(op.mask)], true);
        return placedTile(tile, cell, ctx_.project.cfg.CellWdf, scale_, op.turned, canvasTransform_, deviceTransform_);
    }

    const RenderContext& ctx_;
    const double scale_;
    const QTransform canvasTransform_;
    const QTransform deviceTransform_;
    const FinalRenderTuning tuning_;
    const int tileCount_;
    QSize tileSize_;
    std::vector<QImage> masks_;       // shareWork: stretched to tileSize_
    QImage picture_;                  // mi_crop; premultiplied once with shareWork
    std::vector<PaintOp> ops_;
    std::vector<Batch> batches_;
    std::vector<int> twins_;       // shareWork: per op, the tile's first op painting the same bitmap, or -1
    std::vector<int> twinsLater_;  // per first op, its twins in later batches
    std::unique_ptr<TileSlot[]> slots_;
    std::atomic<qsizetype> keptBytes_{0};
    std::atomic<int> decoded_{0};
    std::atomic<int> prepared_{0};
    mutable std::mutex unreadableMutex_;
    QStringList unreadable_;
};

int workerCount(const FinalRenderTuning& tuning)
{
    if (tuning.workers >= 0) return tuning.workers;
    return ProcessorCount();
}

}  // namespace

void drawFinalBackground(const RenderContext& ctx, QPainter& canvas, const QRectF& area)
{
    canvas.save();
    canvas.setOpacity(1.0);
    if (ctx.RenderOption.MainImageBackground) {
        if (!ctx.mi_crop.isNull()) drawImageSmooth(canvas, area, ctx.mi_crop, QRectF(ctx.mi_crop.rect()));
    } else {
        canvas.setCompositionMode(QPainter::CompositionMode_Source);
        canvas.fillRect(area, QColor::fromRgba(ctx.RenderOption.GroutColor));
    }
    canvas.restore();
}

void putFinalBackgroundUnder(const RenderContext& ctx, QImage& part, double scale, QPoint offset,
                             const QSizeF& viewSize)
{
    if (part.isNull()) return;
    // Composed pixel for pixel, through views of the pixels without a device pixel ratio: a
    // scaled draw could resample them.
    QImage pixels(part.bits(), part.width(), part.height(), part.bytesPerLine(), part.format());
    QPainter under(&pixels);
    under.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    if (!ctx.RenderOption.MainImageBackground && !ctx.FillEmptyCells) {
        under.fillRect(pixels.rect(), QColor::fromRgba(ctx.RenderOption.GroutColor));
        return;
    }
    const double dpr = part.devicePixelRatio() > 0 ? part.devicePixelRatio() : 1.0;
    QImage background(part.size(), QImage::Format_ARGB32_Premultiplied);
    if (background.isNull())
        throw CorvaneError(QStringLiteral("the background of %1 x %2 pixels cannot be allocated")
                               .arg(part.width()).arg(part.height()));
    background.setDevicePixelRatio(dpr);
    background.fill(Qt::white);
    {
        QPainter canvas(&background);
        canvas.translate(-offset.x() / dpr, -offset.y() / dpr);
        drawFinalBackground(ctx, canvas, QRectF(QPointF(0, 0), viewSize));
        if (ctx.FillEmptyCells) drawEmptyCellColours(ctx, canvas, scale);
    }
    under.drawImage(0, 0,
                    QImage(background.constBits(), background.width(), background.height(),
                           background.bytesPerLine(), background.format()));
}

FinalRenderStats paintTileLayer(const RenderContext& ctx, QImage& layer, double scale, Progress& progress,
                                const FinalRenderTuning& tuning)
{
    QPainter canvas(&layer);
    return Draw_FinalMosaic(ctx, canvas, scale, progress, tuning);
}

void drawEmptyCellColours(const RenderContext& ctx, QPainter& canvas, double scale)
{
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, true);
    ctx.project.forEachCell([&](const TCell& cell) {
        if (!hasLibraryTile(cell, ctx.tilelib)) Draw_onecell_FillColor(cell, canvas, scale, QPointF());
    });
    canvas.restore();
}

FinalRenderStats Draw_FinalMosaic(const RenderContext& ctx, QPainter& canvas, double scale, Progress& progress,
                                  const FinalRenderTuning& tuning)
{
    FinalRenderStats stats;
    FinalRenderJob job(ctx, scale, canvas.transform(), canvas.deviceTransform(), tuning);
    const std::vector<Batch>& batches = job.batches();
    const int workers = workerCount(tuning);
    const int lookahead = tuning.lookahead > 0 ? tuning.lookahead : std::max(2, 4 * workers);

    canvas.save();
    canvas.setOpacity(1.0);
    progress.setRange(100);
    {
        // Prepared where Qt paints inline, also when the consumer prepares them itself (no workers).
        OrderedPipeline<std::vector<PreparedTile>> pipeline(
            int(batches.size()), workers, lookahead, [&job](int b) { return RunPainting([&] { return job.prepareBatch(b); }); });
        // With helpers preparing, the painting is shared out too: one band of the canvas per processor.
        std::unique_ptr<BandPainter> bands;
        if (workers > 0 && BandPainter::fits(canvas))
            bands = std::make_unique<BandPainter>(*static_cast<QImage*>(canvas.device()), canvas.deviceTransform(),
                                                  ProcessorCount(), 4);
        size_t next = 0;
        for (int t = 0; t < job.tileCount(); ++t) {
            progress.setValue(t * 100 / job.tileCount());
            progress.keepAlive();
            if (progress.cancelled()) {
                stats.cancelled = true;
                break;
            }
            for (; next < batches.size() && batches[next].tile == t; ++next) {
                std::vector<PreparedTile> prepared = pipeline.take(int(next));
                stats.tilesPainted += int(prepared.size());
                if (bands) {
                    bands->add(std::make_shared<const std::vector<PreparedTile>>(std::move(prepared)));
                    continue;
                }
                RunPainting([&] {
                    for (const PreparedTile& tile : prepared) drawBandBitmap(canvas, tile);
                });
            }
        }
        if (bands) bands->finish();
    }
    canvas.restore();
    progress.setValue(0);
    stats.photosDecoded = job.photosDecoded();
    stats.bitmapsPrepared = job.bitmapsPrepared();
    stats.unreadablePhotos = job.unreadable();
    return stats;
}

QImage prepareCellTile(const QImage& base, bool baseOpaque, const TimgColorInfo& tileInfo, const TCell& cell,
                       const TRenderOption& option, const QImage& mi_crop, double mi_cropScale, const QImage& mask)
{
    return prepareTile(base, baseOpaque, tileInfo, cell, option, mi_crop, mi_cropScale, mask);
}

bool isOpaqueTileBase(const QImage& base) { return isOpaque(base); }

double devicePixelsPerUnit(const QTransform& device, double scale)
{
    return std::abs(scale) * std::max(std::hypot(device.m11(), device.m12()), std::hypot(device.m21(), device.m22()));
}

QSize preparedTileSize(const TprojectCFG& cfg, double devicePixelsPerUnit)
{
    const double w = std::trunc(cfg.CellWdPx) * 4, h = std::trunc(cfg.CellHtPx) * 4;
    if (!(w >= 4 && h >= 4) || !std::isfinite(w) || !std::isfinite(h)) return {};
    const double longest = std::max(w, h);
    double k = std::min(1.0, kMaxPreparedSide / longest);
    if (devicePixelsPerUnit > 0 && std::isfinite(devicePixelsPerUnit)) {
        // The factor that makes the side drawn shrunk most come out at twice its drawn size.
        const double drawn = std::max(kDrawnSizeFactor * cfg.CellWdf * devicePixelsPerUnit / w,
                                      kDrawnSizeFactor * cfg.CellHtf * devicePixelsPerUnit / h);
        if (std::isfinite(drawn) && drawn > 0) k = std::min(k, std::max(drawn, kMinPreparedSide / longest));
    }
    if (k >= 1) return QSize(int(w), int(h));
    return QSize(std::max(1, int(w * k)), std::max(1, int(h * k)));
}

BandBitmap placedTile(const QImage& tile, const TCell& cell, double cellWdf, double scale, bool turned,
                      const QTransform& canvasTransform, const QTransform& deviceTransform)
{
    const QImage premultiplied = tile.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRectF target = tileTarget(cell, tile.size(), cellWdf, scale, turned);
    const QImage reduced = reduceForTarget(premultiplied, target, canvasTransform);
    if (!turned || cell.Rotate == 0) return {reduced, target};
    // Turned in one smooth drawing straight onto the device pixels it will cover, here on the
    // preparing thread; the canvas then takes those pixels as they are. Drawn on the canvas itself,
    // the turned sampling would depend on where the canvas's own pixels start (a band, a repainted
    // part) in its last bits.
    const QPointF centre = target.center();
    const QTransform place = QTransform::fromTranslate(-centre.x(), -centre.y()) *
                             QTransform().rotateRadians(cell.Rotate) *
                             QTransform::fromTranslate(centre.x(), centre.y()) * deviceTransform;
    const QRect box = place.mapRect(target).toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage turnedPixels(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (turnedPixels.isNull())
        throw CorvaneError(QStringLiteral("a turned tile of %1 x %2 pixels cannot be allocated")
                               .arg(box.width()).arg(box.height()));
    turnedPixels.fill(Qt::transparent);
    {
        QPainter painter(&turnedPixels);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setTransform(place * QTransform::fromTranslate(-box.x(), -box.y()));
        painter.drawImage(target, reduced, QRectF(reduced.rect()));
    }
    return {turnedPixels, deviceTransform.inverted().mapRect(QRectF(box)), true};
}

QRectF tileTarget(const TCell& cell, QSizeF preparedSize, double cellWdf, double scale, bool turned)
{
    if (!turned || preparedSize.width() <= 0) {
        const TRectF& r = cell.CellRectReal;
        return QRectF(QPointF(r.Left * scale, r.Top * scale), QPointF(r.Right * scale, r.Bottom * scale));
    }
    const double w = cellWdf * scale, h = w * preparedSize.height() / preparedSize.width();
    const QPointF centre(cell.CellCenterReal.X * scale, cell.CellCenterReal.Y * scale);
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}
