// The tile picker's contents: scrolling and pressing the strip of cards, the texts of the cell
// information, the cards themselves, and tile photos decoded once at the size they are shown at.
#include "base/errors.h"
#include "core/tile_picker.h"
#include "core/tile_thumbnails.h"
#include "imaging/color_signature.h"
#include "support/qt_printers.h"
#include "support/photo_fixtures.h"
#include "support/render_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PickerStrip, ScrollRangeAndPressesFollowTheCardsShown)
{
    struct Scroll {
        int count, maximum, shown;
    };
    for (const Scroll& s : {Scroll{100, 5888, 50}, Scroll{50, 5888, 50}, Scroll{49, 5760, 49}, Scroll{5, 128, 5},
                            Scroll{4, 0, 4}, Scroll{3, -128, 3}, Scroll{0, -512, 0}}) {
        EXPECT_EQ(pickerScrollMaximum(s.count), s.maximum) << s.count;
        EXPECT_EQ(pickerCardsShown(s.count), s.shown) << s.count;
    }
    EXPECT_EQ(pickerMatchCaption(100), "Images Match the Cell: 50");
    EXPECT_EQ(pickerMatchCaption(7), "Images Match the Cell: 7");

    struct Press {
        double x;
        int position, count, entry;
    };
    const Press presses[] = {
        {10, 256, 100, 2},     // the bar at 256: the third card is at the left edge
        {0, 0, 100, 0},       {127.9, 0, 100, 0}, {128, 0, 100, 1}, {511, 0, 100, 3},
        {500, 5888, 100, 49},  // the last card shown
        {520, 5888, 100, -1},  // past it, though more candidates exist
        {300, 0, 3, 2},        {400, 0, 3, -1},   // past the last of three cards
        {-1, 0, 100, -1},      {10, 0, 0, -1},
    };
    for (const Press& p : presses)
        EXPECT_EQ(pickerEntryAt(p.x, p.position, p.count), p.entry) << p.x << " at " << p.position << " of " << p.count;
}

TEST(PickerTexts, PositionsAndColoursAsTheLabelsShowThem)
{
    EXPECT_EQ(pickerPositionText({12.5f, 30.0f}), "Pos: X 12.50 Y 30.00");
    EXPECT_EQ(pickerPositionText({1234.5f, -3.25f}), "Pos: X1234.50 Y -3.25");
    EXPECT_EQ(colourText(0xFFFF0000u), "R255 G0 B0");
    EXPECT_EQ(colourText(0x80102030u), "R16 G32 B48");
}

namespace {

// A 3 x 2 grid of cells of 10 units with four single-colour tile photos; cell (1, 0) holds tile 2.
struct PickerWorld {
    PickerWorld()
    {
        world.layOutGrid(3, 2, 10, 2, 136);
        for (const QRgb colour : {0xFFD03020u, 0xFF20B040u, 0xFF2040E0u, 0xFF8030C0u})
            addTilePhoto(*world.tilelib, colour, 64);
        TCell& cell = world.cell(1, 0);
        cell.TileID = 2;
        setCellColour(cell, 0xFF406080u);
        for (TColorInfo15& sample : cell.ICinfo.ci64) sample = cell.ICinfo.ci1;
    }
    RenderWorld world;
    TileThumbnails thumbnails;
};

}  // namespace

TEST(PickerCellInfo, ShowsTheCellsTileOverItsColoursWithItsFigures)
{
    PickerWorld p;
    const TCell& cell = p.world.cell(1, 0);
    const PickerCellInfo info = ShowPickerCellInfo(*p.world.project, *p.world.tilelib, {1, 0}, p.thumbnails);
    EXPECT_EQ(info.position, pickerPositionText(cell.CellCenterReal));
    EXPECT_EQ(info.colour, "R64 G96 B128");
    EXPECT_EQ(info.tile, "Tile ID: 2");
    const int diff = ColorInfoDiff64(cell.ICinfo, p.world.tilelib->items[2].ICinfo[0]);
    EXPECT_GT(diff, 0);
    EXPECT_EQ(info.caption, QStringLiteral("Current Diff= %1 R32 G64 B224").arg(diff));
    ASSERT_EQ(info.card.size(), QSize(128, 192));
    EXPECT_LE(colourDistance(info.card.pixel(64, 64), 0xFF2040E0u), 2) << "the tile's photo on top";
    EXPECT_LE(colourDistance(info.card.pixel(32, 160), 0xFF406080u), 2) << "the cell's colour below";

    // A cell without a tile shows its colours and no difference.
    const PickerCellInfo empty = ShowPickerCellInfo(*p.world.project, *p.world.tilelib, {0, 1}, p.thumbnails);
    EXPECT_EQ(empty.tile, "Tile ID: -1");
    EXPECT_TRUE(empty.caption.isEmpty());
    EXPECT_EQ(qAlpha(empty.card.pixel(64, 64)), 0);
    EXPECT_THROW(ShowPickerCellInfo(*p.world.project, *p.world.tilelib, {3, 0}, p.thumbnails), CorvaneError);
}

