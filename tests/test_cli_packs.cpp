// corvane-cli packs as a club publishing its caps would use it: a library and a pattern folder
// packed into a server folder, served over HTTP, listed, installed into a fresh user folder and
// used for a mosaic; and the exit codes of what goes wrong.
#include "support/cli_runner.h"
#include "support/file_fixtures.h"
#include "support/http_server.h"
#include "support/pack_fixtures.h"
#include "support/photo_fixtures.h"

#include "content/dlc_manager.h"
#include "content/ini_file.h"
#include "core/core_state.h"
#include "patterns/pattern.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs corvane-cli with its own user folder; `contentUrl` "" leaves CORVANE_CONTENT_URL unset.
CliRun cli(const QStringList& args, const QString& userDir, const QString& contentUrl = {})
{
    return runCli(QStringLiteral(CORVANE_CLI), args, userDir, {{QStringLiteral("CORVANE_CONTENT_URL"), contentUrl}});
}

// Serves every file of the pack folder `folder` under "dlc/dorv/".
void serveFolder(LoopbackHttpServer& server, const QString& folder)
{
    // Serves only the files at the folder's top level, reading their bytes at this moment. Files
    // written into the folder later are not served.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        server.setFile("/dlc/dorv/" + name, readWholeFile(QDir(folder).filePath(name)));
}

// Writes a default pattern file for each name, plus a 40 x 40 cap picture named after it with
// ".jpg" appended. A failed ASSERT returns only from this helper.
void writePatterns(const QString& folder, const QStringList& names)
{
    QDir().mkpath(folder);
    for (const QString& name : names) {
        SavePatternCfg(QDir(folder).filePath(name), DefaultPatternCfg());
        ASSERT_TRUE(makeCapPhoto(40, 40, capColour(1)).save(QDir(folder).filePath(name + ".jpg")));
    }
}

} // namespace

TEST(CliPacks, MakeServeListInstallAndUse)
{
    QTemporaryDir dir;
    makeFilledLibrary(dir.filePath("Club Caps"), 4, 60, 80);
    writePatterns(dir.filePath("Club Patterns"), {"club_a.pat", "club_b.pat"});
    const QString serveDir = dir.filePath("serve");
    const QString maker = dir.filePath("maker");

    // Each "packs make" is run with its own "maker" user folder, apart from the installing user.
    // The first make writes list version 1, and the library goes to the "Tilelibs" target.
    CliRun r = cli({"packs", "make", dir.filePath("Club Caps"), "--out", serveDir, "--name", "Club Caps", "--json"}, maker);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json()["listVersion"].toInt(), 1);
    EXPECT_EQ(r.json()["pack"].toObject()["target"].toString(), "Tilelibs");
    r = cli({"packs", "make", dir.filePath("Club Patterns"), "--out", serveDir}, maker);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Added pack \"Club Patterns\"")) << r.out.toStdString();
    // Packing the library again updates its entry and raises the version.
    r = cli({"packs", "make", dir.filePath("Club Caps"), "--out", serveDir, "--name", "Club Caps"}, maker);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const IniFile list = IniFile::load(QDir(serveDir).filePath("cld.txt"));
    EXPECT_EQ(list.intValue("Main", "ver", 0), 3);
    EXPECT_EQ(list.intValue("Main", "Count", 0), 2);
    EXPECT_EQ(list.value("Item0", "content"), "Club Caps.zip");
    EXPECT_EQ(list.intValue("Item0", "size", 0), QFileInfo(QDir(serveDir).filePath("Club Caps.zip")).size());
    EXPECT_EQ(list.value("Item1", "target"), "Patterns");

    LoopbackHttpServer server;
    // Served only after all three makes, so the list and archives are the final ones.
    serveFolder(server, serveDir);
    const QString user = dir.filePath("user");
    // A fresh user folder, so both packs are still "Not Downloaded".
    r = cli({"packs", "list", "--server", server.baseUrl()}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Club Caps...............   Not Downloaded\nClub Patterns...............   Not Downloaded\n");

    r = cli({"packs", "install", "Club Caps", "--server", server.baseUrl(), "--json"}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.json()["installed"].toBool());
    EXPECT_EQ(r.json()["messages"].toArray().last().toString(), kMsgInstalled);
    // An installed library lands under the user folder's Tilelibs, in a folder named after the
    // pack.
    const QString library = QDir(user).filePath("Tilelibs/Club Caps");
    EXPECT_TRUE(QFileInfo(QDir(library).filePath("imagelib.dat")).isFile());
    r = cli({"packs", "install", "Club Patterns", "--server", server.baseUrl()}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(user).filePath("Patterns/club_b.pat")).isFile());
    EXPECT_TRUE(QFileInfo(QDir(user).filePath("Patterns/club_b.pat.jpg")).isFile());

    // The address from the environment; both packs are now present.
    r = cli({"packs", "list", "--json"}, user, server.baseUrl());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray packs = r.json()["packs"].toArray();
    ASSERT_EQ(packs.size(), 2);
    for (const auto& pack : packs) EXPECT_EQ(pack.toObject()["state"].toString(), "ready");

    // The installed library makes a mosaic.
    const QString picture = writeCapPhoto(dir.path(), "picture.png", 320, 240, capColour(7));
    // Proves the installed library is usable by building an 8 x 6 mosaic from it.
    r = cli({"mosaic", "--library", library, "--picture", picture, "--cols", "8", "--rows", "6", "--out",
             dir.filePath("m.png")}, user);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("m.png")).size() > 0);
}

