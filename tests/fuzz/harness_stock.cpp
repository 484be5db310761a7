// The stock list ("stock.csv"): any bytes beside a three-cap library either give counts the
// library holds, each at most once and never negative, or are refused.
#include "fuzz/fuzz_support.h"

#include "base/errors.h"
#include "base/paths.h"
#include "tilelib/tile_library.h"
#include "tilelib/tile_stock.h"

#include <QDir>
#include <QFile>

#include <memory>

// Writes the input as the stock file beside a fixed three-tile library. A stock that loads may
// count at most three caps, and no tile's count may be below -1.
int FuzzStock(const uint8_t* data, size_t size)
{
    static const QString folder = [] {
        const QString f = joinPath(fuzzScratch(), QStringLiteral("stock"));
        QDir().mkpath(f);
        return f;
    }();
    // Built once: the root is the scratch folder with a trailing slash, and one tile name holds a
    // comma and a space.
    static const std::unique_ptr<TTilelib> lib = [] {
        auto l = std::make_unique<TTilelib>();
        l->cfg.Rootpath.assign(folder + QLatin1Char('/'));
        for (const char* name : {"red.jpg", "blue, dark.jpg", "green.png"})
            l->items[l->Count++].FileName.assign(QString::fromUtf8(name));
        return l;
    }();
    const QString path = TileStockFileName(folder);
    writeOverlaid(path, {QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), qint64(size)});
    TileStock stock;
    try {
        stock = ReadTileStock(path, *lib);
    } catch (const CorvaneError&) {
        return 0;
    }
    // countedCaps may not exceed lib->Count, which is 3 here.
    fuzzExpect(stock.countedCaps() <= lib->Count, QStringLiteral("%1 caps counted").arg(stock.countedCaps()));
    for (int t = 0; t < lib->Count; ++t)
        fuzzExpect(stock.countOfTile(*lib, t) >= -1, QStringLiteral("cap %1 counted %2").arg(t).arg(stock.countOfTile(*lib, t)));
    return 0;
}
