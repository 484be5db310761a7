// Reading a small file whole, as the readers of settings and lists do: its size is checked against
// what such a file can hold before anything is read, so a file far too large (a wrong file picked,
// a hostile one) is refused with its name instead of filling memory.
#pragma once

#include <QByteArray>
#include <QString>

// The bytes of `path`. Throws CorvaneError naming the file when it cannot be opened or read, or
// when it holds more than `maxBytes` (`what` names the kind of file in that message).
QByteArray ReadWholeFile(const QString& path, qint64 maxBytes, const QString& what);

// The largest picture file read whole (a main picture, a cap photo): a larger one would decode
// past the picture reader's own limit of 256 MB anyway.
inline constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;
