// Library maintenance behind the library windows: adding many photos with progress, cancel and a
// full library; a tile mended with a new ready photo; the browser's and the editor's lines.
#include "core/core_state.h"
#include "base/errors.h"
#include "base/progress.h"
#include "support/file_fixtures.h"
#include "support/photo_fixtures.h"
#include "tilelib/library_editing.h"
#include "tilelib/tile_library.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

bool sameSignatures(const TTileItem& a, const TTileItem& b)
{
    // All stored turn signatures of the two tiles are compared byte for byte; names and other tile
    // fields are not part of the comparison.
    return std::memcmp(a.ICinfo, b.ICinfo, sizeof a.ICinfo) == 0;
}

// Records what a window would show and cancels after a number of files.
class RecordingProgress : public Progress {
public:
    // The threshold is counted in keepAlive calls, not in files.
    int cancelAfter = -1;  // -1: never
    QStringList labels;
    int keepAlives = 0;
    // Labels are appended in call order, so a test can check the whole sequence the window would
    // show.
    void setLabel(const QString& text) override { labels << text; }
    void keepAlive() override { ++keepAlives; }
    // The progress reports cancelled once keepAlives exceeds cancelAfter; with cancelAfter = 1, it
    // reports true from the second keepAlive call on.
    bool cancelled() const override { return cancelAfter >= 0 && keepAlives > cancelAfter; }
};

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(AddTilePhotos, SkipsNamesAlreadyPresentAndKeepsTheFirstOfTwoFolders)
{
    QTemporaryDir dir;
    auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 60, 60);
    // red and blue share the name cap.png in two different folders, while green sits in the first
    // folder under its own name.
    const QString red = writeCapPhoto(dir.filePath(QStringLiteral("a")), QStringLiteral("cap.png"), 80, 80, qRgb(200, 20, 20));
    const QString blue = writeCapPhoto(dir.filePath(QStringLiteral("b")), QStringLiteral("cap.png"), 80, 80, qRgb(20, 20, 200));
    const QString green = writeCapPhoto(dir.filePath(QStringLiteral("a")), QStringLiteral("green.png"), 80, 80, qRgb(20, 200, 20));

    RecordingProgress progress;
    // The second red and the blue are both skipped because a tile named cap.png already exists,
    // which gives 2 added and 2 skipped.
    const TilePhotoReport report = AddTilePhotos(*lib, {red, red, blue, green}, progress);
    EXPECT_EQ(report.added, 2);
    EXPECT_EQ(report.skippedExisting, 2);
    EXPECT_EQ(report.notAddedFull + report.notTried, 0);
    ASSERT_EQ(lib->Count, 2);
    EXPECT_EQ(lib->items[0].FileName.str(), QStringLiteral("cap.png"));
    EXPECT_EQ(lib->items[1].FileName.str(), QStringLiteral("green.png"));
    // The tile keeps the photo that came first in the list, from folder a.
    EXPECT_EQ(readWholeFile(lib->GetsourceName(0)), readWholeFile(red));  // the first folder's photo
    // A label is shown for every photo tried, skipped ones included, in list order.
    EXPECT_EQ(progress.labels, (QStringList{"cap.png", "cap.png", "cap.png", "green.png"}));
    // With nothing left out by a full library or a cancel, there is no text to show.
    EXPECT_TRUE(NotAddedText(report).isEmpty());
}

TEST(AddTilePhotos, UnreadablePhotoStopsWithItsNameAndKeepsTheTilesBefore)
{
    QTemporaryDir dir;
    auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 60, 60);
    const QStringList caps = writeCapPhotos(dir.filePath(QStringLiteral("photos")), 2, 80, 80);
    const QString broken = dir.filePath(QStringLiteral("photos/broken.jpg"));
    writeWholeFile(broken, QByteArray("not a picture"));

    NullProgress progress;
    // The unreadable photo ends the whole call with an error that names it. caps[1], which comes
    // after it, is never added, while the tile from caps[0] stays.
    expectFileError([&] { AddTilePhotos(*lib, {caps[0], broken, caps[1]}, progress); }, broken);
    ASSERT_EQ(lib->Count, 1);
    EXPECT_EQ(lib->items[0].FileName.str(), QStringLiteral("cap_000.png"));
    // The failed photo leaves no copy in the source folder.
    EXPECT_FALSE(QFile::exists(joinPath(lib->rootPath(), QStringLiteral("source/broken.jpg"))));
}