TEST(CliPacks, ANameWithBlanksAtItsEndsReadsBackEqual)
{
    QTemporaryDir dir;
    writePatterns(dir.filePath("Spaced"), {"spaced.pat"});
    const QString serveDir = dir.filePath("serve");
    const CliRun r = cli({"packs", "make", dir.filePath("Spaced"), "--out", serveDir, "--name", "  Two Spaces "}, dir.filePath("maker"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The blanks at both ends of the name must survive the round trip through cld.txt.
    EXPECT_EQ(IniFile::load(QDir(serveDir).filePath("cld.txt")).value("Item0", "name"), "  Two Spaces ");
}

TEST(CliPacks, FailuresAndMistakes)
{
    QTemporaryDir dir;
    LoopbackHttpServer server;
    // Lists a pack whose target climbs out of the user's data folder; installing it must be
    // refused.
    server.setFile("/dlc/dorv/cld.txt", packListText(1, {{"Climber", "x.zip", "../../x", 10}}));
    server.setFile("/dlc/dorv/x.zip", zipBytes({{"a.txt", "a"}}));
    // An address on a port nothing listens on, so the list cannot be fetched.
    const QString down = QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort());
    QDir().mkpath(dir.filePath("empty"));
    struct Case {
        QStringList args;
        int code;
        QString says;
    } cases[] = {
        {{"packs", "list", "--server", down}, 1, kMsgNoList},
        {{"packs", "list"}, 1, "CORVANE_CONTENT_URL"},
        {{"packs", "install", "Nope", "--server", server.baseUrl()}, 1, "no pack named \"Nope\""},
        {{"packs", "install", "Climber", "--server", server.baseUrl()}, 1, "target \"../../x\" leaves the user's data folder"},
        {{"packs", "list", "--server", "ftp://somewhere/"}, 2, "--server"},
        {{"packs", "install", "--server", server.baseUrl()}, 2, "name of one pack"},
        {{"packs", "make", dir.filePath("empty"), "--out", dir.filePath("serve")}, 1, "neither a tile library"},
        {{"packs", "make", dir.filePath("empty")}, 2, "--out"},
        {{"packs", "fetch"}, 2, "unknown packs command"},
        {{"packs"}, 2, "list, install or make"},
    };
    // SCOPED_TRACE labels each failure with the case's arguments. The user folder is wiped before
    // each case, so no case sees what an earlier one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QString user = dir.filePath("user");
        QDir(user).removeRecursively();
        const CliRun r = cli(c.args, user);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // The make that failed for an empty folder must not have started a pack list in "serve".
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("serve/cld.txt")));
}
