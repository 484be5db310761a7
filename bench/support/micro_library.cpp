// Adding photos to a tile library: the cost of one tile (copy, crop, 13 signatures, ready photo);
// the editor's list picture of a tile; mending a tile's ready photo from the crop window.
#include "core/core_state.h"
#include "tilelib/library_editing.h"
#include "tilelib/tile_library.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPhotoCount = 16;

// A 500 x 500 JPEG cap photo, like those of the supplied library.
QString writeBenchPhoto(const QString& folder, int i)
{
    QImage photo(500, 500, QImage::Format_ARGB32);
    photo.fill(qRgb(236, 232, 224));
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((i * 47) % 360, 160, 200));
    p.drawEllipse(QPointF(250, 250), 225, 225);
    p.setBrush(QColor::fromHsv((i * 47 + 180) % 360, 200, 90));
    p.drawEllipse(QPointF(350, 150), 50, 50);
    p.end();
    const QString path = joinPath(folder, QStringLiteral("cap_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    photo.save(path, "jpg", 90);
    return path;
}

// Time per iteration is the time of adding one 500 x 500 photo to a 500 x 500 library.
void BM_AddImgFile2(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("lib"));
    QDir().mkpath(joinPath(root, QStringLiteral("source")));
    QDir().mkpath(joinPath(root, QStringLiteral("ready")));
    const QString photos = dir.filePath(QStringLiteral("photos"));
    QDir().mkpath(photos);
    QStringList paths;
    for (int i = 0; i < kPhotoCount; ++i) paths << writeBenchPhoto(photos, i);

    auto lib = std::make_unique<TTilelib>();
    lib->emptytilelib();
    lib->cfg.Rootpath.assign(root + QLatin1Char('/'));
    lib->cfg.widthPx = 500;
    lib->cfg.heightPx = 500;
    int next = 0;
    for (auto _ : state) {
        if (lib->Count >= kEditorTileLimit) lib->Count = 0;  // the same 16 names are overwritten anyway
        benchmark::DoNotOptimize(lib->AddImgFile2(paths[next]));
        next = (next + 1) % kPhotoCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddImgFile2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One row picture of the editor's tile list from a 500 x 500 JPEG ready photo: the list of the
// supplied library (335 tiles) costs 335 of these.
void BM_TileListPicture(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString photo = writeBenchPhoto(dir.path(), 0);
    for (auto _ : state) benchmark::DoNotOptimize(TileListPicture(photo));
}
BENCHMARK(BM_TileListPicture)->Unit(benchmark::kMillisecond);

// "Apply" in the crop window: a 500 x 500 cut becomes tile 0's ready photo, its 13 signatures are
// recomputed, and the library file's copy of them is rewritten (a whole 33 MB "imagelib.dat").
void BM_ReplaceReadyPhoto(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("lib"));
    QDir().mkpath(joinPath(root, QStringLiteral("source")));
    QDir().mkpath(joinPath(root, QStringLiteral("ready")));
    auto lib = std::make_unique<TTilelib>();
    lib->emptytilelib();
    lib->cfg.Rootpath.assign(root + QLatin1Char('/'));
    lib->cfg.widthPx = 500;
    lib->cfg.heightPx = 500;
    lib->AddImgFile2(writeBenchPhoto(dir.path(), 0));
    lib->SaveTilelib();
    const QImage cut = QImage(writeBenchPhoto(dir.path(), 1)).convertToFormat(QImage::Format_ARGB32);
    for (auto _ : state) lib->ReplaceReadyPhoto(0, cut);
}
BENCHMARK(BM_ReplaceReadyPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
