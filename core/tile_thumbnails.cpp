/*
 * Decodes tile photos at about the size they are shown and keeps them in a hash keyed by side and
 * path. photo() is the one place that decodes: card() and penIcon() call it and then compose their
 * picture, so all three share one cached decode per file and size. An entry is reused only while
 * the file's modification time and byte size both match.
 */
#include "core/tile_thumbnails.h"

#include "imaging/bitmap_ops.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>

QImage decodeFitted(const QString& path, int side)
{
    if (side <= 0) return {};
    QImageReader reader(path);
    const QSize full = reader.size();
    if (full.width() > side || full.height() > side) {
        // Example: a 500 x 400 photo at side 128 gives s = 0.256 and a 128 x 102 decode; a photo
        // already within the side is read at full size and never enlarged.
        const double s = std::min(double(side) / full.width(), double(side) / full.height());
        reader.setScaledSize(QSize(std::max(1, int(std::lround(full.width() * s))),
                                   std::max(1, int(std::lround(full.height() * s)))));
    }
    QImage image;
    if (!reader.read(&image)) return {};
    if (image.format() != QImage::Format_ARGB32) image.convertTo(QImage::Format_ARGB32);
    return image;
}

QImage TileThumbnails::photo(const TTilelib& lib, int id, int side)
{
    const QString path = lib.GetFullName(id);  // throws for an id outside the library
    const QFileInfo file(path);
    // The side is part of the key, so the 128 card photo and the 32 icon photo of one file are
    // kept apart.
    const QString key = QString::number(side) + QLatin1Char(':') + path;
    auto found = cache_.find(key);
    if (found != cache_.end() && found->modified == file.lastModified() && found->bytes == file.size())
        return found->image;
    // A failed decode is stored as a null image too, so an unreadable file that stays unchanged is
    // not tried again.
    Entry entry{file.lastModified(), file.size(), decodeFitted(path, side)};
    ++decoded_;
    cache_.insert(key, entry);
    return entry.image;
}

QImage TileThumbnails::card(const TTilelib& lib, int id)
{
    const QImage fitted = photo(lib, id, kCardPhotoSide);  // checks id first
    QImage card;
    DrawColorInfoCard(lib.items[id].ICinfo[0], fitted, card);
    return card;
}

QImage TileThumbnails::penIcon(const TTilelib& lib, int id)
{
    QImage icon;
    FitBitmapInBox(photo(lib, id, kPenIconSide), icon, kPenIconSide, kPenIconSide, 0xFFFFFFFFu);
    return icon;
}
