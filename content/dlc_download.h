// HTTP for content packs: probing an address and downloading a file, with progress and a cancel.
// Requests run in a local event loop on the calling thread, so a window keeps painting and taking
// clicks while they run and the command-line tool simply waits; both need a QCoreApplication.
#pragma once

#include <QByteArray>
#include <QString>

class Progress;

inline constexpr int kHttpTimeoutMs = 30000;  // a transfer silent for this long is given up
inline const QByteArray kDlcUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR 1.1.4322)";
inline const QByteArray kDlcAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// True when a HEAD request for `url` ends (after redirects) with status 200. Connection failures,
// error statuses, timeouts and malformed addresses give false.
bool UrlReachable(const QString& url, int timeoutMs = kHttpTimeoutMs);

// GETs `url` (percent-encoded here; existing escapes are kept, redirects followed) into `fileName`,
// creating its folder. The body is written beside the file and renamed over it only when the
// whole body arrived with status 200, so a broken transfer leaves an existing file untouched and
// never a partial one. Progress: setRange(expected bytes, or 0 when unknown) at the start, then
// setValue and setLabel(bytes so far, in decimal) and keepAlive() as data arrives; at the end, in
// every case, setValue(0) and setLabel("-/-"). Progress::cancelled() is asked as data arrives and
// every 100 ms; a cancel stops the transfer. A body longer than `maxBytes` (-1: no limit) is
// refused. Returns false on any failure, with the reason ("<url>: <what went wrong>") in `why`.
bool DownloadFile(const QString& url, const QString& fileName, Progress& progress, QString* why = nullptr,
                  qint64 maxBytes = -1, int timeoutMs = kHttpTimeoutMs);
