// The "DLC Manager" window on the offscreen platform, against a server on the loopback address:
// the start screen's "Free DLC", the list and its labels, a pack downloaded and installed into the
// wizard's list, and a running download that "Exit" cancels while a second one cannot start.
#include "app/wizard_cap_lib_page.h"
#include "support/http_server.h"
#include "support/pack_fixtures.h"
#include "window_support/program_world.h"

#include "app/new_project_wizard.h"
#include "app/start_screen_window.h"
#include "content/dlc_manager.h"
#include "content/dlc_manager_window.h"
#include "core/core_state.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Sets CORVANE_CONTENT_URL for the life of a test ("" unsets it).
struct ContentServerVariable {
    // An empty url removes the variable; any other value sets it as UTF-8.
    explicit ContentServerVariable(const QString& url)
    {
        if (url.isEmpty()) qunsetenv("CORVANE_CONTENT_URL");
        else qputenv("CORVANE_CONTENT_URL", url.toUtf8());
    }
    // Unsets on exit whatever the variable held before, so no test passes a server address on to
    // the next.
    ~ContentServerVariable() { qunsetenv("CORVANE_CONTENT_URL"); }
};

// The texts of all rows, in list order.
QStringList lines(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Counts GET requests whose target matches byte for byte, so the target is given percent-encoded,
// as the client sends it.
int getsOf(const LoopbackHttpServer& server, const QByteArray& target)
{
    int n = 0;
    for (const auto& r : server.requests()) n += r.method == "GET" && r.target == target;
    return n;
}

} // namespace

class TestDlcManagerWindow : public QObject {
    Q_OBJECT
private slots:
    void freeDlcIsOfferedWhenAServerIsSet()
    {
        {
            // With no server set, the start screen hides Free DLC unless the program runs with
            // --advanced.
            ContentServerVariable unset({});
            ProgramWorld world;
            QVERIFY(world.windows().fstartscreen->ButtonFreeDLC->isHidden());
            ProgramWorld advanced({"--advanced"});
            QVERIFY(!advanced.windows().fstartscreen->ButtonFreeDLC->isHidden());
        }
        // Once a server address is set, Free DLC shows without --advanced.
        ContentServerVariable set("http://127.0.0.1:8080/");
        ProgramWorld world;
        QVERIFY(!world.windows().fstartscreen->ButtonFreeDLC->isHidden());
    }

    void withoutAServerTheWindowSaysSo()
    {
        ContentServerVariable unset({});
        ProgramWorld world({"--advanced"});
        QVERIFY(world.start());
        // Messages from start-up are dropped, so only the window's own ones are compared.
        world.messages.clear();
        QVERIFY(pressCommand(world.windows().fstartscreen, "ButtonFreeDLC"));
        DownloaderWindow* w = world.windows().Fdownloader;
        QVERIFY(w->isVisible());
        QVERIFY(!world.windows().fstartscreen->isVisible());
        // Without a server the window still opens, with one message and an empty list.
        QCOMPARE(world.messages.texts(), QStringList{kMsgNoServerNoList});
        QCOMPARE(w->ListBox1->count(), 0);
    }

