// Small pictures of a library's tile photos for the tile picker's cards and the tile pen's list.
// A ready photo is several hundred pixels wide and is shown at 128 or 32: each is decoded once,
// directly at about the size it is shown at (JPEG decoders shrink while decoding, which is several
// times faster than decoding whole), and kept while the photo file stays the same.
#pragma once

#include "tilelib/tile_library.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>

inline constexpr int kCardPhotoSide = 128;  // the photo square of a tile card
inline constexpr int kPenIconSide = 32;     // the tile pen's list pictures

class TileThumbnails {
public:
    // The photo of tile `id` fitted into side x side, aspect kept (not padded); a null image when
    // the photo cannot be read. Throws CorvaneError when id is not a tile of the library.
    QImage photo(const TTilelib& lib, int id, int side);
    // The tile's card: DrawColorInfoCard of its unturned signature and photo (128 x 192).
    QImage card(const TTilelib& lib, int id);
    // The tile pen's list picture: the photo fitted into 32 x 32 on opaque white.
    QImage penIcon(const TTilelib& lib, int id);

    // Photos decoded so far (each file and size once while it is unchanged).
    int decoded() const { return decoded_; }
    void clear() { cache_.clear(); }

private:
    struct Entry {
        QDateTime modified;
        qint64 bytes = -1;
        QImage image;
    };
    QHash<QString, Entry> cache_;  // by size and path
    int decoded_ = 0;
};

// Decodes the picture at `path` fitted into side x side (aspect kept), reading a JPEG at a reduced
// scale; a null image when it cannot be read.
QImage decodeFitted(const QString& path, int side);
