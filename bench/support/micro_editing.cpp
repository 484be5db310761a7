// Editing a finished mosaic: filling the tile pen's list and building the tile picker's strip
// from a library of 335 ready photos of 500 x 500 (the supplied library's size), each from
// photos not decoded yet; and repainting one edited cell of a 60 x 60 mosaic drawn at 4000 pixels.
#include "core/cell_edit.h"
#include "core/cell_repaint.h"
#include "core/core_state.h"
#include "core/mosaic_creation.h"
#include "core/render_view.h"
#include "core/tile_picker.h"
#include "core/tile_thumbnails.h"
#include "patterns/cell_shapes.h"
#include "support/generated_caps.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kLibraryTiles = 335;
constexpr int kPhotoSide = 500;

// The library, its photos written once per process.
struct EditingLibrary {
    EditingLibrary()
    {
        const QString ready = joinPath(folder.path(), QStringLiteral("ready"));
        QDir().mkpath(ready);
        lib->emptytilelib();
        lib->cfg.Rootpath.assign(folder.path() + QLatin1Char('/'));
        lib->cfg.widthPx = lib->cfg.heightPx = kPhotoSide;
        std::mt19937 gen(335);
        for (int i = 0; i < kLibraryTiles; ++i) {
            const QString name = QStringLiteral("cap_%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
            generatedCapPhoto(kPhotoSide, gen).save(joinPath(ready, name), "jpg", 88);
            lib->items[i].FileName.assign(name);
        }
        lib->Count = kLibraryTiles;
        lib->enableAll();
    }
    QTemporaryDir folder;
    std::unique_ptr<TTilelib> lib = std::make_unique<TTilelib>();
};

EditingLibrary& editingLibrary()
{
    static EditingLibrary library;
    return library;
}

// Time per iteration: the pen's 335 list pictures from photos not decoded yet.
void BM_FillTilePenList(benchmark::State& state)
{
    const TTilelib& lib = *editingLibrary().lib;
    for (auto _ : state) {
        TileThumbnails thumbnails;
        for (int i = 0; i < lib.Count; ++i) benchmark::DoNotOptimize(thumbnails.penIcon(lib, i));
    }
}
BENCHMARK(BM_FillTilePenList)->Unit(benchmark::kMillisecond);

// Time per iteration: the picker's strip of 50 cards from photos not decoded yet.
void BM_BuildPickerStrip(benchmark::State& state)
{
    const TTilelib& lib = *editingLibrary().lib;
    TGoodTileList candidates;
    candidates.clear();
    for (int i = 0; i < TGoodTileList::kCapacity; ++i) candidates.TryAddTile_R((i * 37) % lib.Count, i % 12, i);
    for (auto _ : state) {
        TileThumbnails thumbnails;
        benchmark::DoNotOptimize(BuildPickerStrip(lib, candidates, thumbnails));
    }
}
BENCHMARK(BM_BuildPickerStrip)->Unit(benchmark::kMillisecond);

// Time per iteration: one cell of the default 60 x 60 round-cap grid given another tile and its
// part of the 4000-pixel photo mosaic drawn again.
void BM_RepaintEditedCell(benchmark::State& state)
{
    EditingLibrary& library = editingLibrary();
    auto project = std::make_unique<TMosaicProject>();
    SizeUpdate(*project, SizeSettings{});
    RandomGenerator rng(1);
    project->Cell_Reset(rng);
    std::mt19937 gen(7);
    project->forEachCell([&](TCell& cell) {
        cell.TileID = int(gen() % kLibraryTiles);
        cell.Rotate = RotationRadians(int(gen() % 12));
    });
    QImage masks[8][8];
    DrawGroupShapes(project->patterncfg, masks);
    QImage mi_crop(2000, 2000, QImage::Format_ARGB32);
    mi_crop.fill(0xFF607080u);
    TRenderOption option = DefaultRenderOption();
    const RenderContext ctx{*project, *library.lib, option, mi_crop, 0.5, masks, 18, 1};
    ImagePictureTarget picture;
    NullProgress none;
    const double scale = project->cfg.PreviewScale;
    RenderView(ctx, kDrawTilePhotos, picture, scale, none);

    const QPoint place(30, 30);
    int tile = 0;
    for (auto _ : state) {
        SetCellTile(*project, *library.lib, place, {tile, 0});
        tile = (tile + 1) % kLibraryTiles;
        benchmark::DoNotOptimize(RepaintViewArea(ctx, picture.bitmap(), kDrawTilePhotos, scale,
                                                 cellReach(project->cfg, cellAt(*project, place), scale)));
    }
}
BENCHMARK(BM_RepaintEditedCell)->Unit(benchmark::kMillisecond);

}  // namespace
