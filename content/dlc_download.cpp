#include "content/dlc_download.h"

#include "base/atomic_file.h"
#include "base/errors.h"
#include "base/progress.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// ---- the request ----

// The address as a request takes it: characters that need it are percent-encoded, escapes
// already present are kept. Throws when it is not an http or https address.
QUrl requestUrl(const QString& url)
{
    const QUrl u(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw CorvaneError(QStringLiteral("%1: not an http or https address").arg(url));
    return u;
}

QNetworkRequest makeRequest(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    return request;
}

void requireApplication(const QString& url)
{
    if (!QCoreApplication::instance())
        throw CorvaneError(QStringLiteral("%1: downloads need the program's event loop").arg(url));
}

// ---- the stream: one request on a thread of its own ----

// What the request's thread and the waiting thread share.
struct Transfer {
    explicit Transfer(const QString& url) : url(url) {}
    const QString url;  // as the caller gave it, for the messages
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool started = false;  // the first progress report of the reply arrived
    qint64 total = -1;     // expected bytes, -1 when unknown
    qint64 received = 0;
    QString failure;       // the first failure the stream found
    std::atomic<bool> cancel{false};
    // What the reply ended with, for the verification.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    int status = 0;
    QVariant contentLength;

    void update(const std::function<void()>& change)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            change();
        }
        changed.notify_all();
    }
};

// Runs `request` on its own thread: the reply's data goes to `sink` (which returns a failure or
// ""), the transfer stops at the first failure or when `cancel` is set. Returns with the thread.
class RequestThread {
public:
    using Start = std::function<QNetworkReply*(QNetworkAccessManager&)>;
    using Sink = std::function<QString(const QByteArray&)>;

    RequestThread(Transfer& transfer, Start start, Sink sink)
        : thread_(QThread::create([&transfer, start = std::move(start), sink = std::move(sink)] {
              run(transfer, start, sink);
          }))
    {
        thread_->start();
    }
    ~RequestThread() { thread_->wait(); }

private:
    static void run(Transfer& transfer, const Start& start, const Sink& sink)
    {
        QNetworkAccessManager client;
        std::unique_ptr<QNetworkReply> reply(start(client));
        QEventLoop loop;  // the thread's only loop
        const auto stop = [&](const QString& reason) {
            transfer.update([&] {
                if (transfer.failure.isEmpty()) transfer.failure = reason;
            });
            reply->abort();
        };
        const auto take = [&] {
            const QByteArray chunk = reply->readAll();
            if (chunk.isEmpty()) return;
            const QString failure = sink(chunk);
            transfer.update([&] { transfer.received += chunk.size(); });
            if (!failure.isEmpty()) stop(failure);
        };
        const QString cancelled = QStringLiteral("%1: the download was cancelled").arg(transfer.url);
        QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
            if (transfer.cancel) return stop(cancelled);
            take();
        });
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64, qint64 total) {
            transfer.update([&] {
                if (!transfer.started) transfer.total = total;
                transfer.started = true;
            });
        });
        QTimer cancelPoll;
        QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
            if (transfer.cancel) stop(cancelled);
        });
        cancelPoll.start(50);
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) loop.exec();
        cancelPoll.stop();
        if (reply->error() == QNetworkReply::NoError) take();
        transfer.update([&] {
            transfer.error = reply->error();
            transfer.errorText = reply->errorString();
            transfer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            transfer.contentLength = reply->header(QNetworkRequest::ContentLengthHeader);
            transfer.done = true;
        });
    }

    std::unique_ptr<QThread> thread_;
};

// Byte counts beyond an int are reported in larger units so a bar's range stays positive.
int scaledForProgress(qint64 bytes, int shift) { return static_cast<int>(bytes >> shift); }

int shiftFor(qint64 total)
{
    int shift = 0;
    while ((total >> shift) > INT_MAX) ++shift;
    return shift;
}