TEST(PickerStrip, CardsOfTheCandidatesSideBySideAndTheScrolledView)
{
    PickerWorld p;
    TGoodTileList candidates;
    candidates.clear();
    for (const int tile : {3, 0, 2}) candidates.TryAddTile_R(tile, 0, 10);
    const QImage strip = BuildPickerStrip(*p.world.tilelib, candidates, p.thumbnails);
    ASSERT_EQ(strip.size(), QSize(6400, 192));
    EXPECT_LE(colourDistance(strip.pixel(64, 64), 0xFF8030C0u), 2);
    EXPECT_LE(colourDistance(strip.pixel(128 + 64, 64), 0xFFD03020u), 2);
    EXPECT_LE(colourDistance(strip.pixel(256 + 64, 64), 0xFF2040E0u), 2);
    EXPECT_EQ(strip.pixel(384 + 64, 64), 0xFFFFFFFFu) << "no card past the candidates";
    EXPECT_EQ(strip.pixel(6399, 191), 0xFFFFFFFFu);

    const QImage view = ShowPickerStrip(strip, 256);
    ASSERT_EQ(view.size(), QSize(512, 192));
    EXPECT_EQ(view.pixel(64, 64), strip.pixel(256 + 64, 64));
    EXPECT_EQ(ShowPickerStrip(strip, 5888).pixel(511, 100), strip.pixel(6399, 100));
}

TEST(TileThumbnails, EachPhotoIsDecodedOnceAtTheSizeItIsShownAt)
{
    QTemporaryDir folder;
    auto lib = makeFilledLibrary(folder.path(), 3, 500, 500);  // ready photos of 500 x 500
    TileThumbnails thumbnails;

    EXPECT_EQ(thumbnails.photo(*lib, 0, kCardPhotoSide).size(), QSize(128, 128));
    EXPECT_EQ(thumbnails.card(*lib, 0).size(), QSize(128, 192));
    EXPECT_EQ(thumbnails.decoded(), 1) << "the card reuses the photo";
    EXPECT_EQ(thumbnails.penIcon(*lib, 0).size(), QSize(32, 32));
    EXPECT_EQ(thumbnails.photo(*lib, 0, kPenIconSide).size(), QSize(32, 32));
    EXPECT_EQ(thumbnails.decoded(), 2) << "the pen's size is decoded apart";
    for (int t = 0; t < 3; ++t) thumbnails.penIcon(*lib, t);
    EXPECT_EQ(thumbnails.decoded(), 4);
    EXPECT_EQ(thumbnails.penIcon(*lib, 1).pixel(0, 0) | 0xFF000000u, thumbnails.penIcon(*lib, 1).pixel(0, 0));

    // A photo replaced on disk (the crop window mends ready photos) is decoded again.
    writeCapPhoto(QDir(lib->rootPath()).filePath(QStringLiteral("ready")), lib->items[1].FileName.str(), 300, 200,
                  0xFF000000u);
    EXPECT_EQ(thumbnails.photo(*lib, 1, kPenIconSide).size(), QSize(32, 21));
    EXPECT_EQ(thumbnails.decoded(), 5);

    // A photo that cannot be read shows as an empty picture; a tile outside the library is an error.
    QFile::remove(lib->GetFullName(2));
    EXPECT_TRUE(thumbnails.photo(*lib, 2, kCardPhotoSide).isNull());
    EXPECT_EQ(thumbnails.penIcon(*lib, 2).pixel(16, 16), 0xFFFFFFFFu);
    EXPECT_THROW(thumbnails.photo(*lib, 3, kCardPhotoSide), CorvaneError);
}
