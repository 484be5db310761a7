#include "core/tile_base_cache.h"

#include <QFileInfo>

#include <algorithm>

TileBaseKey TileBaseKey::of(const QString& path, int width, int height, bool gray, bool reducedDecode)
{
    const QFileInfo info(path);
    return {path, info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0, info.exists() ? info.size() : -1,
            width, height, gray, reducedDecode};
}

QString TileBaseKey::text() const
{
    return QStringLiteral("%1|%2|%3|%4x%5|%6%7")
        .arg(path)
        .arg(modifiedMs)
        .arg(fileSize)
        .arg(width)
        .arg(height)
        .arg(gray ? 'g' : 'c')
        .arg(reducedDecode ? 'r' : 'f');
}

QImage TileBaseCache::find(const TileBaseKey& key)
{
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key.text());
    if (it == entries_.end()) return {};
    it->lastUse = ++clock_;
    return it->base;
}

void TileBaseCache::insert(const TileBaseKey& key, const QImage& base)
{
    if (base.isNull() || base.sizeInBytes() > budget_) return;
    std::lock_guard lock(mutex_);
    const QString text = key.text();
    if (const auto it = entries_.find(text); it != entries_.end()) bytes_ -= it->base.sizeInBytes();
    entries_.insert(text, {base, ++clock_});
    bytes_ += base.sizeInBytes();
    while (bytes_ > budget_) dropOldest();
}

void TileBaseCache::dropOldest()
{
    const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                         [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    bytes_ -= oldest->base.sizeInBytes();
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
