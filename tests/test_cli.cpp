// corvane-cli as a user runs it: libraries made and filled, a mosaic made from the embedded
// defaults, a saved project drawn again, and the exit codes of mistakes and failures.
#include "support/cli_runner.h"
#include "support/photo_fixtures.h"

#include "tilelib/tile_library.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Forwards to runCli with the executable path given by CORVANE_CLI and userDir as the user folder,
// so tests sharing one userDir share what earlier runs installed there.
CliRun cli(const QStringList& args, const QString& userDir)
{
    return runCli(QStringLiteral(CORVANE_CLI), args, userDir);
}

// Mean absolute channel difference of two equally sized pictures.
double meanDifference(const QImage& a, const QImage& b)
{
    // Converting both to RGB32 leaves alpha out of the comparison.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // The divisor counts three channels per pixel, so a picture whose red is off by 3 everywhere
    // gives 1.0; b must be at least as large as a, whose size drives the loops.
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

TEST(Cli, LibraryCreateAddInfo)
{
    QTemporaryDir dir;
    const QString lib = dir.filePath("My Caps");
    // One inch at 100 dpi gives a tile 100 pixels wide, checked as widthPx below.
    CliRun r = cli({"library", "create", lib, "--name", "My Caps", "--width", "1", "--height", "1", "--unit", "inch",
                 "--dpi", "100", "--json"}, dir.filePath("user"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A new library file already has its full fixed size, whatever the tile count.
    EXPECT_EQ(QFileInfo(lib + "/imagelib.dat").size(), kTileLibFileSize);
    EXPECT_TRUE(QFileInfo(lib + "/preview.jpg").isFile());
    EXPECT_TRUE(QFileInfo(lib + "/source").isDir());
    EXPECT_EQ(r.json()["library"].toObject()["widthPx"].toInt(), 100);

    // An existing folder that holds anything is refused.
    EXPECT_EQ(cli({"library", "create", lib, "--name", "Again"}, dir.filePath("user")).code, 1);

    // Three photos plus a different photo with the same file name and a repeat of photos[0]: three
    // are added and the two repeated names are skipped.
    const QStringList photos = writeCapPhotos(dir.filePath("photos"), 3, 150, 120);
    QDir().mkpath(dir.filePath("other"));
    const QString sameName = writeCapPhoto(dir.filePath("other"), "cap_000.png", 150, 120, qRgb(1, 2, 3));
    r = cli(QStringList{"library", "add", lib} + photos + QStringList{sameName, photos[0], "--json"}, dir.filePath("user"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["added"].toArray().size(), 3);
    EXPECT_EQ(r.json()["skippedExisting"].toArray().size(), 2);  // a name already present is not added twice

    r = cli({"library", "info", lib, "--json"}, dir.filePath("user"));
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.json()["library"].toObject()["tiles"].toInt(), 3);
    EXPECT_EQ(r.json()["library"].toObject()["name"].toString(), "My Caps");
    r = cli({"library", "info", lib}, dir.filePath("user"));
    // The plain-text form prints the tile size with two decimals and its unit.
    EXPECT_TRUE(r.out.contains("Tile Size: 1.00x1.00 inch")) << r.out.toStdString();

    // An unreadable photo fails with its name, and the tiles added before stay.
    QFile bad(dir.filePath("photos/broken.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    r = cli({"library", "add", lib, bad.fileName()}, dir.filePath("user"));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("broken.jpg")) << r.err.toStdString();
    // The failed add leaves the count at the three tiles added earlier.
    EXPECT_EQ(cli({"library", "info", lib, "--json"}, dir.filePath("user")).json()["library"].toObject()["tiles"].toInt(), 3);
}

TEST(Cli, MosaicFromTheEmbeddedDefaultsThenRenderTheSavedProject)
{
    QTemporaryDir dir;
    const QString user = dir.filePath("user");
    // 12 columns by 10 rows gives 120 cells, every one of which is expected to be filled.
    CliRun r = cli({"mosaic", "--cols", "12", "--rows", "10", "--seed", "3", "--out", dir.filePath("m.png"), "--project",
                 dir.filePath("proj"), "--json"}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject j = r.json();
    EXPECT_EQ(j["cells"].toInt(), 120);
    EXPECT_EQ(j["filledCells"].toInt(), 120);
    // The first run in a fresh user folder reports unpacking the default library, whose ready
    // folder must then hold 335 files.
    EXPECT_TRUE(j.contains("firstRunInstalled"));
    for (const char* entry : {"Mosaic.Prj", "imagelib.dat", "ready", "mainimage.jpg", "MosaicPicture.jpg"})
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("proj/") + entry))) << entry;
    EXPECT_EQ(QDir(user + "/Tilelibs/VuviZez2019/ready").entryList(QDir::Files).size(), 335);

    // The same seed gives the same mosaic; the second run unpacks nothing.
    r = cli({"mosaic", "--cols", "12", "--rows", "10", "--seed", "3", "--out", dir.filePath("m2.png"), "--json"}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.json().contains("firstRunInstalled"));
    // Equal pictures pixel for pixel: the same seed and settings give the same mosaic.
    EXPECT_EQ(QImage(dir.filePath("m.png")), QImage(dir.filePath("m2.png")));

    // Drawing the saved project gives the picture saved with it (up to JPEG's loss).
    r = cli({"render", dir.filePath("proj"), "--out", dir.filePath("again.png")}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QImage again(dir.filePath("again.png")), saved(dir.filePath("proj/MosaicPicture.jpg"));
    // The sizes must match first, because meanDifference reads the second picture by the first
    // one's size.
    ASSERT_EQ(again.size(), saved.size());
    // The main picture is stored as JPEG, so the blended-in picture differs a little from the first render.
    EXPECT_LT(meanDifference(again, QImage(dir.filePath("m.png"))), 3.0);
    EXPECT_LT(meanDifference(again, saved), 3.0);

    // The tile-id view is only checked to exit cleanly.
    r = cli({"render", dir.filePath("proj"), "--out", dir.filePath("ids.png"), "--view", "tile-id"}, user);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
}

TEST(Cli, QualityOfASavedProjectAgreesWithTheMosaicsSummary)
{
    QTemporaryDir dir;
    const QString user = dir.filePath("user");
    // The matching choices are saved beside the project in Matching.ini, one key=value line each.
    CliRun r = cli({"mosaic", "--cols", "12", "--rows", "10", "--seed", "5", "--match", "look", "--dither-spread", "open",
                    "--project", dir.filePath("proj"), "--json"}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject made = r.json()["quality"].toObject();
    QFile matching(dir.filePath("proj/Matching.ini"));
    ASSERT_TRUE(matching.open(QIODevice::ReadOnly));
    EXPECT_EQ(matching.readAll(), QByteArray("match=look\ndither-spread=open\n"));

    r = cli({"quality", dir.filePath("proj"), "--json"}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject measured = r.json();
    for (const char* key : {"meanDE00", "p95DE00", "maxUsesPct", "distinctTiles", "confettiPct", "worst"})
        EXPECT_TRUE(made.contains(QLatin1String(key)) && measured.contains(QLatin1String(key))) << key;
    // Counts and shares are computed from the saved tile choices, so they must agree exactly; only
    // the colour errors may move.
    EXPECT_EQ(measured["distinctTiles"].toInt(), made["distinctTiles"].toInt());
    EXPECT_EQ(measured["maxUsesPct"].toDouble(), made["maxUsesPct"].toDouble());
    EXPECT_EQ(measured["confettiPct"].toDouble(), made["confettiPct"].toDouble());
    // The saved main picture is a JPEG of the one the mosaic was made from.
    EXPECT_GT(made["meanDE00"].toDouble(), 0.5);
    EXPECT_NEAR(measured["meanDE00"].toDouble(), made["meanDE00"].toDouble(), 1.0);
    const QJsonArray worst = measured["worst"].toArray();
    // The worst list holds 20 cells sorted by falling error, so its first entry is at least its
    // last and at least the 95th percentile.
    ASSERT_EQ(worst.size(), 20);
    EXPECT_GE(worst[0].toObject()["dE00"].toDouble(), worst[19].toObject()["dE00"].toDouble());
    EXPECT_GE(worst[0].toObject()["dE00"].toDouble(), measured["p95DE00"].toDouble());

    r = cli({"quality", dir.filePath("proj")}, user);
    EXPECT_TRUE(r.out.contains("CIEDE2000")) << r.out.toStdString();

    // The heat map: every filled cell in a colour between green and red, none left white.
    r = cli({"render", dir.filePath("proj"), "--out", dir.filePath("error.png"), "--view", "error", "--json"}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["quality"].toObject()["distinctTiles"].toInt(), made["distinctTiles"].toInt());
    const QImage heat(dir.filePath("error.png"));
    // With 12 columns and 10 rows, width / 24 and height / 20 land half a cell in from the corner,
    // at the centre of cell (0, 0).
    const QRgb centre = heat.pixel(heat.width() / 24, heat.height() / 20);  // the middle of cell (0, 0)
    // Red plus green above 150 with little blue means a green-to-red shade, where white would
    // carry blue 255.
    EXPECT_GT(qRed(centre) + qGreen(centre), 150);
    EXPECT_LT(qBlue(centre), 100);
    // Running quality without a project folder is a usage mistake and exits 2.
    EXPECT_EQ(cli({"quality"}, user).code, 2);
}

TEST(Cli, MistakesExitTwoAndFailuresExitOne)
{
    QTemporaryDir dir;
    const QString user = dir.filePath("user");
    struct Case {
        QStringList args;
        int code;
        const char* inError;
    };
    // Bad or missing arguments exit 2 and failures while working exit 1; stderr must name the
    // option, value or file at fault.
    const Case cases[] = {
        {{}, 2, "command"},
        {{"paint"}, 2, "unknown command"},
        {{"mosaic", "--out"}, 2, "--out needs a value"},
        {{"mosaic", "--cols", "500", "--out", "x.jpg"}, 2, "--cols"},
        {{"mosaic", "--frobnicate"}, 2, "unknown option"},
        {{"mosaic", "--match", "colour", "--out", "x.jpg"}, 2, "--match \"colour\""},
        {{"mosaic", "--dither-spread", "up", "--out", "x.jpg"}, 2, "--dither-spread \"up\""},
        {{"mosaic"}, 2, "--out"},
        {{"render", dir.filePath("nowhere"), "--out", dir.filePath("x.png")}, 1, "nowhere"},
        {{"mosaic", "--picture", dir.filePath("missing.jpg"), "--out", dir.filePath("x.jpg")}, 1, "missing.jpg"},
        {{"library", "info", dir.filePath("nolib")}, 1, "imagelib.dat"},
        {{"library", "frob"}, 2, "frob"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.args, user);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inError))) << r.err.toStdString();
        // Each error fits on at most two lines.
        EXPECT_EQ(r.err.count('\n') <= 2, true) << r.err.toStdString();
    }
    // Help for the program and for each command exits 0 with usage text on stdout.
    for (const QStringList& help : {QStringList{"--help"}, QStringList{"mosaic", "--help"}, QStringList{"library", "--help"},
                                    QStringList{"render", "--help"}}) {
        const CliRun r = cli(help, user);
        EXPECT_EQ(r.code, 0) << help.join(' ').toStdString();
        EXPECT_TRUE(r.out.contains("Usage")) << r.out.toStdString();
    }
}
