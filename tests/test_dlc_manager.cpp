// The pack window's work without the window, against a real server on the loopback address: the
// list with its server messages and version rule, downloading and installing packs, and hostile
// lists and archives that must not write outside the user's data folder.
#include "support/file_fixtures.h"
#include "support/gui_application.h"
#include "support/http_server.h"
#include "support/pack_fixtures.h"

#include "content/archive_extract.h"
#include "content/dlc_install.h"
#include "content/dlc_manager.h"
#include "content/ini_file.h"
#include "core/core_state.h"
#include "base/errors.h"
#include "tilelib/tile_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Every test gets a fresh server, temporary root and paths, all built before SetUp runs; progress
// and told collect what each call reports so tests can compare them.
class DlcManager : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApplication(); }

    // LoadDlcList works on the fixture's paths, progress and tell; this form lets a test point it
    // at another server or at none.
    DlcListLoad load(const QString& serverUrl) { return LoadDlcList(serverUrl, paths, progress, tell); }
    DlcListLoad load() { return load(server.baseUrl()); }
    // An address on a port with nothing listening, for a server that is set but cannot be reached.
    QString downServer() const { return QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()); }
    QString listFile() const { return joinPath(paths.UserDLCPath, "dlc.lst"); }
    void serveList(const QByteArray& text) { server.setFile("/dlc/dorv/cld.txt", text); }
    // Serves `archive` as `content` and lists it as the only pack, in a list newer than the last.
    void servePack(const QString& name, const QString& content, const QByteArray& archive,
                   std::optional<QString> target = QStringLiteral("Tilelibs"), std::optional<qint64> size = {})
    {
        server.setFile("/dlc/dorv/" + content, archive);
        // Each call lists a version one higher than any served before in this test, so the list
        // counts as newer than the local one; the size defaults to the archive's exact length.
        serveList(packListText(++servedVersion, {{name, content, target, size.value_or(archive.size())}}));
    }
    int requestsFor(const QByteArray& target) const
    {
        int n = 0;
        // The bool adds 0 or 1, so this counts GETs whose target equals the percent-encoded path
        // exactly; HEAD probes are not counted.
        for (const auto& r : server.requests()) n += r.method == "GET" && r.target == target;
        return n;
    }
    // Files below the temporary root that are outside the user's data folder.
    QStringList filesOutsideUserFolder() const
    {
        QStringList outside;
        // A file counts as inside only when its path starts with user/, matching the user folder
        // the fixture places under the root.
        for (const QString& f : filesBelow(root.path()))
            if (!f.startsWith("user/")) outside << f;
        return outside;
    }

    LoopbackHttpServer server;
    qint64 servedVersion = 0;
    QTemporaryDir root;
    // paths is initialised from root, which works only because root is declared, and so
    // constructed, before it.
    CorePaths paths = CorePaths::startup(root.filePath("app"), root.filePath("user"));
    RecordingProgress progress;
    QStringList told;
    // Each message the code under test tells is appended to told, in order.
    DlcTell tell = [this](const QString& message) { told << message; };
};

} // namespace

