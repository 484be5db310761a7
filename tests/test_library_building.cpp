// Adding photos to a library: the ready picture, the 13 signatures, the files written and the
// files not written when something fails; and the preview picture.
#include "core/core_state.h"
#include "base/errors.h"
#include "imaging/bitmap_ops.h"
#include "imaging/color_signature.h"
#include "support/file_fixtures.h"
#include "support/photo_fixtures.h"
#include "tilelib/tile_library.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Compares the two signatures byte for byte over the whole struct, so any differing byte, padding
// included, makes them unequal.
bool sameSignature(const TimgColorInfo& a, const TimgColorInfo& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Exact comparison of a sample's packed colour and its three Lab values; the floats are compared
// with ==, so only samples computed by the same steps match.
bool sameSample(const TColorInfo15& a, const TColorInfo15& b)
{
    return a.rgb == b.rgb && a.Lab.X == b.Lab.X && a.Lab.Y == b.Lab.Y && a.Lab.Z == b.Lab.Z;
}

// Every entry of a folder, temporary files included.
QStringList entriesOf(const QString& folder)
{
    // The dot entries are left out, so an empty folder gives an empty list and a list can be
    // compared with the exact names expected.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Channels within `tolerance` of each other (for JPEG pixels).
bool near(QRgb a, QRgb b, int tolerance)
{
    // Alpha is ignored and each of red, green and blue may differ by up to tolerance; for example
    // qRgb(0, 176, 4) is near qRgb(0, 180, 0) at tolerance 8 but not at 3.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace

TEST(AddImgFile2, SquarePhotoGetsItsThirteenSignatures)
{
    // The temporary folder and everything written under it are removed when the test ends.
    QTemporaryDir dir;
    auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 500, 500);
    const QString photo = writeCapPhoto(dir.filePath(QStringLiteral("photos")), QStringLiteral("Red Cap.png"), 500, 500,
                                        qRgb(200, 30, 40));
    ASSERT_TRUE(lib->AddImgFile2(photo));
    ASSERT_EQ(lib->Count, 1);
    EXPECT_EQ(lib->items[0].FileName.str(), QStringLiteral("Red Cap.png"));
    EXPECT_EQ(readWholeFile(lib->GetsourceName(0)), readWholeFile(photo));  // the source is an unchanged copy

    // The ready picture is read back from disk, so the checks below are of what was written.
    const QImage ready(lib->GetFullName(0));
    ASSERT_EQ(ready.size(), QSize(500, 500));
    // As the checks below use it, index 1 holds the turn by 0 degrees, 2 the turn by 30 and 4 the
    // turn by 90, which fits steps of 30 degrees after index 0.
    const TimgColorInfo* sig = lib->items[0].ICinfo;
    EXPECT_TRUE(sameSignature(sig[1], sig[0]));  // a turn by 0 degrees changes nothing

    // A quarter turn keeps the whole-region colour and turns the grid clockwise.
    EXPECT_TRUE(sameSample(sig[4].ci1, sig[0].ci1));
    // Cell (row, col) of the turned grid must equal cell (7 - col, row) of the unturned one; for
    // example the unturned bottom-left cell (7, 0) lands at the top-left (0, 0), as a clockwise
    // quarter turn requires.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            EXPECT_TRUE(sameSample(sig[4].ci64[row * 8 + col], sig[0].ci64[(7 - col) * 8 + row]))
                << "grid cell " << row << "," << col;
    // This cell must differ after the turn, so the loop above cannot pass on a picture that looks
    // the same from every side.
    EXPECT_FALSE(sameSample(sig[4].ci64[1 * 8 + 6], sig[0].ci64[1 * 8 + 6]));  // the notch moved

    // 30 degrees: the ready picture turned into 683 x 683 with black corners. The stored signature
    // is read from a reduced copy turned, which moves a grid colour by a few levels at most where
    // the cap's edge crosses it.
    QImage turned = ready.convertToFormat(QImage::Format_ARGB32);
    // A 500 x 500 square turned by 30 degrees needs a side of 500 * (cos 30 + sin 30) = 500 *
    // 1.366, which is about 683.
    RotateBitmap(turned, 30);
    EXPECT_EQ(turned.size(), QSize(683, 683));
    EXPECT_EQ(turned.pixel(0, 0), 0xFF000000u);
    TimgColorInfo expected;
    // The signature starts from all zero bytes, so the comparison cannot depend on uninitialised
    // memory.
    std::memset(&expected, 0, sizeof expected);
    ReadImgColorInfo(turned, TRectF{0, 0, 683, 683}, expected);
    // worst is the largest single channel difference, and total is the sum over 64 cells times 3
    // channels, which is 192 values.
    int worst = 0, total = 0;
    for (int k = 0; k < 64; ++k) {
        const Trgba a = sig[2].ci64[k].rgba, b = expected.ci64[k].rgba;
        for (int d : {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) {
            worst = std::max(worst, d);
            total += d;
        }
    }
    // The mean difference per channel must stay under one level; for example a total of 150 gives
    // 150 / 192, about 0.78, and passes.
    EXPECT_LT(total / (64.0 * 3), 1.0);
    EXPECT_LE(worst, 8);
    EXPECT_LE(std::abs(sig[2].ci1.rgba.r - expected.ci1.rgba.r), 1);
    EXPECT_EQ(sig[2].ci64[0].rgb, 0xFF000000u);  // the black corner
    // Every turn is of the unturned picture: 12 distinct grids except the half turn pairs.
    EXPECT_FALSE(sameSignature(sig[2], sig[3]));
}

TEST(AddImgFile2, WidePhotoIsCutToItsCentre)
{
    QTemporaryDir dir;
    auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 500, 500);
    QImage wide(800, 400, QImage::Format_ARGB32);
    wide.fill(qRgb(220, 0, 0));
    // The green square spans x 200 to 599, which is exactly the centred 400 x 400 square of an
    // 800-wide picture, because (800 - 400) / 2 = 200.
    QPainter(&wide).fillRect(200, 0, 400, 400, QColor(0, 180, 0));
    QDir().mkpath(dir.filePath(QStringLiteral("photos")));
    const QString photo = dir.filePath(QStringLiteral("photos/wide.png"));
    ASSERT_TRUE(wide.save(photo));
    ASSERT_TRUE(lib->AddImgFile2(photo));

    const QImage ready(lib->GetFullName(0));
    ASSERT_EQ(ready.size(), QSize(500, 500));
    // Points near the left, right and bottom edges would pick up red if any of the photo outside
    // its centre square reached the ready picture.
    for (QPoint at : {QPoint(1, 1), QPoint(498, 250), QPoint(1, 498), QPoint(250, 250)})
        EXPECT_TRUE(near(ready.pixel(at), qRgb(0, 180, 0), 8)) << at.x() << "," << at.y();
    // 0xFF00B400 is opaque qRgb(0, 180, 0), since 180 is 0xB4, so the whole-region colour holds
    // pure green with no red mixed in.
    EXPECT_EQ(lib->items[0].ICinfo[0].ci1.rgb, 0xFF00B400u);
}

TEST(AddImgFile2, ReadyPhotoKeepsTheFormatOfItsName)
{
    QTemporaryDir dir;
    auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 120, 80);
    const QStringList photos = writeCapPhotos(dir.filePath(QStringLiteral("photos")), 1, 300, 300, QStringLiteral("JPG"));
    ASSERT_TRUE(lib->AddImgFile2(photos[0]));
    QImageReader reader(lib->GetFullName(0));
    EXPECT_EQ(reader.format(), "jpeg");
    // The ready picture takes the library's 120 x 80 tile size, not the photo's 300 x 300.
    EXPECT_EQ(reader.size(), QSize(120, 80));
}

TEST(AddImgFile2, StopsAt399Tiles)
{
    QTemporaryDir dir;
    auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 50, 50);
    const QStringList photos = writeCapPhotos(dir.filePath(QStringLiteral("photos")), 2, 60, 60);
    // Setting Count directly puts the library one tile below its limit of 399 without adding 398
    // photos.
    lib->Count = 398;
    ASSERT_TRUE(lib->AddImgFile2(photos[0]));
    EXPECT_EQ(lib->Count, 399);
    EXPECT_EQ(lib->items[398].FileName.str(), QStringLiteral("cap_000.png"));

    EXPECT_FALSE(lib->AddImgFile2(photos[1]));
    EXPECT_EQ(lib->Count, 399);
    // The slot past the limit keeps an empty name, and the next line shows no source copy was made
    // for the refused photo.
    EXPECT_EQ(lib->items[399].FileName.length, 0);
    EXPECT_FALSE(QFile::exists(lib->rootPath() + QStringLiteral("source/cap_001.png")));
}

