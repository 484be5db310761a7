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
#include <QTimer>
#include <QUrl>
#include <climits>
#include <optional>

namespace {

// The address as a request takes it: characters that need it are percent-encoded, escapes
// already present are kept. Empty when it is not an http or https address.
QUrl requestUrl(const QString& url)
{
    const QUrl u(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return u;
}

QNetworkRequest makeRequest(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    return request;
}

int statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Byte counts beyond an int are reported in larger units so a bar's range stays positive.
int scaledForProgress(qint64 bytes, int shift) { return static_cast<int>(bytes >> shift); }

int shiftFor(qint64 total)
{
    int shift = 0;
    while ((total >> shift) > INT_MAX) ++shift;
    return shift;
}

} // namespace

bool UrlReachable(const QString& url, int timeoutMs)
{
    const QUrl u = requestUrl(url);
    if (u.isEmpty() || !QCoreApplication::instance()) return false;
    QNetworkAccessManager client;
    QNetworkReply* reply = client.head(makeRequest(u, timeoutMs));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    const bool reachable = reply->error() == QNetworkReply::NoError && statusOf(*reply) == 200;
    delete reply;
    return reachable;
}

bool DownloadFile(const QString& url, const QString& fileName, Progress& progress, QString* why, qint64 maxBytes,
                  int timeoutMs)
{
    QString failure;
    const auto finish = [&](bool ok) {
        progress.setValue(0);
        progress.setLabel(QStringLiteral("-/-"));
        if (why) *why = failure;
        return ok;
    };
    const QUrl u = requestUrl(url);
    if (u.isEmpty()) {
        failure = QStringLiteral("%1: not an http or https address").arg(url);
        return finish(false);
    }
    if (!QCoreApplication::instance()) {
        failure = QStringLiteral("%1: downloads need the program's event loop").arg(url);
        return finish(false);
    }
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder)) {
        failure = QStringLiteral("%1: the folder cannot be created").arg(folder);
        return finish(false);
    }
    std::optional<AtomicFileWriter> out;
    // Writes that fail become the download's failure; nothing is thrown through the event loop.
    const auto save = [&](const QByteArray& bytes) {
        try {
            if (!out) out.emplace(fileName);
            out->write(bytes);
            return true;
        } catch (const CorvaneError& e) {
            if (failure.isEmpty()) failure = e.message();
            return false;
        }
    };
    if (!save({})) return finish(false);

    QNetworkAccessManager client;
    QNetworkRequest request = makeRequest(u, timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, kDlcUserAgent);
    request.setRawHeader("Accept", kDlcAccept);
    QNetworkReply* reply = client.get(request);
    QEventLoop loop;
    qint64 received = 0;
    bool started = false;
    int shift = 0;
    // The first failure found here wins over the "operation canceled" the abort then reports.
    const auto stop = [&](const QString& reason) {
        if (failure.isEmpty()) failure = reason;
        reply->abort();
    };

    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (maxBytes >= 0 && received > maxBytes)
            return stop(QStringLiteral("%1: the server sends more than the expected %2 bytes").arg(url).arg(maxBytes));
        if (!save(chunk)) return stop(failure);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 bytes, qint64 total) {
        if (!started) {
            started = true;
            shift = shiftFor(total);
            progress.setRange(total > 0 ? scaledForProgress(total, shift) : 0);
        }
        progress.setValue(scaledForProgress(bytes, shift));
        progress.setLabel(QString::number(bytes));
        progress.keepAlive();
        if (progress.cancelled()) stop(QStringLiteral("%1: the download was cancelled").arg(url));
    });
    QTimer cancelPoll;
    QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
        if (progress.cancelled()) stop(QStringLiteral("%1: the download was cancelled").arg(url));
    });
    cancelPoll.start(100);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    cancelPoll.stop();

    if (failure.isEmpty()) {
        const QByteArray rest = reply->readAll();
        received += rest.size();
        save(rest);
    }
    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError)
        failure = QStringLiteral("%1: %2").arg(url, reply->errorString());
    if (failure.isEmpty() && statusOf(*reply) != 200)
        failure = QStringLiteral("%1: the server answered %2 instead of the file").arg(url).arg(statusOf(*reply));
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (failure.isEmpty() && length.isValid() && length.toLongLong() != received)
        failure = QStringLiteral("%1: the transfer ended after %2 of %3 bytes").arg(url).arg(received).arg(length.toLongLong());
    delete reply;

    // An uncommitted writer removes its partial copy; the file under the name stays as it was.
    if (!failure.isEmpty()) return finish(false);
    try {
        out->commit();
    } catch (const CorvaneError& e) {
        failure = e.message();
        return finish(false);
    }
    return finish(true);
}