TEST_F(DlcManager, WithoutAServerTheLocalListIsShownOrNothing)
{
    const QByteArray local = packListText(2, {{"Old Caps", "old.zip", "Tilelibs", 10}});
    struct Case {
        bool serverSet;
        bool hasLocal;
        QString message;
    } cases[] = {
        {true, false, kMsgNoList},
        {true, true, kMsgLocalOnly},
        {false, false, kMsgNoServerNoList},
        {false, true, kMsgNoServerLocal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Removing the list before each case keeps the cases apart; a local list is written only
        // where the case asks for one.
        QFile::remove(listFile());
        if (c.hasLocal) writeWholeFile(listFile(), local);
        told.clear();
        // An empty server string means no server is set at all, unlike downServer, which is set
        // but unreachable.
        const DlcListLoad r = load(c.serverSet ? downServer() : QString());
        // Exactly one message per case; the local list is shown when present, the load counts as
        // failed otherwise, and the file is neither deleted nor created.
        EXPECT_EQ(told, QStringList{c.message});
        EXPECT_EQ(r.shown, c.hasLocal);
        EXPECT_EQ(r.failed, !c.hasLocal);
        EXPECT_EQ(r.lines, c.hasLocal ? QStringList{"Old Caps...............   Not Downloaded"} : QStringList{});
        EXPECT_EQ(QFileInfo::exists(listFile()), c.hasLocal);
    }
}

TEST_F(DlcManager, ANewerServerListReplacesTheLocalOne)
{
    struct Case {
        std::optional<QByteArray> local;
        qint64 remoteVersion;
        QString shownPack;
    } cases[] = {
        {packListText(3, {{"Local", "l.zip", "Tilelibs", 1}}), 3, "Local"},
        {packListText(3, {{"Local", "l.zip", "Tilelibs", 1}}), 4, "Remote"},
        {packListText(5, {{"Local", "l.zip", "Tilelibs", 1}}), 4, "Local"},
        {std::nullopt, 1, "Remote"},
        {QByteArray("<html>not a list</html>"), 0, "Remote"},  // an unreadable local list is older than any
    };
    // Only a strictly newer remote version replaces the local list: equal or older keeps it, and a
    // missing or unreadable local list loses to any remote one, even version 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("remote %1 over %2").arg(c.remoteVersion).arg(c.local ? QString(c.local->left(14)) : "none").toStdString());
        QFile::remove(listFile());
        if (c.local) writeWholeFile(listFile(), *c.local);
        const QByteArray remote = packListText(c.remoteVersion, {{"Remote", "r.zip", "Patterns", 2}});
        serveList(remote);
        told.clear();
        const DlcListLoad r = load();
        EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
        ASSERT_EQ(r.list.count, 1);
        EXPECT_EQ(r.list.item[0].name, c.shownPack);
        // The local file holds the remote bytes exactly when the remote list is shown, otherwise
        // the local bytes unchanged.
        EXPECT_EQ(readWholeFile(listFile()), c.shownPack == "Remote" ? remote : *c.local);
        // The downloaded text stays in dlc.lst.tmp in every case, whether or not it replaced the
        // list.
        EXPECT_EQ(readWholeFile(joinPath(paths.UserDLCPath, "dlc.lst.tmp")), remote);  // left in place
    }
}

TEST_F(DlcManager, AServerTextThatIsNoListNeverReplacesTheLocalList)
{
    serveList("<!DOCTYPE html>\n<html><body>Wi-Fi login</body></html>\n");
    DlcListLoad r = load();
    EXPECT_TRUE(r.shown);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.list.count, 0);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(joinPath(paths.UserDLCPath, "dlc.lst.tmp") + ": line 1")) << told[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(listFile()));

    const QByteArray local = packListText(1, {{"Kept", "k.zip", "Tilelibs", 1}});
    writeWholeFile(listFile(), local);
    told.clear();
    // With a local list present the same bad server text still yields one message, but the local
    // list is shown unchanged and the load does not count as failed.
    r = load();
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.lines, QStringList{"Kept...............   Not Downloaded"});
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(readWholeFile(listFile()), local);
}

TEST_F(DlcManager, ALongListShowsItsFirst101Packs)
{
    QList<PackListItem> items;
    for (int i = 0; i < 130; ++i) items.append({QStringLiteral("P%1").arg(i), QStringLiteral("p%1.zip").arg(i), "Tilelibs", 1});
    serveList(packListText(1, items));
    const DlcListLoad r = load();
    // The 130 listed packs are held to the 101 shown, P0 to P100, and one message says how many
    // the list named.
    EXPECT_EQ(r.lines.size(), 101);
    EXPECT_EQ(r.lines.last(), "P100...............   Not Downloaded");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("names 130 packs; the first 101 are shown")) << told[0].toStdString();
}

