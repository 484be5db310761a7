// Decoded tile photos kept on disk between sessions, beside the session's own TileBaseCache.
// Decoding the photos is a fifth of a first drawing's work, and the same library is mostly drawn
// at the same few sizes again and again; reading a kept base back costs a file of a few dozen
// kilobytes. Each base is a file "<hash of its key>.tile" holding its key, so a photo replaced in
// its library (another time or size) is simply not found, and decoded again.
#pragma once

#include "core/tile_base_cache.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

#pragma pack(push, 1)
// The head of a ".tile" file; the key's text (UTF-8) and then width x height ARGB32 pixels, row
// after row, follow it.
struct TileBaseFileHead {
    char magic[8];        // "CVTBASE1"
    uint32_t width;
    uint32_t height;
    uint8_t opaque;       // 0 or 1
    uint8_t gap17[3];
    uint32_t keyBytes;    // at most kMaxKeyBytes
};
#pragma pack(pop)
static_assert(sizeof(TileBaseFileHead) == 24);
static_assert(offsetof(TileBaseFileHead, keyBytes) == 20);

// Where the programs keep their store, under the user's folder.
inline const QString kTileBaseStoreFolder = QStringLiteral("Cache/Tile photos");

class TileBaseStore {
public:
    // 256 MB: the bases of a few libraries at a few sizes.
    static constexpr qint64 kDefaultBudget = qint64(256) << 20;
    static constexpr uint32_t kMaxKeyBytes = 8192;

    // Creates `folder` when missing and trims it to `budgetBytes`, oldest files first. A folder that
    // cannot be made leaves the store without effect.
    explicit TileBaseStore(QString folder, qint64 budgetBytes = kDefaultBudget);

    // The base kept for `key`; a null image when there is none, or the file is damaged, of another
    // format or of another key.
    TileBase read(const TileBaseKey& key) const;
    // Keeps `base` for `key`, written atomically. A store is a cache: a file that cannot be written
    // is left out, and nothing is reported.
    void write(const TileBaseKey& key, const TileBase& base) const;

    QString fileOf(const TileBaseKey& key) const;
    const QString& folder() const { return folder_; }

private:
    void trim(qint64 budgetBytes) const;

    QString folder_;  // empty: no store
};

// A session's photo cache backed by the store in the user's folder `userPath`, as the desktop
// program and the command line keep their decoded photos.
std::unique_ptr<TileBaseCache> TileBaseCacheWithStore(const QString& userPath);
