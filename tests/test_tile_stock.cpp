// The builder's stock beside a library: "stock.csv" read with every row checked, written whole,
// and a refused file changes nothing.
#include "base/errors.h"
#include "support/file_fixtures.h"
#include "tilelib/tile_library.h"
#include "tilelib/tile_stock.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Three caps in a folder, one with a comma in its name: enough to show order and quoting.
struct StockWorld {
    QTemporaryDir dir;
    std::unique_ptr<TTilelib> lib = std::make_unique<TTilelib>();

    StockWorld()
    {
        // Rootpath gets a trailing '/', and the three names fill the first three slots, leaving
        // Count at 3.
        lib->cfg.Rootpath.assign(dir.path() + QLatin1Char('/'));
        for (const char* name : {"red.jpg", "blue, dark.jpg", "green.png"})
            lib->items[lib->Count++].FileName.assign(QString::fromUtf8(name));
    }
    // The stock file sits in the library folder, named by TileStockFileName.
    QString stockFile() const { return TileStockFileName(dir.path()); }
};

}  // namespace

TEST(TileStock, SavedStockReadsBackInLibraryOrderWithNamesQuoted)
{
    StockWorld w;
    TileStock stock;
    // Counts are set out of library order, one by name and one by tile index, and red.jpg gets
    // none.
    stock.set(QStringLiteral("green.png"), 0);
    stock.setTile(*w.lib, 1, 12);
    SaveLibraryStock(stock, *w.lib);

    // Rows follow the library, not the order they were set in; the uncounted cap has none.
    EXPECT_EQ(readWholeFile(w.stockFile()), QByteArray("file,count\r\n\"blue, dark.jpg\",12\r\ngreen.png,0\r\n"));
    // Reading back gives an equal stock; a cap without a row reads as -1, while a count of 0 stays
    // 0 and still counts among countedCaps.
    const TileStock read = LoadLibraryStock(*w.lib);
    EXPECT_EQ(read, stock);
    EXPECT_EQ(read.countOfTile(*w.lib, 0), -1);
    EXPECT_EQ(read.countOfTile(*w.lib, 1), 12);
    EXPECT_EQ(read.countOfTile(*w.lib, 2), 0);
    EXPECT_EQ(read.totalPieces(), 12);
    EXPECT_EQ(read.countedCaps(), 2);
}

TEST(TileStock, NoFileMeansNothingCountedAndSpreadsheetFormsAreRead)
{
    StockWorld w;
    // A missing stock file loads as an empty stock, not an error.
    EXPECT_TRUE(LoadLibraryStock(*w.lib).isEmpty());

    // A byte-order mark, LF line ends, spaces around fields and blank lines, as spreadsheets leave them.
    writeWholeFile(w.stockFile(), QByteArray("\xEF\xBB\xBF" "file,count\n\n red.jpg , 3 \n\"green.png\",7\n\n"));
    const TileStock read = LoadLibraryStock(*w.lib);
    EXPECT_EQ(read.count(QStringLiteral("red.jpg")), 3);
    EXPECT_EQ(read.count(QStringLiteral("green.png")), 7);
    // blue has no row in the file, so it has no count at all.
    EXPECT_FALSE(read.count(QStringLiteral("blue, dark.jpg")).has_value());
}

// Each row is checked: header, field count, closing quote, a whole non-negative count, an exact
// name from the library and no duplicates; errors give the line number.
TEST(TileStock, BadFilesNameFileAndLineAndChangeNothing)
{
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"file,count\nred.jpg,-2\n", "line 2: count -2 of red.jpg is negative"},
        {"file,count\nred.jpg,3\ngreen.png,many\n", "line 3: count \"many\" of green.png is not a whole number"},
        {"file,count\nred.jpg,2.5\n", "line 2: count \"2.5\""},
        {"file,count\nred.jpg,\n", "line 2: count \"\""},
        {"file,count\nyellow.jpg,4\n", "line 2: the library has no cap \"yellow.jpg\""},
        {"file,count\nRED.JPG,4\n", "line 2: the library has no cap \"RED.JPG\""},
        {"file,count\nred.jpg,1\ngreen.png,2\nred.jpg,5\n", "line 4: red.jpg was already counted on line 2"},
        {"name,pieces\nred.jpg,1\n", "line 1: the first line must be \"file,count\""},
        {"", "line 1: the first line must be \"file,count\""},
        {"file,count\nred.jpg,1,extra\n", "line 2: 3 fields"},
        {"file,count\n\"red.jpg,1\n", "line 2: a quoted field is not closed"},
    };
    // Each case gets a fresh folder and a stock already in use that holds red.jpg at 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StockWorld w;
        TileStock inUse;
        inUse.set(QStringLiteral("red.jpg"), 9);
        writeWholeFile(w.stockFile(), QByteArray(c.text));
        // The assignment happens only if loading returns, so a refused file leaves inUse as it
        // was.
        expectFileError([&] { inUse = LoadLibraryStock(*w.lib); }, w.stockFile(), QString::fromUtf8(c.says));
        EXPECT_EQ(inUse.count(QStringLiteral("red.jpg")), 9);
        EXPECT_EQ(inUse.countedCaps(), 1);
        // A refused load also leaves the file's bytes alone.
        EXPECT_EQ(readWholeFile(w.stockFile()), QByteArray(c.text));
    }
}

TEST(TileStock, NegativeCountsAndForeignTilesAreRefusedWhenSet)
{
    StockWorld w;
    TileStock stock;
    stock.set(QStringLiteral("red.jpg"), 4);
    EXPECT_THROW(stock.set(QStringLiteral("red.jpg"), -1), CorvaneError);
    // Tile 3 is one past Count, so setTile refuses it.
    EXPECT_THROW(stock.setTile(*w.lib, 3, 1), CorvaneError);
    // Both refusals left red.jpg at 4.
    EXPECT_EQ(stock.count(QStringLiteral("red.jpg")), 4);
    // Setting nullopt removes the cap's count, leaving nothing counted.
    stock.set(QStringLiteral("red.jpg"), std::nullopt);
    EXPECT_TRUE(stock.isEmpty());
}

TEST(TileStock, WriteErrorsNameTheFile)
{
    StockWorld w;
    TileStock stock;
    stock.set(QStringLiteral("red.jpg"), 2);
    // A folder where the file should go, and a folder that does not exist.
    const QString blocked = QDir(w.dir.path()).filePath(QStringLiteral("blocked.csv"));
    // A folder at the file's path makes the write fail at the target itself.
    QDir().mkpath(blocked);
    const QString nowhere = QDir(w.dir.path()).filePath(QStringLiteral("no/such/stock.csv"));
    // Either way the error names the target and says it cannot be written.
    for (const QString& target : {blocked, nowhere})
        expectFileError([&] { WriteTileStock(stock, *w.lib, target); }, target, QStringLiteral("cannot be written"));
}
