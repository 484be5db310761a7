// A small HTTP/1.1 server on 127.0.0.1 for the content-pack tests. It serves from its own thread,
// so a test can wait for a child process (corvane-cli) while the server answers it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QThread>

class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray location;     // Location header of a redirect
        qint64 cutAfter = -1;    // close after this many body bytes, though the whole length was announced
        qint64 stallAfter = -1;  // pause for stallMs after this many body bytes (a slow server)
        int stallMs = 0;
    };
    struct Request {
        QByteArray method;
        QByteArray target;                  // as sent, percent-encoded
        QMap<QByteArray, QByteArray> headers;  // names in lower case
    };

    // Listens on a free port of the loopback address; a failure to listen is a test failure.
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    quint16 port() const { return port_; }
    QString baseUrl() const;  // "http://127.0.0.1:<port>/"

    // Serves `body` with status 200 at the decoded path ("/dlc/dorv/My Pack.zip").
    void setFile(const QString& path, const QByteArray& body);
    void setResponse(const QString& path, const Response& response);
    void removePath(const QString& path);
    // Every request so far, in order of arrival.
    QList<Request> requests() const;

    // A loopback port on which nothing listens (a server that is down).
    static quint16 closedPort();

    // Used by the serving thread.
    Response responseFor(const QString& path) const;
    void record(const Request& request);

private:
    class Thread;
    mutable QMutex mutex_;
    QMap<QString, Response> routes_;
    QList<Request> requests_;
    quint16 port_ = 0;
    Thread* thread_ = nullptr;
};
