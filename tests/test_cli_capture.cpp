// corvane-cli library capture: a generated tray photo added to a library, with the JSON of every
// cap found, the preview picture, a dry run that adds nothing, and photos that cannot be read.
#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#include "support/gui_application.h"
#include "support/photo_fixtures.h"
#include "tilelib/tile_library.h"
#include "tilelib/tile_stock.h"
#include "tray_photos.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Paints a synthetic tray photo holding `caps` caps, passes `designs` through to the painter, and
// writes the JPEG bytes to `path`. It returns `path` so a caller can build the photo argument in
// one expression.
QString writeTray(const QString& path, int caps, int designs)
{
    TrayPhotoOptions o;
    o.width = 900;
    o.height = 600;
    o.caps = caps;
    o.designs = designs;
    // The seed is fixed, so every run paints the same tray. That keeps the cap and group counts
    // checked below the same from run to run.
    o.seed = 501;
    writeWholeFile(path, PaintTrayPhoto(o).jpeg);
    return path;
}

// A saved empty library of 200 x 200 tiles and a user folder, in a temporary folder.
struct EmptyLibrary {
    // The constructor body runs after every member is initialised, so `libDir` already names a
    // folder inside `dir`. The library is saved there with no tiles, which is why the tests start
    // from a count of 0.
    EmptyLibrary()
    {
        ensureGuiApplication();
        makeEmptyLibrary(libDir, 200, 200)->SaveTilelib();
    }
    // `dir` must stay declared before `libDir` and `user`. Members are initialised in declaration
    // order, so the two path initialisers can call `dir.filePath` only because `dir` already
    // exists.
    QTemporaryDir dir;
    const QString libDir = dir.filePath(QStringLiteral("lib"));
    // Only a path. It is handed to runCli as the CLI's user folder, so runs never touch a real
    // one.
    const QString user = dir.filePath(QStringLiteral("user"));
};

}  // namespace

TEST(CliCapture, AddsOneTilePerDesignAndDescribesEveryCap)
{
    const EmptyLibrary world;
    const QTemporaryDir& dir = world.dir;
    const QString &libDir = world.libDir, &user = world.user;
    const QString photo = writeTray(dir.filePath(QStringLiteral("tray.jpg")), 10, 0);
    const QString preview = dir.filePath(QStringLiteral("found.jpg"));
    const CliRun dry = runCli(QStringLiteral(CORVANE_CLI), {QStringLiteral("library"), QStringLiteral("capture"), libDir, photo,
                                                           QStringLiteral("--dry-run"), QStringLiteral("--json")}, user);
    ASSERT_EQ(dry.code, 0) << dry.err.toStdString();
    EXPECT_EQ(ReadTileLibCount(TileLibFileName(libDir)), 0);

    const CliRun run = runCli(QStringLiteral(CORVANE_CLI), {QStringLiteral("library"), QStringLiteral("capture"), libDir, photo,
                                                           QStringLiteral("--preview"), preview, QStringLiteral("--json")}, user);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject result = run.json();
    // Only one photo was given, so the per-photo result sits at index 0 of "photos".
    const QJsonObject tray = result[QStringLiteral("photos")].toArray().at(0).toObject();
    const QJsonArray caps = tray[QStringLiteral("caps")].toArray();
    EXPECT_EQ(caps.size(), 10);
    for (const QJsonValue& c : caps) {
        const QJsonObject cap = c.toObject();
        EXPECT_GT(cap[QStringLiteral("radius")].toDouble(), 20);
        EXPECT_TRUE(cap[QStringLiteral("tile")].toString().startsWith(QStringLiteral("tray_cap_")));
        EXPECT_GE(cap[QStringLiteral("group")].toInt(), 1);
    }
    // Each colour channel of the photo's "cast" object must be above 0.5.
    for (const char* channel : {"red", "green", "blue"})
        EXPECT_GT(tray[QStringLiteral("cast")].toObject()[QLatin1String(channel)].toDouble(), 0.5);
    // One tile is added per design group. So "added" must equal the number of groups, and the
    // library file on disk must hold exactly that many tiles.
    const int added = result[QStringLiteral("added")].toInt();
    EXPECT_EQ(added, tray[QStringLiteral("groups")].toArray().size());
    EXPECT_EQ(ReadTileLibCount(TileLibFileName(libDir)), added);
    // --preview must have written a file that loads as an image.
    EXPECT_FALSE(QImage(preview).isNull());
}

