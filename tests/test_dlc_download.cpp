// HTTP against a real server on the loopback address: probing, downloading with the pack headers,
// percent-encoding, redirects and progress, and failures that never leave a file looking whole.
#include "support/file_fixtures.h"
#include "support/gui_application.h"
#include "support/http_server.h"
#include "support/pack_fixtures.h"

#include "base/errors.h"
#include "content/dlc_download.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each byte depends on its index through a multiply plus a slowly growing offset, so a body that
// is cut, shifted or reordered compares unequal to the one served.
QByteArray patternedBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// The failure of a download ("" when it succeeded).
QString downloadFailure(const QString& url, const QString& file, Progress& progress, qint64 maxBytes = -1)
{
    // DownloadFile reports failure by throwing CorvaneError, whose message is returned here; an
    // empty string means the call returned normally, and any other exception escapes and fails the
    // test.
    try {
        DownloadFile(url, file, progress, maxBytes, 5000);
        return {};
    } catch (const CorvaneError& e) {
        return e.message();
    }
}

// Every test gets its own loopback server and temporary folder, both built with the fixture before
// SetUp runs, so recorded requests and written files never carry over between tests.
class DlcDownload : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApplication(); }
    LoopbackHttpServer server;
    QTemporaryDir dir;
};

} // namespace

TEST_F(DlcDownload, ReachableMeansAHeadRequestEndingIn200)
{
    server.setFile("/dlc/dorv/cld.txt", "[Main]\n");
    server.setResponse("/moved", {302, {}, server.baseUrl().toUtf8() + "dlc/dorv/cld.txt", -1});
    server.setResponse("/broken", {500, "oops", {}, -1});
    struct Case {
        QString url;
        bool reachable;
    } cases[] = {
        {server.baseUrl() + "dlc/dorv/cld.txt", true},
        {server.baseUrl() + "moved", true},
        {server.baseUrl() + "dlc/dorv/missing.txt", false},
        {server.baseUrl() + "broken", false},
        {QStringLiteral("http://127.0.0.1:%1/dlc/dorv/cld.txt").arg(LoopbackHttpServer::closedPort()), false},
        {"not an address", false},
        {"ftp://127.0.0.1/x", false},
    };
    // Only a final 200 counts: a redirect to a served file is reachable, while a 404, a 500, a
    // port with nothing listening, text that is no address and a non-HTTP scheme all give false.
    for (const Case& c : cases) EXPECT_EQ(UrlReachable(c.url, 5000), c.reachable) << c.url.toStdString();
    // Every request that reached the server, including the one after the redirect, must be HEAD,
    // so probing never fetches a body.
    for (const auto& request : server.requests()) EXPECT_EQ(request.method, "HEAD");
}

TEST_F(DlcDownload, DownloadsWithThePackHeadersEncodingAndProgress)
{
    const QByteArray body = patternedBytes(300000);
    server.setFile("/dlc/dorv/Summer Caps #1.zip", body);
    const QString file = dir.filePath("packs/Summer Caps #1.zip");  // its folder does not exist yet
    RecordingProgress progress;
    // The name as a list gives it: '#' is part of the file name, the space is encoded here.
    const QString why = downloadFailure(server.baseUrl() + "dlc/dorv/Summer Caps %231.zip", file, progress);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(readWholeFile(file), body);
    EXPECT_EQ(QDir(dir.filePath("packs")).entryList(QDir::Files), QStringList{"Summer Caps #1.zip"});

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/dlc/dorv/Summer%20Caps%20%231.zip");
    EXPECT_EQ(requests[0].headers.value("user-agent"), kDlcUserAgent);
    EXPECT_EQ(requests[0].headers.value("accept"), kDlcAccept);

    // One range of 300000 is set; the values climb to 300000 and the last one, 0, clears the bar,
    // which is why the sortedness check stops just before it.
    ASSERT_EQ(progress.ranges, QList<int>{300000});
    ASSERT_GE(progress.values.size(), 2);
    EXPECT_EQ(progress.values[progress.values.size() - 2], 300000);
    EXPECT_EQ(progress.values.last(), 0);
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end() - 1));
    EXPECT_TRUE(progress.labels.contains("300000"));
    EXPECT_EQ(progress.labels.last(), "-/-");
    EXPECT_GT(progress.keepAlives, 0);
}

TEST_F(DlcDownload, FollowsRedirects)
{
    server.setFile("/new/caps.zip", "the archive");
    server.setResponse("/old/caps.zip", {301, {}, "/hop/caps.zip", -1});
    server.setResponse("/hop/caps.zip", {302, {}, server.baseUrl().toUtf8() + "new/caps.zip", -1});
    NullProgress progress;
    const QString why = downloadFailure(server.baseUrl() + "old/caps.zip", dir.filePath("caps.zip"), progress);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(readWholeFile(dir.filePath("caps.zip")), "the archive");
}

// Each case first rewrites the file as an older complete archive; every failure must leave those
// bytes untouched and no other file, hidden ones included, in the folder.
TEST_F(DlcDownload, AFailedTransferLeavesTheEarlierFileAndNoPartialOne)
{
    const QByteArray body = patternedBytes(200000);
    server.setResponse("/cut.zip", {200, body, {}, 70000});
    server.setResponse("/gone.zip", {404, "no such pack", {}, -1});
    server.setFile("/big.zip", body);
    struct Case {
        QString url;
        qint64 maxBytes;
        QString says;
    } cases[] = {
        {server.baseUrl() + "cut.zip", -1, ""},
        {server.baseUrl() + "gone.zip", -1, ""},
        {server.baseUrl() + "big.zip", 1000, "more than the expected 1000 bytes"},
        {QStringLiteral("http://127.0.0.1:%1/x.zip").arg(LoopbackHttpServer::closedPort()), -1, ""},
        {"caps.zip", -1, "not an http or https address"},
    };
    const QString file = dir.filePath("caps.zip");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        writeWholeFile(file, "complete older archive");
        RecordingProgress progress;
        const QString why = downloadFailure(c.url, file, progress, c.maxBytes);
        // Each message starts with the address; cases with an empty expected text check only that
        // prefix, since every string contains the empty one.
        EXPECT_TRUE(why.startsWith(c.url + ": ")) << why.toStdString();
        EXPECT_TRUE(why.contains(c.says)) << why.toStdString();
        EXPECT_EQ(readWholeFile(file), "complete older archive");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"caps.zip"});
        // value() on an empty list gives an empty string, so a failure before any label was set
        // fails this check instead of reading out of range.
        EXPECT_EQ(progress.labels.value(progress.labels.size() - 1), "-/-");
    }
}

TEST_F(DlcDownload, ACancelStopsTheTransfer)
{
    server.setFile("/huge.zip", patternedBytes(32 << 20));
    RecordingProgress progress;
    // At 32 MiB the transfer cannot finish before the progress asks to cancel at value 1, and the
    // cancelled download must leave no file, hidden or not.
    progress.cancelAtValue = 1;
    const QString why = downloadFailure(server.baseUrl() + "huge.zip", dir.filePath("huge.zip"), progress);
    EXPECT_TRUE(why.contains("cancelled")) << why.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
