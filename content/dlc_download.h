// HTTP for content packs: probing an address and downloading a file, with progress and a cancel.
// A request runs on a thread of its own, in that thread's event loop; the calling thread waits for
// it and meanwhile reports progress and calls Progress::keepAlive(), so a window keeps painting and
// taking clicks as during any long operation, and no event loop runs nested in the caller's. Both
// need a QCoreApplication.
#pragma once

#include <QByteArray>
#include <QString>

class Progress;

inline constexpr int kHttpTimeoutMs = 30000;  // a transfer silent for this long is given up
inline const QByteArray kDlcUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR 1.1.4322)";
inline const QByteArray kDlcAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// True when a HEAD request for `url` ends (after redirects) with status 200. Connection failures,
// error statuses, timeouts and malformed addresses give false. `progress` is only kept alive.
bool UrlReachable(const QString& url, int timeoutMs = kHttpTimeoutMs);
bool UrlReachable(const QString& url, Progress& progress, int timeoutMs = kHttpTimeoutMs);

// GETs `url` (percent-encoded here; existing escapes are kept, redirects followed) into `fileName`,
// creating its folder. The body is written beside the file and renamed over it only when the
// whole body arrived with status 200, so a broken transfer leaves an existing file untouched and
// never a partial one. Progress: setRange(expected bytes, or 0 when unknown) at the start, then
// setValue and setLabel(bytes so far, in decimal) and keepAlive() as data arrives; at the end, in
// every case, setValue(0) and setLabel("-/-"). Progress::cancelled() is asked as data arrives and
// at least every 100 ms; a cancel stops the transfer. A body longer than `maxBytes` (-1: no limit)
// is refused. Throws CorvaneError "<url>: <what went wrong>" on any failure (a file that cannot be
// written is named instead).
void DownloadFile(const QString& url, const QString& fileName, Progress& progress, qint64 maxBytes = -1,
                  int timeoutMs = kHttpTimeoutMs);
