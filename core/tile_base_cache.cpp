/*
 * Keeps decoded tile bases in memory under a byte budget, keyed by the key's text, and evicts by a
 * running use counter, least recent first. find looks here first, then asks the optional disk
 * store outside the lock and keeps what it gets; insert keeps a fresh decode here and writes it to
 * the store. One mutex guards the entries, the byte total, the counter and the store-read tally.
 */
#include "core/tile_base_cache.h"

#include "core/tile_base_store.h"

#include <QFileInfo>

#include <algorithm>

TileBaseKey TileBaseKey::of(const QString& path, int width, int height, bool gray, bool reducedDecode)
{
    const QFileInfo info(path);
    // A missing file gets time 0 and size -1, so its key never equals the key of a file that
    // exists.
    return {path, info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0, info.exists() ? info.size() : -1,
            width, height, gray, reducedDecode};
}

QString TileBaseKey::text() const
{
    // For example, a 64x64 grey base decoded the reduced way ends its text in "64x64|gr".
    return QStringLiteral("%1|%2|%3|%4x%5|%6%7")
        .arg(path)
        .arg(modifiedMs)
        .arg(fileSize)
        .arg(width)
        .arg(height)
        .arg(gray ? 'g' : 'c')
        .arg(reducedDecode ? 'r' : 'f');
}

TileBaseCache::TileBaseCache(qint64 budgetBytes, std::shared_ptr<const TileBaseStore> store)
    : budget_(budgetBytes), store_(std::move(store))
{
}

TileBaseCache::~TileBaseCache() = default;

TileBase TileBaseCache::find(const TileBaseKey& key)
{
    {
        std::lock_guard lock(mutex_);
        const auto it = entries_.find(key.text());
        if (it != entries_.end()) {
            // Each hit stamps the entry with the next counter value, which moves it last in
            // dropOldest's order.
            it->lastUse = ++clock_;
            return it->base;
        }
    }
    if (!store_) return {};
    const TileBase stored = store_->read(key);  // outside the lock: other threads go on meanwhile
    if (stored.image.isNull()) return {};
    // keep takes the lock itself, so the count is updated under a second lock afterwards. Two
    // threads missing the same key may both read the store.
    keep(key, stored);
    std::lock_guard lock(mutex_);
    ++readFromStore_;
    return stored;
}

void TileBaseCache::insert(const TileBaseKey& key, const TileBase& base)
{
    keep(key, base);
    if (store_) store_->write(key, base);
}

int TileBaseCache::readFromStore() const
{
    std::lock_guard lock(mutex_);
    return readFromStore_;
}

void TileBaseCache::keep(const TileBaseKey& key, const TileBase& base)
{
    // A base larger than the whole budget is never kept. Because the newest entry fits and has the
    // highest stamp, the loop below stops before dropping it.
    if (base.image.isNull() || base.image.sizeInBytes() > budget_) return;
    std::lock_guard lock(mutex_);
    const QString text = key.text();
    // A replaced entry's old size is subtracted first, so bytes_ stays the sum of the kept images.
    if (const auto it = entries_.find(text); it != entries_.end()) bytes_ -= it->base.image.sizeInBytes();
    entries_.insert(text, {base, ++clock_});
    bytes_ += base.image.sizeInBytes();
    while (bytes_ > budget_) dropOldest();
}

void TileBaseCache::dropOldest()
{
    // This is a linear scan for the smallest lastUse. It is only reached while bytes_ exceeds the
    // budget, so at least one entry exists.
    const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                         [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    bytes_ -= oldest->base.image.sizeInBytes();
    entries_.erase(oldest);
}

void TileBaseCache::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
    bytes_ = 0;
}

qint64 TileBaseCache::bytes() const
{
    std::lock_guard lock(mutex_);
    return bytes_;
}

int TileBaseCache::count() const
{
    std::lock_guard lock(mutex_);
    return int(entries_.size());
}
