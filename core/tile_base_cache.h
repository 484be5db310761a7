// Tile photos decoded for the photo mosaic, kept between renders of the session. Decoding and
// cropping the photos is most of a redraw's work, and a redraw after a view switch, a grout
// change or a cell edit needs the same photos at the same size again.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

class TileBaseStore;

// What a decoded base depends on: the photo file as it is on disk (its modification time and size,
// so a photo replaced in the library is decoded again), the size it is cut to, grey or not, and
// the decoding path.
struct TileBaseKey {
    QString path;
    qint64 modifiedMs = 0;
    qint64 fileSize = 0;
    int width = 0;
    int height = 0;
    bool gray = false;
    bool reducedDecode = false;

    // The key of the photo at `path` as it is on disk now.
    static TileBaseKey of(const QString& path, int width, int height, bool gray, bool reducedDecode);
    QString text() const;
};

// A decoded base and whether every one of its pixels is opaque (the render blends opaque tiles
// faster), found once when the photo is decoded.
struct TileBase {
    QImage image;
    bool opaque = false;
};

// Safe to use from the render's preparing threads. Holds at most `budgetBytes` of pixels; beyond
// that the bases used longest ago are dropped. With a store, what it does not hold is looked up
// there, and what is decoded is kept there too, for later sessions.
class TileBaseCache {
public:
    // 64 MB holds the few hundred tiles of a 4000-pixel mosaic of 60 x 60 cells.
    static constexpr qint64 kDefaultBudget = qint64(64) << 20;

    explicit TileBaseCache(qint64 budgetBytes = kDefaultBudget, std::shared_ptr<const TileBaseStore> store = nullptr);
    ~TileBaseCache();
    TileBaseCache(const TileBaseCache&) = delete;
    TileBaseCache& operator=(const TileBaseCache&) = delete;

    // The base kept for `key` here or in the store, or a null image.
    TileBase find(const TileBaseKey& key);
    // Keeps `base`, just decoded, here and in the store (a null image is not kept).
    void insert(const TileBaseKey& key, const TileBase& base);
    void clear();
    qint64 bytes() const;
    int count() const;
    // Bases found in the store rather than here.
    int readFromStore() const;

private:
    void keep(const TileBaseKey& key, const TileBase& base);
    struct Entry {
        TileBase base;
        std::uint64_t lastUse = 0;
    };
    void dropOldest();

    mutable std::mutex mutex_;
    QHash<QString, Entry> entries_;
    qint64 budget_;
    std::shared_ptr<const TileBaseStore> store_;
    qint64 bytes_ = 0;
    int readFromStore_ = 0;
    std::uint64_t clock_ = 0;
};
