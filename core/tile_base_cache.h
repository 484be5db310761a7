// Tile photos decoded for the photo mosaic, kept between renders of the session. Decoding and
// cropping the photos is most of a redraw's work, and a redraw after a view switch, a grout
// change or a cell edit needs the same photos at the same size again.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <mutex>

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

// Safe to use from the render's preparing threads. Holds at most `budgetBytes` of pixels; beyond
// that the bases used longest ago are dropped.
class TileBaseCache {
public:
    // 64 MB holds the few hundred tiles of a 4000-pixel mosaic of 60 x 60 cells.
    static constexpr qint64 kDefaultBudget = qint64(64) << 20;

    explicit TileBaseCache(qint64 budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}
    TileBaseCache(const TileBaseCache&) = delete;
    TileBaseCache& operator=(const TileBaseCache&) = delete;

    // The base kept for `key`, or a null image.
    QImage find(const TileBaseKey& key);
    // Keeps `base` (a null image is not kept).
    void insert(const TileBaseKey& key, const QImage& base);
    void clear();
    qint64 bytes() const;
    int count() const;

private:
    struct Entry {
        QImage base;
        std::uint64_t lastUse = 0;
    };
    void dropOldest();

    mutable std::mutex mutex_;
    QHash<QString, Entry> entries_;
    qint64 budget_;
    qint64 bytes_ = 0;
    std::uint64_t clock_ = 0;
};
