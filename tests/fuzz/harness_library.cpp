// The tile library reader, fed files laid over a real three-tile "imagelib.dat".
#include "fuzz/fuzz_support.h"

#include "core/core_state.h"
#include "base/errors.h"
#include "base/folder_paths.h"
#include "tilelib/tile_library.h"

#include <QDir>

#include <memory>

int FuzzLibrary(const uint8_t* data, size_t size)
{
    // These statics are built once per process and reused for every input; the library object
    // stays allocated between inputs.
    static const QByteArray base = SampleLibraryFile();
    static const QString folder = [] {
        const QString f = joinPath(fuzzScratch(), QStringLiteral("library"));
        QDir().mkpath(f);
        return f;
    }();
    static const QString path = TileLibFileName(folder);
    static auto lib = std::make_unique<TTilelib>();
    // Lengths up to 16 bytes past a full library, so the reader sees files that are short, exact
    // or too long.
    writeOverlaid(path, overlay(data, size, base, kTileLibFileSize + 16));
    // The list readers take any file: they fall back to defaults rather than fail.
    (void)ReadTileLibCfg(path);
    const int listed = ReadTileLibCount(path);
    fuzzExpect(listed >= 0 && listed <= kTileSlots, QStringLiteral("ReadTileLibCount gave %1").arg(listed));
    try {
        lib->LoadTilelib(path);
    } catch (const CorvaneError&) {
        // A refusal is a good outcome; only a load that succeeds must keep the promises checked
        // below.
        return 0;
    }
    fuzzExpect(lib->Count >= 0 && lib->Count <= kTileSlots, QStringLiteral("Count %1 loaded").arg(lib->Count));
    const QString ready = joinPath(folder, QStringLiteral("ready")), source = joinPath(folder, QStringLiteral("source"));
    for (int i = 0; i < lib->Count; ++i) {
        const QString full = lib->GetFullName(i), original = lib->GetsourceName(i);
        // Each photo must resolve inside the library's ready and source folders, and never to the
        // ready folder itself.
        fuzzExpect(IsInsideFolder(full, ready) && full != QDir::cleanPath(ready) && IsInsideFolder(original, source),
                   QStringLiteral("tile %1's photo \"%2\" lies outside the library").arg(i).arg(full));
    }
    lib->ZeroUsecount();
    (void)lib->ImgFileExists(QStringLiteral("cap1.jpg"));
    return 0;
}