// Caps of one design on the tray are pieces of one tile: they go into the library's stock.csv,
// and a design the library holds already gains them.
TEST(CliCapture, CountsEveryDesignIntoTheStockAndAddsToCapsTheLibraryHolds)
{
    const EmptyLibrary world;
    const QString &libDir = world.libDir, &user = world.user;
    const QString photo = writeTray(world.dir.filePath(QStringLiteral("tray.jpg")), 12, 4);
    const QString stockFile = TileStockFileName(libDir);
    // Every capture run uses --json; `extra` appends options such as --dry-run.
    auto capture = [&](const QStringList& extra) {
        return runCli(QStringLiteral(CORVANE_CLI), QStringList{QStringLiteral("library"), QStringLiteral("capture"), libDir, photo,
                                                               QStringLiteral("--json")} + extra, user);
    };
    // Reloads the library from disk and reads stock.csv against it. The counts then reflect what
    // the CLI process wrote.
    auto stockOnDisk = [&] {
        auto lib = std::make_unique<TTilelib>();  // too large for the stack
        lib->LoadTilelib(TileLibFileName(libDir));
        return ReadTileStock(stockFile, *lib);
    };

    // A stock file the library cannot take stops the capture before a cap is added.
    writeWholeFile(stockFile, "file,count\nnope.png,1\n");
    CliRun run = capture({});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("stock.csv: line 2"))) << run.err.toStdString();
    EXPECT_EQ(ReadTileLibCount(TileLibFileName(libDir)), 0);
    EXPECT_TRUE(QDir(libDir + QStringLiteral("/ready")).isEmpty());
    // Removing the bad file lets later runs start without a stock file. A dry run must then not
    // create one.
    QFile::remove(stockFile);
    ASSERT_EQ(capture({QStringLiteral("--dry-run")}).code, 0);
    EXPECT_FALSE(QFile::exists(stockFile));

    // Each group's tile is counted with the group's size.
    run = capture({});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject tray = run.json()[QStringLiteral("photos")].toArray().at(0).toObject();
    const int found = static_cast<int>(tray[QStringLiteral("caps")].toArray().size());
    EXPECT_GE(found, 10);
    QJsonArray groups = tray[QStringLiteral("groups")].toArray();
    EXPECT_LT(groups.size(), found);  // some caps share a design
    // `first` sums each tile's group counts from the first real capture. If two groups shared a
    // tile, its entry would hold both counts.
    std::map<QString, int> first;
    int caps = 0;
    for (const QJsonValue& v : groups) {
        const QJsonObject g = v.toObject();
        // The stock started empty, so each group's reported stock equals its own count.
        EXPECT_EQ(g[QStringLiteral("stock")].toInt(), g[QStringLiteral("count")].toInt());
        first[g[QStringLiteral("tile")].toString()] += g[QStringLiteral("count")].toInt();
        caps += g[QStringLiteral("count")].toInt();
    }
    EXPECT_EQ(caps, found);
    EXPECT_EQ(run.json()[QStringLiteral("pieces")].toInt(), found);
    TileStock stock = stockOnDisk();
    // One stock row per distinct tile, so countedCaps must equal the number of keys in `first`.
    EXPECT_EQ(stock.countedCaps(), static_cast<int>(first.size()));
    for (const auto& [tile, count] : first) EXPECT_EQ(stock.count(tile), count) << tile.toStdString();

    // The same caps photographed again: no new tile, every design's count grows by what it shows.
    run = capture({});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.json()[QStringLiteral("added")].toInt(), 0);
    // The same photo again doubles the pieces: if 11 caps were found, "pieces" becomes 22 and the
    // stock's total matches.
    EXPECT_EQ(run.json()[QStringLiteral("pieces")].toInt(), 2 * found);
    stock = stockOnDisk();
    EXPECT_EQ(stock.totalPieces(), 2 * found);
    groups = run.json()[QStringLiteral("photos")].toArray().at(0).toObject()[QStringLiteral("groups")].toArray();
    // `expected` starts from the first run's totals and adds this run's group counts. Each group's
    // reported stock must be that running total for its tile.
    std::map<QString, int> expected = first;
    for (const QJsonValue& v : groups) expected[v.toObject()[QStringLiteral("tile")].toString()] += v.toObject()[QStringLiteral("count")].toInt();
    for (const QJsonValue& v : groups) {
        const QString tile = v.toObject()[QStringLiteral("tile")].toString();
        EXPECT_EQ(v.toObject()[QStringLiteral("stock")].toInt(), expected[tile]) << tile.toStdString();
    }
    for (const auto& [tile, count] : expected) EXPECT_EQ(stock.count(tile), count) << tile.toStdString();
}

// Builds its own empty library without EmptyLibrary. Every refused run must leave it at zero
// tiles.
TEST(CliCapture, BadPhotosAndOptionsAreRefused)
{
    QTemporaryDir dir;
    const QString libDir = dir.filePath(QStringLiteral("lib"));
    makeEmptyLibrary(libDir, 200, 200)->SaveTilelib();
    const QString notes = dir.filePath(QStringLiteral("notes.jpg"));
    // A .jpg name holding plain text, so it exists but is not a picture.
    writeWholeFile(notes, "no picture");
    // Unreadable or missing photos exit 1, bad option values or no photo at all exit 2. `says` is
    // text the error output must contain.
    struct Case {
        QStringList extra;
        int exitCode;
        QString says;
    } const cases[] = {
        {{notes}, 1, QStringLiteral("notes.jpg: not a picture")},
        {{dir.filePath(QStringLiteral("none.jpg"))}, 1, QStringLiteral("none.jpg: the photo does not exist")},
        {{notes, QStringLiteral("--reference"), QStringLiteral("1,2,3")}, 2, QStringLiteral("--reference")},
        {{}, 2, QStringLiteral("at least one photo")},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(QStringLiteral(CORVANE_CLI), QStringList{QStringLiteral("library"), QStringLiteral("capture"), libDir} + c.extra,
                                  dir.filePath(QStringLiteral("user")));
        EXPECT_EQ(run.code, c.exitCode) << c.says.toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    }
    EXPECT_EQ(ReadTileLibCount(TileLibFileName(libDir)), 0);
}
