// corvane-cli with the builder's stock: counts shown, set, imported and exported; a mosaic made
// within them, its cells left empty or filled from caps not counted; the buy list of the project.
#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#include "support/photo_fixtures.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

CliRun cli(const QStringList& args, const QString& userDir)
{
    return runCli(QStringLiteral(CORVANE_CLI), args, userDir);
}

// A library of four caps in dir/caps.
QString fourCapLibrary(const QTemporaryDir& dir)
{
    const QString lib = dir.filePath("caps");
    const QString user = dir.filePath("user");
    EXPECT_EQ(cli({"library", "create", lib, "--name", "Caps", "--width", "1", "--height", "1", "--unit", "inch", "--dpi",
                   "60"}, user).code, 0);
    EXPECT_EQ(cli(QStringList{"library", "add", lib} + writeCapPhotos(dir.filePath("photos"), 4, 80, 80), user).code, 0);
    return lib;
}

}  // namespace

TEST(CliStock, LibraryStockShowsSetsImportsAndExportsAllOrNothing)
{
    QTemporaryDir dir;
    const QString user = dir.filePath("user");
    const QString lib = fourCapLibrary(dir);

    CliRun r = cli({"library", "stock", lib, "--json"}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["countedCaps"].toInt(), 0);
    EXPECT_TRUE(r.json()["stock"].toArray()[0].toObject()["count"].isNull());

    r = cli({"library", "stock", lib, "--set", "cap_000.png=3", "--set", "cap_002.png=1200", "--json"}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["pieces"].toInt(), 1203);
    EXPECT_EQ(readWholeFile(lib + "/stock.csv"), QByteArray("file,count\r\ncap_000.png,3\r\ncap_002.png,1200\r\n"));
    r = cli({"library", "stock", lib}, user);
    EXPECT_TRUE(r.out.contains("4 caps, 1,203 pieces in stock")) << r.out.toStdString();

    // An import takes its rows over; --set NAME= makes a cap not counted again; --export writes the result.
    writeWholeFile(dir.filePath("more.csv"), "file,count\ncap_001.png,7\ncap_000.png,5\n");
    r = cli({"library", "stock", lib, "--import", dir.filePath("more.csv"), "--set", "cap_002.png=", "--export",
             dir.filePath("out.csv"), "--json"}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray expected("file,count\r\ncap_000.png,5\r\ncap_001.png,7\r\n");
    EXPECT_EQ(readWholeFile(lib + "/stock.csv"), expected);
    EXPECT_EQ(readWholeFile(dir.filePath("out.csv")), expected);

    // Failures name what is wrong and change nothing; wrong usage exits 2.
    writeWholeFile(dir.filePath("bad.csv"), "file,count\ncap_001.png,1\ncap_009.png,2\n");
    struct Case {
        QStringList args;
        int code;
        const char* inError;
    };
    const Case cases[] = {
        {{"--import", dir.filePath("bad.csv")}, 1, "bad.csv: line 3: the library has no cap \"cap_009.png\""},
        {{"--set", "cap_001.png=2", "--set", "nope.png=1"}, 1, "no cap \"nope.png\""},
        {{"--set", "cap_001.png=-4"}, 2, "--set cap_001.png=-4"},
        {{"--set", "cap_001.png"}, 2, "--set needs NAME=N"},
    };
    for (const Case& c : cases) {
        r = cli(QStringList{"library", "stock", lib} + c.args, user);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inError))) << r.err.toStdString();
        EXPECT_EQ(readWholeFile(lib + "/stock.csv"), expected);
    }
}

TEST(CliStock, MosaicWithinTheStockThenTheBuyListOfItsProject)
{
    QTemporaryDir dir;
    const QString user = dir.filePath("user");
    const QString lib = fourCapLibrary(dir);
    ASSERT_EQ(cli({"library", "stock", lib, "--set", "cap_000.png=5", "--set", "cap_001.png=4"}, user).code, 0);
    const QStringList mosaic{"mosaic", "--library", lib, "--cols", "6", "--rows", "5", "--seed", "4", "--stock", "--json"};

    // 9 pieces for 30 cells: the rest stays empty, and the project remembers its stock.
    CliRun r = cli(mosaic + QStringList{"--project", dir.filePath("proj")}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QJsonObject stock = r.json()["stock"].toObject();
    EXPECT_EQ(r.json()["filledCells"].toInt(), 9);
    EXPECT_EQ(stock["pieces"].toInt(), 9);
    EXPECT_EQ(stock["emptyCells"].toInt(), 21);
    EXPECT_EQ(readWholeFile(dir.filePath("proj/stocklimits.csv")), readWholeFile(lib + "/stock.csv"));
    r = cli(mosaic.mid(0, mosaic.size() - 1) + QStringList{"--out", dir.filePath("m.png")}, user);
    EXPECT_TRUE(r.out.contains("21 cells left empty: 9 pieces in stock for 30 cells")) << r.out.toStdString();

    // Filling the rest from the two caps not counted leaves none empty.
    r = cli(mosaic + QStringList{"--fill-rest", "--out", dir.filePath("m.png")}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["filledCells"].toInt(), 30);
    EXPECT_EQ(r.json()["stock"].toObject()["cellsWithUncountedCaps"].toInt(), 21);

    // The buy list: every short cap, with the pieces the unlimited mosaic wants beyond the stock.
    r = cli({"shortage", dir.filePath("proj"), "--csv", dir.filePath("short.csv"), "--xlsx", dir.filePath("short.xlsx"),
             "--json"}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray caps = r.json()["caps"].toArray();
    ASSERT_FALSE(caps.isEmpty());
    int needed = 0, shortPieces = 0;
    for (const QJsonValue& v : caps) {
        const QJsonObject cap = v.toObject();
        needed += cap["needed"].toInt();
        shortPieces += cap["short"].toInt();
        const int owned = cap["owned"].isNull() ? 0 : cap["owned"].toInt();
        EXPECT_EQ(cap["short"].toInt(), std::max(0, cap["needed"].toInt() - owned));
    }
    EXPECT_EQ(needed, 30);
    EXPECT_EQ(r.json()["shortPieces"].toInt(), shortPieces);
    EXPECT_GE(shortPieces, 21);
    EXPECT_TRUE(readWholeFile(dir.filePath("short.csv")).startsWith("Tile ID,File Name,Needed,Owned,Short,Improvement,Substitutes\r\n"));
    EXPECT_GT(QFileInfo(dir.filePath("short.xlsx")).size(), 0);

    // A project made without stock limits has no shortage to report.
    ASSERT_EQ(cli({"mosaic", "--library", lib, "--cols", "6", "--rows", "5", "--project", dir.filePath("plain")}, user).code, 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("plain/stocklimits.csv")));
    r = cli({"shortage", dir.filePath("plain")}, user);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("not made with stock limits")) << r.err.toStdString();
    EXPECT_EQ(cli({"mosaic", "--fill-rest", "--out", dir.filePath("x.png")}, user).code, 2);
}
