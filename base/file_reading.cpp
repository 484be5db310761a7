#include "base/file_reading.h"

#include "base/errors.h"

#include <QFile>

QByteArray ReadWholeFile(const QString& path, qint64 maxBytes, const QString& what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throwFileError(path, QStringLiteral("cannot be opened: %1").arg(file.errorString()));
    if (file.size() > maxBytes)
        throwFileError(path, QStringLiteral("%1 bytes is too long for %2 (at most %3)").arg(file.size()).arg(what).arg(maxBytes));
    // One byte more than allowed is asked for: a file that grew after the check is still refused.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFile::NoError) throwFileError(path, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    if (bytes.size() > maxBytes)
        throwFileError(path, QStringLiteral("more than %1 bytes is too long for %2").arg(maxBytes).arg(what));
    return bytes;
}