TEST(AddTilePhotos, FullLibraryAndCancelSayWhatWasLeft)
{
    QTemporaryDir dir;
    const QStringList caps = writeCapPhotos(dir.filePath(QStringLiteral("photos")), 4, 40, 40);

    auto full = makeEmptyLibrary(dir.filePath(QStringLiteral("full")), 30, 30);
    // Four photos are offered with room for two, so two are added and the other two are counted as
    // not added because the library is full.
    full->Count = kEditorTileLimit - 2;  // room for two more
    NullProgress quiet;
    const TilePhotoReport report = AddTilePhotos(*full, caps, quiet);
    EXPECT_EQ(report.added, 2);
    EXPECT_EQ(report.notAddedFull, 2);
    EXPECT_EQ(full->Count, kEditorTileLimit);
    EXPECT_EQ(NotAddedText(report), QStringLiteral("2 photos were not added: a library holds at most 399 tiles."));
    // A report built with 1 in its third field, which the expected texts show counts photos
    // refused by a full library, uses the singular "photo was".
    EXPECT_EQ(NotAddedText({0, 0, 1, 0, {}, {}}), QStringLiteral("1 photo was not added: a library holds at most 399 tiles."));

    auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 30, 30);
    RecordingProgress progress;
    progress.cancelAfter = 1;  // cancelled while the first photo was added
    const TilePhotoReport cancelled = AddTilePhotos(*lib, caps, progress);
    EXPECT_EQ(cancelled.added, 1);
    // After the cancel, the three photos not yet started are counted as not tried, not as refused
    // by a full library.
    EXPECT_EQ(cancelled.notTried, 3);
    EXPECT_EQ(lib->Count, 1);
}

TEST(AddTilePhotos, PhotosPreparedOnThreadsMakeTheSameLibrary)
{
    QTemporaryDir dir;
    const QStringList caps = writeCapPhotos(dir.filePath(QStringLiteral("photos")), 7, 90, 70);
    std::unique_ptr<TTilelib> reference;
    // The run with 0 workers becomes the reference, and the runs with 1 and 3 workers are each
    // compared with it.
    for (int workers : {0, 1, 3}) {
        SCOPED_TRACE(workers);
        auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib%1").arg(workers)), 50, 40);
        NullProgress quiet;
        // caps[2] is offered a second time; it must appear once in skippedPhotos, while
        // addedPhotos keeps the input order of the seven distinct photos.
        const TilePhotoReport report = AddTilePhotos(*lib, caps + QStringList{caps[2]}, quiet, workers);
        EXPECT_EQ(report.added, 7);
        EXPECT_EQ(report.addedPhotos, caps);
        EXPECT_EQ(report.skippedPhotos, QStringList{caps[2]});
        ASSERT_EQ(lib->Count, 7);
        if (!reference) {
            reference = std::move(lib);
            continue;
        }
        // Names, signatures and ready file bytes must all match the reference tile by tile, so
        // preparing photos on threads may change neither the tile order nor the output.
        for (int t = 0; t < 7; ++t) {
            EXPECT_EQ(lib->items[t].FileName.str(), reference->items[t].FileName.str());
            EXPECT_TRUE(sameSignatures(lib->items[t], reference->items[t])) << "tile " << t;
            EXPECT_EQ(readWholeFile(lib->GetFullName(t)), readWholeFile(reference->GetFullName(t)));
        }
    }
}