TEST(AddImgFile2, UnreadablePictureAddsNothingAndLeavesNoCopy)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("lib"));
    auto lib = makeEmptyLibrary(root, 100, 100);
    const QStringList photos = writeCapPhotos(dir.filePath(QStringLiteral("photos")), 1, 100, 100);
    ASSERT_TRUE(lib->AddImgFile2(photos[0]));
    // items[1] is the first free slot after one add. It is copied so that a failed add can be
    // shown to leave even that slot unchanged.
    const TTileItem itemBefore = lib->items[1];

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The cases are a file whose first bytes are a PNG header but whose body is not a picture, an
    // empty file, and text under a picture name. Each must fail with "cannot be read", while
    // "cannot be opened" is for the missing path below.
    const Case cases[] = {
        {"broken.png", QByteArray("\x89PNG\r\n\x1a\n not really a picture", 30)},
        {"empty.jpg", QByteArray()},
        {"text.bmp", QByteArray("hello")},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeWholeFile(path, c.bytes);
        expectFileError([&] { lib->AddImgFile2(path); }, path, QStringLiteral("cannot be read"));
        EXPECT_EQ(lib->Count, 1);
        EXPECT_EQ(std::memcmp(&lib->items[1], &itemBefore, sizeof itemBefore), 0);
        // Only the first photo's files remain in source and ready, hidden entries included, so a
        // failed add leaves no copy or temporary file behind.
        EXPECT_EQ(entriesOf(root + QStringLiteral("/source")), QStringList{QStringLiteral("cap_000.png")}) << c.name;
        EXPECT_EQ(entriesOf(root + QStringLiteral("/ready")), QStringList{QStringLiteral("cap_000.png")}) << c.name;
    }
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    expectFileError([&] { lib->AddImgFile2(missing); }, missing, QStringLiteral("cannot be opened"));
    EXPECT_EQ(lib->Count, 1);
}