// Waits for the transfer while reporting it: the range once, when the reply first tells its
// size, then the bytes so far; keeps the caller alive and passes a cancel on.
void followTransfer(Transfer& transfer, Progress& progress, bool reportBytes)
{
    bool rangeSet = false;
    int shift = 0;
    qint64 reported = 0;
    for (;;) {
        bool done = false, started = false;
        qint64 total = -1, received = 0;
        {
            std::unique_lock<std::mutex> lock(transfer.mutex);
            transfer.changed.wait_for(lock, std::chrono::milliseconds(20), [&] {
                return transfer.done || transfer.received != reported || (transfer.started && !rangeSet);
            });
            done = transfer.done;
            started = transfer.started;
            total = transfer.total;
            received = transfer.received;
        }
        if (reportBytes && started && !rangeSet) {
            rangeSet = true;
            shift = shiftFor(total);
            progress.setRange(total > 0 ? scaledForProgress(total, shift) : 0);
            // Bytes may have arrived before the reply told its size; a bar drops a value beyond
            // its range, so what was received is told again within the range just set.
            reported = -1;
        }
        if (reportBytes && received != reported) {
            reported = received;
            progress.setValue(scaledForProgress(received, shift));
            progress.setLabel(QString::number(received));
        }
        progress.keepAlive();
        if (progress.cancelled()) transfer.cancel = true;
        if (done) return;
    }
}

// ---- the verification ----

// The reason a finished transfer does not give the whole file, or "".
QString verifyTransfer(const Transfer& transfer)
{
    const QString& url = transfer.url;
    if (!transfer.failure.isEmpty()) return transfer.failure;
    if (transfer.cancel) return QStringLiteral("%1: the download was cancelled").arg(url);
    if (transfer.error != QNetworkReply::NoError) return QStringLiteral("%1: %2").arg(url, transfer.errorText);
    if (transfer.status != 200)
        return QStringLiteral("%1: the server answered %2 instead of the file").arg(url).arg(transfer.status);
    // A length of 0 can be a redirect's own header showing through; a real body of 0 bytes has
    // nothing to lose.
    const qint64 length = transfer.contentLength.isValid() ? transfer.contentLength.toLongLong() : 0;
    if (length > 0 && length != transfer.received)
        return QStringLiteral("%1: the transfer ended after %2 of %3 bytes")
            .arg(url)
            .arg(transfer.received)
            .arg(transfer.contentLength.toLongLong());
    return {};
}

} // namespace

bool UrlReachable(const QString& url, int timeoutMs)
{
    NullProgress none;
    return UrlReachable(url, none, timeoutMs);
}

bool UrlReachable(const QString& url, Progress& progress, int timeoutMs)
{
    QNetworkRequest request;
    try {
        request = makeRequest(requestUrl(url), timeoutMs);
        requireApplication(url);
    } catch (const CorvaneError&) {
        return false;
    }
    Transfer transfer(url);
    {
        const RequestThread thread(
            transfer, [&](QNetworkAccessManager& client) { return client.head(request); },
            [](const QByteArray&) { return QString(); });
        followTransfer(transfer, progress, false);
    }
    return transfer.error == QNetworkReply::NoError && transfer.status == 200;
}

void DownloadFile(const QString& url, const QString& fileName, Progress& progress, qint64 maxBytes, int timeoutMs)
{
    // At the end, in every case, the bar and the label are cleared.
    struct Finish {
        Progress& progress;
        ~Finish()
        {
            progress.setValue(0);
            progress.setLabel(QStringLiteral("-/-"));
        }
    } finish{progress};

    QNetworkRequest request = makeRequest(requestUrl(url), timeoutMs);
    requireApplication(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, kDlcUserAgent);
    request.setRawHeader("Accept", kDlcAccept);
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder)) throwFileError(folder, QStringLiteral("the folder cannot be created"));

    // The body goes beside the file; an uncommitted writer removes it, and the file under the name
    // stays as it was.
    AtomicFileWriter out(fileName);
    Transfer transfer(url);
    qint64 streamed = 0;
    const auto sink = [&](const QByteArray& chunk) -> QString {
        streamed += chunk.size();
        if (maxBytes >= 0 && streamed > maxBytes)
            return QStringLiteral("%1: the server sends more than the expected %2 bytes").arg(url).arg(maxBytes);
        try {
            out.write(chunk);
        } catch (const CorvaneError& e) {
            return e.message();
        }
        return {};
    };
    {
        const RequestThread thread(
            transfer, [&](QNetworkAccessManager& client) { return client.get(request); }, sink);
        followTransfer(transfer, progress, true);
    }
    const QString failure = verifyTransfer(transfer);
    if (!failure.isEmpty()) throw CorvaneError(failure);
    out.commit();
}