TEST(ReplaceReadyPhoto, NewPhotoGetsTheSignaturesOfAFreshTileAndIsStored)
{
    QTemporaryDir dir;
    auto lib = makeFilledLibrary(dir.filePath(QStringLiteral("lib")), 3, 100, 120);
    const QString libFile = TileLibFileName(lib->rootPath());
    const QByteArray before = readWholeFile(libFile);
    const TTileItem tile0 = lib->items[0];

    // The mended picture of tile 1, and the same picture added as a new tile elsewhere.
    const QImage mended = makeCapPhoto(100, 100, qRgb(250, 210, 10));
    // The same picture added to an empty 100 x 100 library gives the signatures a newly added tile
    // would get, and ReplaceReadyPhoto must produce exactly those.
    auto fresh = makeEmptyLibrary(dir.filePath(QStringLiteral("fresh")), 100, 100);
    const QString photo = dir.filePath(QStringLiteral("cap_001.png"));
    ASSERT_TRUE(mended.save(photo));
    ASSERT_TRUE(fresh->AddImgFile2(photo));

    lib->ReplaceReadyPhoto(1, mended);
    EXPECT_TRUE(sameSignatures(lib->items[1], fresh->items[0]));
    EXPECT_TRUE(sameSignatures(lib->items[0], tile0));
    EXPECT_EQ(QImage(lib->GetFullName(1)).convertToFormat(QImage::Format_ARGB32).pixel(50, 50),
              mended.pixel(50, 50));

    // The stored library changed in tile 1's signatures only.
    auto reloaded = std::make_unique<TTilelib>();
    // A separate load from disk shows the new signatures were saved to the library file, not only
    // changed in memory.
    reloaded->LoadTilelib(libFile);
    EXPECT_TRUE(sameSignatures(reloaded->items[1], fresh->items[0]));
    QByteArray after = readWholeFile(libFile);
    ASSERT_EQ(after.size(), before.size());
    // This is the byte offset of tile 1's signatures in the file: the start of items, plus one
    // whole TTileItem for tile 0, plus ICinfo's offset within an item. The test treats the file as
    // laid out like TTilelibData.
    const qint64 sig1 = offsetof(TTilelibData, items) + sizeof(TTileItem) + offsetof(TTileItem, ICinfo);
    // Copying the old bytes back over that range must give the old file, which proves nothing
    // outside tile 1's signatures changed.
    after.replace(sig1, sizeof tile0.ICinfo, before.mid(sig1, sizeof tile0.ICinfo));
    EXPECT_EQ(after, before);
    EXPECT_EQ(entriesOf(lib->rootPath()).size(), 4);  // imagelib.dat, photos, source, ready: no leftovers
    // Three ready files remain, so the new picture took the old file's place rather than adding a
    // file.
    EXPECT_EQ(entriesOf(joinPath(lib->rootPath(), QStringLiteral("ready"))).size(), 3);
}

TEST(ReplaceReadyPhoto, OtherSizesAreCutToTheTileAndForeignFilesAreLeftAlone)
{
    QTemporaryDir dir;
    auto lib = makeFilledLibrary(dir.filePath(QStringLiteral("lib")), 2, 50, 60);
    const QString libFile = TileLibFileName(lib->rootPath());
    // A stored library whose tile 0 carries another name is not this tile's store.
    auto other = std::make_unique<TTilelib>();
    // A second copy of the library saves its file with tile 0 renamed, so the file on disk no
    // longer matches lib's tile 0 by name.
    other->LoadTilelib(libFile);
    other->items[0].FileName.assign(QStringLiteral("elsewhere.png"));
    other->SaveTilelib();
    const QByteArray stored = readWholeFile(libFile);

    // The 160 x 80 picture must come out as a 50 x 50 ready picture, and the library file, which
    // no longer matches this tile, must stay byte for byte as saved.
    lib->ReplaceReadyPhoto(0, makeCapPhoto(160, 80, qRgb(10, 10, 250)));
    EXPECT_EQ(QImage(lib->GetFullName(0)).size(), QSize(50, 50));
    EXPECT_EQ(readWholeFile(libFile), stored);
}

TEST(ReplaceReadyPhoto, FailureNamesTheFileAndKeepsTheSignatures)
{
    QTemporaryDir dir;
    auto lib = makeFilledLibrary(dir.filePath(QStringLiteral("lib")), 2, 50, 60);
    const TTileItem tile1 = lib->items[1];
    const QByteArray stored = readWholeFile(TileLibFileName(lib->rootPath()));
    const QImage picture = makeCapPhoto(50, 50, qRgb(0, 0, 0));

    // Index 2 is past the library's two tiles. The error names the library file and contains
    // "outside".
    expectFileError([&] { lib->ReplaceReadyPhoto(2, picture); }, TileLibFileName(lib->rootPath()), "outside");
    // The ready photo's place is taken by a folder: it cannot be written.
    const QString ready = lib->GetFullName(1);
    ASSERT_TRUE(QFile::remove(ready));
    // A folder with the ready picture's name makes the write fail. The error must name that path,
    // and the signatures in memory and on disk must stay as they were.
    ASSERT_TRUE(QDir().mkpath(ready));
    expectFileError([&] { lib->ReplaceReadyPhoto(1, picture); }, ready);
    EXPECT_TRUE(sameSignatures(lib->items[1], tile1));
    EXPECT_EQ(readWholeFile(TileLibFileName(lib->rootPath())), stored);
}

