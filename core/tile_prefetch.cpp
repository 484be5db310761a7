/*
 * Runs one background thread that walks the library and fills the shared TileBaseCache with photos
 * from loadTileBase, under the same kind of key the render looks them up by. The constructor
 * starts the thread. stop() and the destructor set the atomic flag and join, so the thread never
 * outlives the object. decoded_ is atomic because it is written on the thread and read from
 * outside. PlannedTileSize supplies the prepared size to construct it with.
 */
#include "core/tile_prefetch.h"

#include "core/final_render.h"
#include "core/main_size.h"
#include "core/tile_base_cache.h"
#include "core/tile_photo.h"
#include "tilelib/tile_library.h"

#include <QTransform>
#include <algorithm>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

TilePrefetch::TilePrefetch(const TTilelib& lib, TileBaseCache& cache, QSize prepared, bool gray, bool idleOnly,
                           bool reducedDecode)
{
    if (prepared.isEmpty()) return;
    // Each cached base is ARGB32 at 4 bytes a pixel, so a 200 x 200 tile counts 160000 bytes
    // against the budget.
    const qint64 baseBytes = qint64(prepared.width()) * prepared.height() * 4;
    thread_ = std::thread([this, &lib, &cache, prepared, gray, idleOnly, reducedDecode, baseBytes] {
#ifdef __linux__
        // Guesses take only a processor nobody else wants: the creation's own work goes first.
        const sched_param idle{};
        if (idleOnly) pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#else
        (void)idleOnly;
#endif
        const int count = std::clamp<int>(lib.Count, 0, kTileSlots);
        for (int t = 0; t < count && !stopping_.load(); ++t) {
            // Half the budget: the cache's room for what is drawn now is not given to guesses.
            if (cache.bytes() + baseBytes > TileBaseCache::kDefaultBudget / 2) return;
            const QString path = lib.GetFullName(t);
            const TileBaseKey key = TileBaseKey::of(path, prepared.width(), prepared.height(), gray, reducedDecode);
            // A photo already in the cache is skipped, so what the render or an earlier prefetch
            // decoded is not decoded again.
            if (!cache.find(key).image.isNull()) continue;
            const QImage base = loadTileBase(path, prepared.width(), prepared.height(), gray, reducedDecode);
            if (base.isNull()) continue;  // the render names unreadable photos itself
            cache.insert(key, {base, isOpaqueTileBase(base)});
            ++decoded_;
        }
    });
}

TilePrefetch::~TilePrefetch() { stop(); }

void TilePrefetch::stop()
{
    stopping_.store(true);
    if (thread_.joinable()) thread_.join();
}

QSize PlannedTileSize(TprojectCFG cfg, int previewCanvas, double screenScale)
{
    // cfg is taken by value, so setting the preview size and laying it out leaves the caller's
    // configuration unchanged.
    cfg.PreviewBMPsize = previewCanvas;
    UpdateMainSizes(cfg);
    // A screen scale of zero or less is taken as 1.
    const double dpr = screenScale > 0 ? screenScale : 1.0;
    return preparedTileSize(cfg, devicePixelsPerUnit(QTransform::fromScale(dpr, dpr), cfg.PreviewScale));
}
