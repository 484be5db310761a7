// The reader of decoded tile photos kept on disk (".tile"): a file is taken only when it is
// exactly what its key asks for, and then gives a picture of the key's size.
#include "fuzz/fuzz_support.h"

#include "core/tile_base_store.h"
#include "base/paths.h"

#include <QFile>

// The key every input is read under: a 12 x 9 cut of one photo.
TileBaseKey FuzzTileBaseKey()
{
    return TileBaseKey{QStringLiteral("/caps/cap1.jpg"), 1700000000000, 54321, 12, 9, false, true};
}

int FuzzTileBase(const uint8_t* data, size_t size)
{
    static const TileBaseStore store(joinPath(fuzzScratch(), QStringLiteral("tile photos")));
    const TileBaseKey key = FuzzTileBaseKey();
    {
        QFile f(store.fileOf(key));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write the input");
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const TileBase base = store.read(key);
    if (base.image.isNull()) return 0;
    fuzzExpect(base.image.width() == key.width && base.image.height() == key.height,
               QStringLiteral("took a base of %1 x %2").arg(base.image.width()).arg(base.image.height()));
    fuzzExpect(base.image.format() == QImage::Format_ARGB32, QStringLiteral("took a base of another pixel format"));
    // What was taken is written back byte for byte.
    store.write(key, base);
    QFile back(store.fileOf(key));
    fuzzExpect(back.open(QIODevice::ReadOnly) && back.readAll() == QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
               QStringLiteral("a base taken is not written back as it was read"));
    return 0;
}