TEST_F(DlcManager, ALibraryPackIsDownloadedInstalledAndListed)
{
    const QByteArray archive = libraryPackBytes("Club Caps", 3);
    servePack("Club Caps", "club caps.zip", archive);
    DlcListLoad r = load();
    ASSERT_EQ(r.lines, QStringList{"Club Caps...............   Not Downloaded"});

    // Fetched on this first install: installed, not already present, and only the installed
    // message told.
    DlcInstallResult done = DownloadAndInstallPack(r.list.item[0], paths, progress, tell);
    EXPECT_TRUE(done.installed);
    EXPECT_FALSE(done.alreadyDownloaded);
    EXPECT_EQ(done.line, "Club Caps...............   Ready");
    EXPECT_EQ(told, QStringList{kMsgInstalled});
    EXPECT_EQ(readWholeFile(joinPath(paths.UserDLCPath, "club caps.zip")), archive);
    // Transfer, then "Done", then the entries counted "k/n", then the bar is cleared.
    const qsizetype done_at = progress.labels.indexOf("Done");
    ASSERT_GE(done_at, 0);
    EXPECT_TRUE(progress.labels.mid(0, done_at).contains(QString::number(archive.size())));
    const QString entries = QString::number(ArchiveEntries(joinPath(paths.UserDLCPath, "club caps.zip")).size());
    EXPECT_TRUE(progress.labels.mid(done_at).contains("1/" + entries)) << progress.labels.join(' ').toStdString();
    EXPECT_TRUE(progress.labels.mid(done_at).contains(entries + "/" + entries));
    EXPECT_EQ(progress.labels.last(), "-/-");

    // The wizard's list finds the library, and the library is whole.
    QStringList names, folders;
    ListTileLibs(paths.AppTilelibPath, paths.UserTilelibPath, names, folders);
    const qsizetype at = names.indexOf("Club Caps");
    ASSERT_GE(at, 0) << names.join(',').toStdString();
    auto lib = std::make_unique<TTilelib>();  // far too large for the stack
    lib->LoadTilelib(TileLibFileName(folders[at]));
    EXPECT_EQ(lib->Count, 3);
    EXPECT_EQ(QDir(joinPath(folders[at], "ready")).entryList(QDir::Files).size(), 3);

    // Present with its size: shown Ready, not fetched again, but unpacked and reported again.
    r = load();
    EXPECT_EQ(r.lines, QStringList{"Club Caps...............   Ready"});
    // The second install finds the archive present with its listed size, so it is not fetched
    // again, yet unpacking runs again and restores the removed preview.
    QFile::remove(joinPath(folders[at], "preview.jpg"));
    told.clear();
    done = DownloadAndInstallPack(r.list.item[0], paths, progress, tell);
    EXPECT_TRUE(done.alreadyDownloaded);
    EXPECT_TRUE(done.installed);
    EXPECT_EQ(told, (QStringList{kMsgAlreadyDownloaded, kMsgInstalled}));
    // Still a single GET for the archive across both installs.
    EXPECT_EQ(requestsFor("/dlc/dorv/club%20caps.zip"), 1);
    EXPECT_TRUE(QFileInfo::exists(joinPath(folders[at], "preview.jpg")));
}

TEST_F(DlcManager, AnArchiveWhoseSizeDiffersFromTheListIsNotUnpacked)
{
    const QByteArray archive = zipBytes({{"Sized/imagelib.dat", "not really"}});
    // Listed larger, the server sends fewer bytes and the mismatch is found after the transfer, so
    // the file is kept; listed smaller, the download limit stops it and no file remains. Either
    // way nothing is unpacked.
    struct Case {
        qint64 listedSize;
        bool keptOnDisk;
        QString says;
    } cases[] = {
        {archive.size() + 10, true, "bytes where the list names"},  // the server sends less
        {archive.size() - 10, false, "more than the expected"},     // the server sends more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listedSize);
        // Removing the archive first makes keptOnDisk reflect this case alone.
        QFile::remove(joinPath(paths.UserDLCPath, "sized.zip"));
        servePack("Sized", "sized.zip", archive, "Tilelibs", c.listedSize);
        const DlcListLoad r = load();
        told.clear();
        const DlcInstallResult done = DownloadAndInstallPack(r.list.item[0], paths, progress, tell);
        EXPECT_FALSE(done.installed);
        EXPECT_EQ(done.line, "Sized...............   Not Downloaded");
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.join('\n').contains(c.says)) << told.join('|').toStdString();
        EXPECT_FALSE(told.contains(kMsgInstalled));
        EXPECT_EQ(QFileInfo::exists(joinPath(paths.UserDLCPath, "sized.zip")), c.keptOnDisk);
        EXPECT_FALSE(QFileInfo::exists(joinPath(paths.UserTilelibPath, "Sized")));
    }
}

