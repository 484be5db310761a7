// Tile photos decoded ahead into the session's photo cache while a creation leaves a processor
// idle: while the main picture decodes, while the picture is cut and while the search runs, none of
// which needs more than one processor for long. The photo mosaic drawn next then finds the
// photos of the caps the search chose already decoded. Caps the search did not choose were decoded
// for nothing, so only the command line, which ends right after, asks for it; the desktop keeps its
// cache for the caps on show.
#pragma once

#include <QSize>

#include <atomic>
#include <thread>

class TileBaseCache;
class TTilelib;
struct TprojectCFG;

class TilePrefetch {
public:
    // Starts decoding the library's photos, in library order, at `prepared` size (see
    // preparedTileSize), as the render decodes them, until stopped or the cache holds half its
    // budget. With `idleOnly` (Linux) the decoding gets a processor only when nothing else wants
    // it. The library and the cache must outlive the prefetch.
    TilePrefetch(const TTilelib& lib, TileBaseCache& cache, QSize prepared, bool gray, bool idleOnly = true,
                 bool reducedDecode = true);
    // Stops after the photo being decoded and waits for it.
    ~TilePrefetch();
    TilePrefetch(const TilePrefetch&) = delete;
    TilePrefetch& operator=(const TilePrefetch&) = delete;

    void stop();
    // Photos decoded and kept so far (read after stop() for the final count).
    int decoded() const { return decoded_.load(); }

private:
    std::atomic<bool> stopping_{false};
    std::atomic<int> decoded_{0};
    std::thread thread_;
};

// The size at which the photo mosaic of a creation will prepare its tiles: the configuration
// `cfg` as laid out, drawn on a preview canvas whose longer side is `previewCanvas`, on a picture
// of `screenScale` device pixels per pixel.
QSize PlannedTileSize(TprojectCFG cfg, int previewCanvas, double screenScale);