TEST(ShareTileSignatures, OnlyTheSameLibraryHoldingTheSameTileFollows)
{
    QTemporaryDir dir;
    auto edited = makeFilledLibrary(dir.filePath(QStringLiteral("lib")), 2, 40, 50);
    auto project = std::make_unique<TTilelib>();
    // project is loaded from the edited library's own file, while copy is a separate library in
    // another folder whose tiles have the same names.
    project->LoadTilelib(TileLibFileName(edited->rootPath()));
    auto copy = makeFilledLibrary(dir.filePath(QStringLiteral("copy")), 2, 40, 50);  // same names, other folder
    edited->ReplaceReadyPhoto(1, makeCapPhoto(40, 40, qRgb(240, 240, 240)));

    // Matching names are not enough: the library in another folder is refused, and its signatures
    // stay different.
    EXPECT_FALSE(ShareTileSignatures(*edited, 1, *copy));
    EXPECT_FALSE(sameSignatures(copy->items[1], edited->items[1]));
    project->items[0].FileName.assign(QStringLiteral("renamed.png"));
    EXPECT_FALSE(ShareTileSignatures(*edited, 0, *project));
    // Both a renamed tile and an index past the two tiles are refused.
    EXPECT_FALSE(ShareTileSignatures(*edited, 5, *project));
    // Only the same library holding the same name at that index receives the edited tile's
    // signatures.
    EXPECT_TRUE(ShareTileSignatures(*edited, 1, *project));
    EXPECT_TRUE(sameSignatures(project->items[1], edited->items[1]));
}

TEST(LibraryLines, TileListRowsAndPictures)
{
    // Rows are numbered from one, so index 4 shows as 5. The number is right-aligned in three
    // characters and followed by a colon and four spaces.
    EXPECT_EQ(TileListText(4, QStringLiteral("Red Cap.jpg")), QStringLiteral("  5:    Red Cap.jpg"));
    EXPECT_EQ(TileListText(98, QStringLiteral("x.png")), QStringLiteral(" 99:    x.png"));
    EXPECT_EQ(TileListText(398, QStringLiteral("x.png")), QStringLiteral("399:    x.png"));

    QTemporaryDir dir;
    const QString photo = writeCapPhoto(dir.path(), QStringLiteral("wide.jpg"), 400, 200, qRgb(200, 0, 0));
    // The 400 x 200 photo is fitted into 32 x 32 with its shape kept, so it fills 32 x 16 and
    // leaves white bands above and below; y = 2 lies in the top band.
    const QImage thumb = TileListPicture(photo);
    ASSERT_EQ(thumb.size(), QSize(32, 32));
    EXPECT_EQ(thumb.pixel(16, 2), qRgb(255, 255, 255));  // fitted: white above the wide photo
    EXPECT_NE(thumb.pixel(16, 16), qRgb(255, 255, 255));
    // A missing photo still gives a 32 x 32 picture, white at its centre, instead of failing.
    const QImage missing = TileListPicture(dir.filePath(QStringLiteral("gone.jpg")));
    EXPECT_EQ(missing.size(), QSize(32, 32));
    EXPECT_EQ(missing.pixel(16, 16), qRgb(255, 255, 255));
}

TEST(LibraryLines, BrowserDetailsWithSizeUnitAndLocale)
{
    TtileLibCfg cfg{};
    cfg.Widthf = 2.5f;
    cfg.Heightf = 2.5f;
    struct Case {
        int unit;
        QLocale locale;
        QString text;
    };
    const Case cases[] = {
        {kLibUnitInch, QLocale::c(), "Tile Size: 2.50x2.50 inch"},
        {kLibUnitMm, QLocale::c(), "Tile Size: 2.50x2.50 mm"},
        {7, QLocale::c(), "Tile Size: 2.50x2.50"},
        {kLibUnitInch, QLocale(QLocale::German), "Tile Size: 2,50x2,50 inch"},
    };
    for (const Case& c : cases) {
        cfg.SizeUnit = c.unit;
        EXPECT_EQ(TileSizeText(cfg, c.locale), c.text);
    }

    QTemporaryDir dir;
    auto lib = makeFilledLibrary(dir.filePath(QStringLiteral("lib")), 3, 40, 50);
    const QString folder = dir.filePath(QStringLiteral("lib"));
    const LibraryDetails d = ReadLibraryDetails(folder, QLocale::c());
    EXPECT_EQ(d.name, QStringLiteral("Tile Lib Name: Test Lib"));
    EXPECT_EQ(d.path, QStringLiteral("Tile Lib path: ") + folder);
    EXPECT_EQ(d.count, QStringLiteral("Tile Count: 3"));
    EXPECT_EQ(d.size, QStringLiteral("Tile Size: 0.20x0.20 inch"));
    // A folder with no library gives N/A for the name and a count of 0.
    const LibraryDetails none = ReadLibraryDetails(dir.filePath(QStringLiteral("nothing")), QLocale::c());
    EXPECT_EQ(none.name, QStringLiteral("Tile Lib Name: N/A"));
    EXPECT_EQ(none.count, QStringLiteral("Tile Count: 0"));
}