TEST_F(DlcManager, APackWithoutTargetUnpacksIntoOther)
{
    // With no target key the pack unpacks under OTHER in the user's data folder, keeping the
    // archive's own folders.
    servePack("Loose", "loose.zip", zipBytes({{"notes/readme.txt", "hello"}}), std::nullopt);
    const DlcListLoad r = load();
    ASSERT_EQ(r.list.count, 1);
    EXPECT_TRUE(DownloadAndInstallPack(r.list.item[0], paths, progress, tell).installed);
    EXPECT_EQ(readWholeFile(joinPath(paths.UserPath, "OTHER/notes/readme.txt")), "hello");
}

TEST_F(DlcManager, HostilePacksWriteNothingOutsideTheDataFolders)
{
    const QByteArray plain = zipBytes({{"x/file.txt", "x"}});
    const QByteArray climbing = zipBytes({{"Evil/imagelib.dat", "a"}, {"../../evil", "gotcha"}});
    struct Case {
        QString content, target;
        QByteArray archive;
        QString says;
        bool listedUsable;
    } cases[] = {
        {"x.zip", "../../x", plain, "target \"../../x\" leaves the user's data folder", false},
        {"/etc/x", "Tilelibs", plain, "content \"/etc/x\" is not a file name inside the pack folder", false},
        {"evil.zip", "Tilelibs", climbing, "entry \"../../evil\" would be written outside", true},
        // Another spelling of the list itself, and the whole data folder as a target.
        {"./dlc.lst", "Tilelibs", plain, "content \"./dlc.lst\" would replace the pack list", false},
        {"x.zip", ".", plain, "target \".\" is the user's data folder itself", false},
    };
    // Snapshots taken once: after each hostile case nothing may have been added outside the user
    // folder or to the user's tile libraries.
    const QStringList outsideBefore = filesOutsideUserFolder();
    const QStringList tilelibsBefore = filesBelow(paths.UserTilelibPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        servePack("Evil", c.content, c.archive, c.target);
        const DlcListLoad r = load();
        ASSERT_EQ(r.list.count, 1);
        // The climbing archive has clean names in the list and is refused only when its ../../evil
        // entry is checked at unpacking; its Evil/imagelib.dat is not written either, since the
        // tile libraries stay unchanged.
        EXPECT_EQ(r.list.item[0].usable(), c.listedUsable);
        // Every case must throw CorvaneError with the expected text; a normal return is itself a
        // failure.
        try {
            DownloadAndInstallPack(r.list.item[0], paths, progress, tell);
            ADD_FAILURE() << "installed a hostile pack";
        } catch (const CorvaneError& e) {
            EXPECT_TRUE(e.message().contains(c.says)) << e.what();
        }
        EXPECT_EQ(filesOutsideUserFolder(), outsideBefore);
        EXPECT_EQ(filesBelow(paths.UserTilelibPath), tilelibsBefore);
        // Reading the list back shows dlc.lst was not overwritten, even by the ./dlc.lst content.
        EXPECT_EQ(IniFile::load(listFile()).value("Item0", "content"), c.content);  // the list is still the list
        // A pack refused by the list is never requested from the server.
        if (!c.listedUsable) {
            EXPECT_EQ(requestsFor(("/dlc/dorv/" + c.content).toUtf8()), 0);
        }
    }
}

TEST_F(DlcManager, InstallingChecksTheFoldersOnceMore)
{
    // A pack put together by hand, past the list's checks, is still refused.
    const QString outside = root.filePath("elsewhere");
    // The item is built directly, so the list's checks never ran; InstallDlcItem must still refuse
    // a target outside the data folder by throwing, and create nothing there.
    TdlcItem item;
    item.name = "Handmade";
    item.LocalFile = joinPath(paths.UserDLCPath, "h.zip");
    item.targetpath = outside;
    writeWholeFile(item.LocalFile, zipBytes({{"a.txt", "a"}}));
    EXPECT_THROW(InstallDlcItem(item, paths, progress), CorvaneError);
    EXPECT_FALSE(QFileInfo::exists(outside));

    // A target inside the user's data folder installs and returns true.
    item.targetpath = joinPath(paths.UserPath, "Patterns");
    EXPECT_TRUE(InstallDlcItem(item, paths, progress));
    EXPECT_EQ(readWholeFile(joinPath(paths.UserPath, "Patterns/a.txt")), "a");
    item.LocalFile = joinPath(paths.UserDLCPath, "missing.zip");
    EXPECT_FALSE(InstallDlcItem(item, paths, progress));  // skipped silently
}
