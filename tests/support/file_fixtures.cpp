/*
 * Small file helpers for tests that report problems through gtest. readWholeFile gives empty bytes
 * for an unreadable file, writeWholeFile and withInt32At record failures instead of throwing, and
 * expectFileError checks the path and text of a thrown CorvaneError.
 */
#include "support/file_fixtures.h"

#include "base/errors.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstring>

QByteArray readWholeFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_* only returns from this void helper, so the calling test goes on after a failed
    // write.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

QByteArray withInt32At(QByteArray bytes, qint64 offset, int32_t value)
{
    // Copies 4 bytes in the machine's byte order. Offset 8 in a 12-byte array fits (8 + 4 = 12);
    // offset 9 fails.
    if (offset >= 0 && offset + static_cast<qint64>(sizeof value) <= bytes.size())
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    else
        ADD_FAILURE() << "offset " << offset << " lies outside " << bytes.size() << " bytes";
    return bytes;
}

bool sameFiles(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    // Unequal sizes stop here, so the loop can read both files in equal pieces of 4 MiB (1 << 22).
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size()) return false;
    constexpr qint64 kPiece = 1 << 22;
    while (!fa.atEnd())
        if (fa.read(kPiece) != fb.read(kPiece)) return false;
    return true;
}

void expectFileError(const std::function<void()>& action, const QString& path, const QString& says)
{
    try {
        action();
        // Reached only if action returns; an exception other than CorvaneError is not caught here.
        ADD_FAILURE() << "no error for " << path.toStdString();
    } catch (const CorvaneError& e) {
        EXPECT_TRUE(e.message().startsWith(path)) << e.what() << " does not start with " << path.toStdString();
        EXPECT_TRUE(e.message().contains(says)) << e.what() << " does not say " << says.toStdString();
    }
}
