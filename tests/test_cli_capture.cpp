// corvane-cli library capture: a generated tray photo added to a library, with the JSON of every
// cap found, the preview picture, a dry run that adds nothing, and photos that cannot be read.
#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#include "support/gui_application.h"
#include "support/photo_fixtures.h"
#include "tilelib/tile_library.h"
#include "tray_photos.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString writeTray(const QString& path, int caps, int designs)
{
    TrayPhotoOptions o;
    o.width = 900;
    o.height = 600;
    o.caps = caps;
    o.designs = designs;
    o.seed = 501;
    writeWholeFile(path, PaintTrayPhoto(o).jpeg);
    return path;
}

}  // namespace

TEST(CliCapture, AddsOneTilePerDesignAndDescribesEveryCap)
{
    ensureGuiApplication();
    QTemporaryDir dir;
    const QString libDir = dir.filePath(QStringLiteral("lib"));
    makeEmptyLibrary(libDir, 200, 200)->SaveTilelib();
    const QString photo = writeTray(dir.filePath(QStringLiteral("tray.jpg")), 10, 0);
    const QString preview = dir.filePath(QStringLiteral("found.jpg"));

    const QString user = dir.filePath(QStringLiteral("user"));
    const CliRun dry = runCli(QStringLiteral(CORVANE_CLI), {QStringLiteral("library"), QStringLiteral("capture"), libDir, photo,
                                                           QStringLiteral("--dry-run"), QStringLiteral("--json")}, user);
    ASSERT_EQ(dry.code, 0) << dry.err.toStdString();
    EXPECT_EQ(ReadTileLibCount(TileLibFileName(libDir)), 0);

    const CliRun run = runCli(QStringLiteral(CORVANE_CLI), {QStringLiteral("library"), QStringLiteral("capture"), libDir, photo,
                                                           QStringLiteral("--preview"), preview, QStringLiteral("--json")}, user);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject result = run.json();
    const QJsonObject tray = result[QStringLiteral("photos")].toArray().at(0).toObject();
    const QJsonArray caps = tray[QStringLiteral("caps")].toArray();
    EXPECT_EQ(caps.size(), 10);
    for (const QJsonValue& c : caps) {
        const QJsonObject cap = c.toObject();
        EXPECT_GT(cap[QStringLiteral("radius")].toDouble(), 20);
        EXPECT_TRUE(cap[QStringLiteral("tile")].toString().startsWith(QStringLiteral("tray_cap_")));
        EXPECT_GE(cap[QStringLiteral("group")].toInt(), 1);
    }
    for (const char* channel : {"red", "green", "blue"})
        EXPECT_GT(tray[QStringLiteral("cast")].toObject()[QLatin1String(channel)].toDouble(), 0.5);
    const int added = result[QStringLiteral("added")].toInt();
    EXPECT_EQ(added, tray[QStringLiteral("groups")].toArray().size());
    EXPECT_EQ(ReadTileLibCount(TileLibFileName(libDir)), added);
    EXPECT_FALSE(QImage(preview).isNull());
}

TEST(CliCapture, BadPhotosAndOptionsAreRefused)
{
    QTemporaryDir dir;
    const QString libDir = dir.filePath(QStringLiteral("lib"));
    makeEmptyLibrary(libDir, 200, 200)->SaveTilelib();
    const QString notes = dir.filePath(QStringLiteral("notes.jpg"));
    writeWholeFile(notes, "no picture");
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
