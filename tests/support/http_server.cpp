/*
 * Serves scripted HTTP answers for tests on a loopback port, from its own thread. The constructor
 * starts that thread and blocks until it knows the port. Each connection is read up to the end of
 * its header, recorded, answered from the route table by path, and closed. The routes and the
 * request record are shared by the test thread and the serving thread under one mutex. A response
 * can be cut after a byte count, or paused after one for a set time.
 */
#include "http_server.h"

#include "gui_application.h"

#include <QHostAddress>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Reason text for the status line; any other code gets the word Status.
QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

// The QTcpServer is created inside run(), so the server and its sockets belong to this thread and
// get their signals there.
class LoopbackHttpServer::Thread : public QThread {
public:
    explicit Thread(LoopbackHttpServer& owner) : owner_(owner) {}
    QSemaphore listening;
    quint16 port = 0;

protected:
    void run() override
    {
        QTcpServer server;
        // Port 0 asks the system for a free port; port stays 0 if listening fails.
        if (server.listen(QHostAddress::LocalHost, 0)) port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) serve(socket);
        });
        // Released even after a failed listen, so the constructor is not left waiting; the event
        // loop runs only when a port was obtained.
        listening.release();
        if (port) exec();
    }

private:
    void serve(QTcpSocket* socket)
    {
        // One request per connection: the answer closes it.
        auto head = std::make_shared<QByteArray>();
        // Each socket deletes itself once the connection closes.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
            // Bytes that arrive after the header, such as a request body, are ignored once it is
            // answered.
            if (head->endsWith("\r\n\r\n")) return;  // answered already
            *head += socket->readAll();
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0) return;
            // Cut at the blank line, so the check above treats later readyRead signals as
            // answered.
            head->truncate(end + 4);
            answer(socket, head->left(end));
        });
    }

    void answer(QTcpSocket* socket, const QByteArray& head)
    {
        const QList<QByteArray> lines = head.split('\n');
        // A request line such as "GET /a%20b?x=1 HTTP/1.1" gives method GET and target /a%20b?x=1.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request;
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Header names are lowercased and trimmed, along with the trailing carriage return; a
            // repeated header keeps its last value.
            if (colon > 0) request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        owner_.record(request);

        // The route key is the decoded path without its query: /a%20b?x=1 looks up "/a b".
        const QString path = QUrl::fromPercentEncoding(request.target.split('?').value(0));
        const Response r = owner_.responseFor(path);
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reasonOf(r.status) + "\r\n";
        // Content-Length is the full body size even for HEAD or when cutAfter sends fewer bytes.
        reply += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        reply += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
        if (!r.location.isEmpty()) reply += "Location: " + r.location + "\r\n";
        reply += "\r\n";
        QByteArray body = request.method == "HEAD" ? QByteArray() : r.cutAfter >= 0 ? r.body.left(r.cutAfter) : r.body;
        // A stall point inside the body sends the header and the first stallAfter bytes now, and
        // the rest after stallMs.
        if (r.stallAfter >= 0 && r.stallAfter < body.size()) {
            socket->write(reply + body.left(r.stallAfter));
            // Bound to the socket: a client that gives up meanwhile cancels the rest.
            QTimer::singleShot(r.stallMs, socket, [socket, rest = body.mid(r.stallAfter)] {
                socket->write(rest);
                socket->disconnectFromHost();
            });
            return;
        }
        socket->write(reply + body);
        socket->disconnectFromHost();  // after the pending bytes are written
    }

    LoopbackHttpServer& owner_;
};

// Blocks until run() has tried to listen, so port_ is set before a test calls baseUrl.
LoopbackHttpServer::LoopbackHttpServer() : thread_(new Thread(*this))
{
    ensureGuiApplication();  // the serving thread's event loop needs the application object
    thread_->start();
    thread_->listening.acquire();
    port_ = thread_->port;
    EXPECT_NE(port_, 0) << "the test server cannot listen on the loopback address";
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Stops the event loop and waits for run() to return before deleting the thread.
    thread_->quit();
    thread_->wait();
    delete thread_;
}

QString LoopbackHttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

void LoopbackHttpServer::setFile(const QString& path, const QByteArray& body)
{
    Response r;
    r.body = body;
    setResponse(path, r);
}

void LoopbackHttpServer::setResponse(const QString& path, const Response& response)
{
    QMutexLocker lock(&mutex_);
    routes_[path] = response;
}

void LoopbackHttpServer::removePath(const QString& path)
{
    QMutexLocker lock(&mutex_);
    routes_.remove(path);
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

LoopbackHttpServer::Response LoopbackHttpServer::responseFor(const QString& path) const
{
    QMutexLocker lock(&mutex_);
    // Unknown paths get 404 with a short body.
    if (routes_.contains(path)) return routes_[path];
    Response missing;
    missing.status = 404;
    missing.body = "not here";
    return missing;
}

void LoopbackHttpServer::record(const Request& request)
{
    QMutexLocker lock(&mutex_);
    requests_.append(request);
}

// Binds a free loopback port and closes it at once, returning its number, so nothing in this
// process listens there.
quint16 LoopbackHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