    void aPackIsListedDownloadedAndInstalledIntoTheWizard()
    {
        LoopbackHttpServer server;
        const QByteArray archive = libraryPackBytes("Club Caps", 3);
        // The pack's file name holds a space, which the requested URL must carry as %20.
        server.setFile("/dlc/dorv/club caps.zip", archive);
        // cld.txt is the pack list that the window shows when it opens.
        server.setFile("/dlc/dorv/cld.txt", packListText(1, {{"Club Caps", "club caps.zip", "Tilelibs", archive.size()}}));
        ContentServerVariable set(server.baseUrl());
        ProgramWorld world;
        QVERIFY(world.start());
        world.messages.clear();

        QVERIFY(pressCommand(world.windows().fstartscreen, "ButtonFreeDLC"));
        DownloaderWindow* w = world.windows().Fdownloader;
        QCOMPARE(w->windowTitle(), QString("DLC Manager"));
        QVERIFY(w->isVisible());
        // A row is the pack name, dots and a status; before a download it reads Not Downloaded.
        QCOMPARE(lines(w->ListBox1), QStringList{"Club Caps...............   Not Downloaded"});
        QVERIFY(world.messages.texts().isEmpty());

        w->ListBox1->setCurrentRow(0);
        const QString localFile = joinPath(world.core().paths.UserDLCPath, "club caps.zip");
        QCOMPARE(w->lb_dlc_localname->text(), localFile);
        // Before a download the local size is Unavailable and the progress label shows the remote
        // URL.
        QCOMPARE(w->lb_dlc_size->text(), QString("Unavailable"));
        QCOMPARE(w->lb_access->text(), QString("Available"));
        QCOMPARE(w->lb_progress->text(), server.baseUrl() + "dlc/dorv/club%20caps.zip");
        QCOMPARE(w->lb_remotesize->text(), QString::number(archive.size()));

        NewProjectWizard* wizard = world.windows().fnewprojectADV;
        // The wizard's cap library list lacks the pack until it is installed.
        QVERIFY(!lines(wizard->capLibPage()->lb_imgliblist).contains("Club Caps"));
        // Records every value the bar takes during the download.
        QSignalSpy bar(w->ProgressBar1, &QProgressBar::valueChanged);
        // pressCommand returns after the download and install have finished, so the checks below
        // see the end state.
        QVERIFY(pressCommand(w, "ButtonDownload"));
        QCOMPARE(world.messages.texts(), QStringList{kMsgInstalled});
        QCOMPARE(lines(w->ListBox1), QStringList{"Club Caps...............   Ready"});
        QVERIFY(lines(wizard->capLibPage()->lb_imgliblist).contains("Club Caps"));
        QVERIFY(QFileInfo(joinPath(world.core().paths.UserTilelibPath, "Club Caps/imagelib.dat")).isFile());
        // The bar showed the transfer and the unpacking, and was cleared at the end.
        bool sawWholeArchive = false;
        // Some value must equal the archive's byte count, the point where the transfer was
        // complete.
        for (const QList<QVariant>& value : bar) sawWholeArchive |= value.value(0).toInt() == archive.size();
        QVERIFY(sawWholeArchive);
        QCOMPARE(w->ProgressBar1->value(), 0);
        QCOMPARE(w->lb_progress->text(), QString("-/-"));
        QVERIFY(w->ButtonDownload->isEnabled());

        // Present already: told so, and unpacked again without fetching.
        world.messages.clear();
        // A second press finds the archive on disk, says so and installs again; the server still
        // saw only one GET for it.
        QVERIFY(pressCommand(w, "ButtonDownload"));
        QCOMPARE(world.messages.texts(), (QStringList{kMsgAlreadyDownloaded, kMsgInstalled}));
        QCOMPARE(getsOf(server, "/dlc/dorv/club%20caps.zip"), 1);

        QVERIFY(pressCommand(w, "ButtonExit"));
        QVERIFY(!w->isVisible());
    }

    void exitCancelsARunningDownloadAndNoSecondOneStarts()
    {
        LoopbackHttpServer server;
        LoopbackHttpServer::Response slow;
        // A 1 MiB body that stalls for 20 s after 4096 bytes, so the download is still running
        // when the timer fires.
        slow.body = QByteArray(1 << 20, 'c');
        slow.stallAfter = 4096;
        slow.stallMs = 20000;  // far longer than the test waits
        server.setResponse("/dlc/dorv/slow.zip", slow);
        server.setFile("/dlc/dorv/cld.txt", packListText(1, {{"Slow", "slow.zip", "Patterns", slow.body.size()}}));
        ContentServerVariable set(server.baseUrl());
        ProgramWorld world;
        QVERIFY(world.start());
        QVERIFY(pressCommand(world.windows().fstartscreen, "ButtonFreeDLC"));
        DownloaderWindow* w = world.windows().Fdownloader;
        w->ListBox1->setCurrentRow(0);
        world.messages.clear();

        // While the transfer stalls: the window is busy, its list and download button are still,
        // a second download does nothing, and "Exit" cancels.
        bool busy = false, buttonEnabled = true, listEnabled = true;
        // Runs inside the event loop while the download press is still in progress: it records the
        // state, tries a second download, then presses Exit.
        const auto whileRunning = [&] {
            busy = w->busy();
            buttonEnabled = w->ButtonDownload->isEnabled();
            listEnabled = w->ListBox1->isEnabled();
            w->downloadSelected();
            w->ButtonExit->click();
        };
        // Fires 300 ms in, during the stall.
        QTimer::singleShot(300, w, whileRunning);
        QVERIFY(pressCommand(w, "ButtonDownload"));

        QVERIFY(busy);
        QVERIFY(!buttonEnabled);
        QVERIFY(!listEnabled);
        // The second download never reached the server.
        QCOMPARE(getsOf(server, "/dlc/dorv/slow.zip"), 1);
        QVERIFY(!world.messages.texts().isEmpty());
        // The cancel is reported as a failed download that mentions cancelled.
        QVERIFY(world.messages.texts().first().startsWith(kMsgDownloadFailed));
        QVERIFY(world.messages.texts().first().contains("cancelled"));
        QCOMPARE(lines(w->ListBox1), QStringList{"Slow...............   Not Downloaded"});
        // No partial archive is left in the user's DLC folder.
        QVERIFY(!QFileInfo::exists(joinPath(world.core().paths.UserDLCPath, "slow.zip")));
        // Hiding may follow the cancel later, so this waits for it.
        QTRY_VERIFY(!w->isVisible());
        QVERIFY(!w->busy());
    }
};

// QTEST_MAIN supplies main and runs each private slot as a test.
QTEST_MAIN(TestDlcManagerWindow)
#include "test_window_dlc.moc"