TEST(AddImgFile2, AddingTheLibrarysOwnSourceCopyKeepsIt)
{
    QTemporaryDir dir;
    auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 100, 100);
    const QStringList photos = writeCapPhotos(dir.filePath(QStringLiteral("photos")), 1, 150, 150);
    ASSERT_TRUE(lib->AddImgFile2(photos[0]));
    const QByteArray source = readWholeFile(lib->GetsourceName(0));
    // The photo added is the library's own copy in its source folder, so the copy step reads and
    // writes the same name; the file must keep its bytes.
    ASSERT_TRUE(lib->AddImgFile2(lib->GetsourceName(0)));
    EXPECT_EQ(lib->Count, 2);
    EXPECT_EQ(readWholeFile(lib->GetsourceName(1)), source);
    EXPECT_TRUE(sameSignature(lib->items[1].ICinfo[5], lib->items[0].ICinfo[5]));
}

TEST(AddImgFile2, MissingLibraryFolderIsNamed)
{
    QTemporaryDir dir;
    auto lib = makeEmptyLibrary(dir.filePath(QStringLiteral("lib")), 100, 100);
    const QStringList photos = writeCapPhotos(dir.filePath(QStringLiteral("photos")), 1, 100, 100);
    const QString gone = dir.filePath(QStringLiteral("gone/"));
    // The root path is moved to a folder that was never created. The error must name that path,
    // and no tile is counted.
    lib->cfg.Rootpath.assign(gone);
    expectFileError([&] { lib->AddImgFile2(photos[0]); }, gone, QStringLiteral("does not exist"));
    EXPECT_EQ(lib->Count, 0);
}

TEST(BuildPreview, SevenTilesFillTheFirstRow)
{
    QTemporaryDir dir;
    auto lib = makeFilledLibrary(dir.filePath(QStringLiteral("lib")), 7);
    // As the checks below show, the preview is 1000 x 1000 and is laid out in cells of 100 pixels,
    // ten to a row, so 7 tiles fill cells 0 to 6 of the first row.
    lib->BuildPreview();
    const QImage preview(TileLibPreviewName(lib->rootPath()));
    ASSERT_EQ(preview.size(), QSize(1000, 1000));
    for (int col = 0; col < 10; ++col) {
        // The centre of cell col in the first row is at x = col * 100 + 50, y = 50.
        const QRgb centre = preview.pixel(col * 100 + 50, 50);
        if (col < 7)
            EXPECT_TRUE(near(centre, capColour(col), 24)) << "tile " << col << " " << std::hex << centre;
        else
            EXPECT_TRUE(near(centre, 0xFFFFFFFFu, 4)) << "empty cell " << col;
        // x = col * 100 + 2 falls in the white margin at the left of each cell, filled or not.
        EXPECT_TRUE(near(preview.pixel(col * 100 + 2, 50), 0xFFFFFFFFu, 4)) << "margin " << col;
    }
    // (50, 150) is the first cell of the second row and (950, 950) is the last cell; neither is
    // reached by 7 tiles.
    for (QPoint at : {QPoint(50, 150), QPoint(950, 950)}) EXPECT_TRUE(near(preview.pixel(at), 0xFFFFFFFFu, 4));

    // A ready photo that went missing leaves its cell white.
    QFile::remove(lib->GetFullName(2));
    lib->BuildPreview();
    EXPECT_TRUE(near(QImage(TileLibPreviewName(lib->rootPath())).pixel(250, 50), 0xFFFFFFFFu, 4));
}
